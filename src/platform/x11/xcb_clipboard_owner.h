// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/selection_text.h"

#include <QDeadlineTimer>

#include <memory>

namespace platform {

class XcbSession;

/// The owner of the CLIPBOARD selection on the display named by DISPLAY,
/// asked over a connection of its own, so that a slow owner delays nothing
/// but this conversation. Every request shares the one deadline.
class XcbClipboardOwner final : public SelectionOwner {
public:
    /// No value when the display cannot be reached.
    static std::unique_ptr<XcbClipboardOwner> open(QDeadlineTimer deadline);
    ~XcbClipboardOwner() override;

    SelectionAnswer targets(QList<QByteArray> &names) override;
    SelectionAnswer convert(const QByteArray &target, QByteArray &data) override;

private:
    explicit XcbClipboardOwner(std::unique_ptr<XcbSession> session);

    std::unique_ptr<XcbSession> m_session;
};

} // namespace platform
