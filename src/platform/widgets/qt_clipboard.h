// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clipboard.h"

#include <QPointer>

namespace platform {

class XcbClipboardReader;

/// The system clipboard: on X11 read from its owner over Qt's connection
/// within one deadline, elsewhere (and for the window's own copy) through
/// QClipboard. The read on X11 waits in a local event loop, so the window
/// keeps painting; the window's input is for the caller to hold back
/// meanwhile. When the program quits during that wait, the read is given up
/// and has no answer.
class QtClipboard final : public Clipboard {
public:
    /// Where another program's clipboard is read on X11.
    enum class X11Reader {
        Own, ///< The reader of our own, over Qt's connection.
        Qt   ///< QClipboard, as on every other platform (for tests of that path).
    };

    /// Made once the application object exists: on X11 the reader starts
    /// its conversation with the server here, before the first Paste.
    explicit QtClipboard(X11Reader reader = X11Reader::Own);

    ClipboardText text() override;

private:
    QPointer<XcbClipboardReader> m_reader;
};

} // namespace platform
