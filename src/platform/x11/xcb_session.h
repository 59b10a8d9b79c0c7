// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/selection_text.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace platform {

/// A connection to the display with a hidden window of its own that asks
/// for the CLIPBOARD selection and takes the answers, INCR transfers
/// included, up to one deadline.
class XcbSession {
public:
    using Atom = std::uint32_t;

    /// No value when the display cannot be reached.
    static std::unique_ptr<XcbSession> connect(QDeadlineTimer deadline);
    ~XcbSession();
    XcbSession(const XcbSession &) = delete;
    XcbSession &operator=(const XcbSession &) = delete;

    Atom atom(const QByteArray &name);
    QList<QByteArray> namesOf(const QList<Atom> &atoms);
    /// The window that holds the clipboard; 0 when nobody does.
    std::uint32_t clipboardOwner();
    /// The clipboard converted to `target`.
    SelectionAnswer convert(Atom target, QByteArray &data);

private:
    XcbSession(xcb_connection_t *connection, std::uint32_t window, QDeadlineTimer deadline);

    SelectionAnswer awaitAnswer(Atom target);
    SelectionAnswer readIncrementally(QByteArray &data);

    xcb_connection_t *m_connection;
    std::uint32_t m_window;
    QDeadlineTimer m_deadline;
    Atom m_clipboard = 0;
    Atom m_property = 0;
    Atom m_incr = 0;
};

} // namespace platform
