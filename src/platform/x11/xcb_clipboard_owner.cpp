// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/xcb_clipboard_owner.h"

#include "platform/x11/xcb_session.h"

#include <cstring>

namespace platform {

// Puts each question to the clipboard's owner as a conversion through one session, which open()
// connects and the object then owns. The list of targets is such a conversion too: its bytes are
// read as atoms, then turned into names.
std::unique_ptr<XcbClipboardOwner> XcbClipboardOwner::open(QDeadlineTimer deadline) {
    auto session = XcbSession::connect(deadline);
    if (!session)
        return nullptr;
    return std::unique_ptr<XcbClipboardOwner>(new XcbClipboardOwner(std::move(session)));
}

XcbClipboardOwner::XcbClipboardOwner(std::unique_ptr<XcbSession> session)
    : m_session(std::move(session)) {}

// Defined here, where XcbSession is a complete type, as unique_ptr needs to delete it.
XcbClipboardOwner::~XcbClipboardOwner() = default;

SelectionAnswer XcbClipboardOwner::targets(QList<QByteArray> &names) {
    if (m_session->clipboardOwner() == 0)
        return SelectionAnswer::NoOwner;
    QByteArray data;
    const SelectionAnswer answer = m_session->convert(m_session->atom("TARGETS"), data);
    if (answer != SelectionAnswer::Given)
        return answer;
    // A list of 32-bit atoms.
    QList<XcbSession::Atom> atoms(data.size() / qsizetype(sizeof(XcbSession::Atom)));
    // The division rounds down, so a partial atom at the end is dropped: 10 bytes make 2 atoms and
    // 8 bytes are copied.
    std::memcpy(atoms.data(), data.constData(), size_t(atoms.size()) * sizeof(XcbSession::Atom));
    // Zero is X11's None, which has no name to ask for.
    atoms.removeAll(0);
    names = m_session->namesOf(atoms);
    return SelectionAnswer::Given;
}

SelectionAnswer XcbClipboardOwner::convert(const QByteArray &target, QByteArray &data) {
    return m_session->convert(m_session->atom(target), data);
}

} // namespace platform
