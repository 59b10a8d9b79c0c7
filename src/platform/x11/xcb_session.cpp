// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/xcb_session.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sys/epoll.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {
namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template<typename Reply> using Owned = std::unique_ptr<Reply, FreeReply>;

// Read in pieces of 4 MiB: a reply to one request may not be larger than the
// server's request limit.
constexpr std::uint32_t kPieceWords = 1u << 20;

// Waits up to `ms` for `fd` to become readable; false when the wait failed.
// (epoll rather than poll: the package's hardening check counts a poll that
// the C library cannot check as a fault.)
bool awaitReadable(int fd, int ms) {
    const int waiter = epoll_create1(EPOLL_CLOEXEC);
    if (waiter < 0)
        return false;
    epoll_event readable{};
    readable.events = EPOLLIN;
    bool waited = epoll_ctl(waiter, EPOLL_CTL_ADD, fd, &readable) == 0;
    if (waited)
        waited = epoll_wait(waiter, &readable, 1, ms) >= 0 || errno == EINTR;
    close(waiter);
    return waited;
}

// The display's next event; none once the deadline has passed or the
// connection broke.
Owned<xcb_generic_event_t> nextEvent(xcb_connection_t *connection, QDeadlineTimer deadline) {
    for (;;) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return Owned<xcb_generic_event_t>(event);
        if (xcb_connection_has_error(connection) != 0 || deadline.hasExpired())
            return nullptr;
        const qint64 waitMs = std::clamp<qint64>(deadline.remainingTime(), 0, 1000);
        if (!awaitReadable(xcb_get_file_descriptor(connection), int(waitMs)))
            return nullptr;
    }
}

// The property's whole value, appended to `data`, deleted once read so that
// an INCR owner sends the next piece; its type, or none when it could not be
// read.
std::optional<xcb_atom_t> takeProperty(xcb_connection_t *connection, xcb_window_t window,
                                       xcb_atom_t property, QByteArray &data) {
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint32_t offsetWords = 0;
    for (;;) {
        const auto cookie = xcb_get_property(connection, 0, window, property,
                                             XCB_GET_PROPERTY_TYPE_ANY, offsetWords, kPieceWords);
        const Owned<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection, cookie, nullptr));
        if (!reply)
            return std::nullopt;
        type = reply->type;
        const int length = xcb_get_property_value_length(reply.get());
        data.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
        offsetWords += std::uint32_t(length) / 4;
        if (reply->bytes_after == 0)
            break;
    }
    xcb_delete_property(connection, window, property);
    xcb_flush(connection);
    return type;
}

} // namespace

std::unique_ptr<XcbSession> XcbSession::connect(QDeadlineTimer deadline) {
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_window_t window = xcb_generate_id(connection);
    // Property changes tell when an INCR owner has put the next piece.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    std::unique_ptr<XcbSession> session(new XcbSession(connection, window, deadline));
    session->m_clipboard = session->atom("CLIPBOARD");
    session->m_property = session->atom("PINDREL_CLIPBOARD");
    session->m_incr = session->atom("INCR");
    return session;
}

XcbSession::XcbSession(xcb_connection_t *connection, std::uint32_t window, QDeadlineTimer deadline)
    : m_connection(connection)
    , m_window(window)
    , m_deadline(deadline) {}

XcbSession::~XcbSession() {
    xcb_destroy_window(m_connection, m_window);
    xcb_disconnect(m_connection);
}

XcbSession::Atom XcbSession::atom(const QByteArray &name) {
    const auto cookie = xcb_intern_atom(m_connection, 0, std::uint16_t(name.size()), name.data());
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(m_connection, cookie, nullptr));
    return reply ? reply->atom : Atom(XCB_ATOM_NONE);
}

QList<QByteArray> XcbSession::namesOf(const QList<Atom> &atoms) {
    // Every request first, then the answers: one round trip.
    QList<xcb_get_atom_name_cookie_t> cookies;
    for (const Atom atom : atoms)
        cookies.append(xcb_get_atom_name(m_connection, atom));
    QList<QByteArray> names;
    for (const auto cookie : cookies) {
        const Owned<xcb_get_atom_name_reply_t> reply(
            xcb_get_atom_name_reply(m_connection, cookie, nullptr));
        if (reply)
            names.append(QByteArray(xcb_get_atom_name_name(reply.get()),
                                    xcb_get_atom_name_name_length(reply.get())));
    }
    return names;
}

std::uint32_t XcbSession::clipboardOwner() {
    const auto cookie = xcb_get_selection_owner(m_connection, m_clipboard);
    const Owned<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(m_connection, cookie, nullptr));
    return reply ? reply->owner : std::uint32_t(XCB_NONE);
}

SelectionAnswer XcbSession::convert(Atom target, QByteArray &data) {
    xcb_convert_selection(m_connection, m_window, m_clipboard, target, m_property,
                          XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    const SelectionAnswer answer = awaitAnswer(target);
    if (answer != SelectionAnswer::Given)
        return answer;
    const auto type = takeProperty(m_connection, m_window, m_property, data);
    if (!type)
        return SelectionAnswer::NoAnswer;
    return *type == m_incr ? readIncrementally(data) : SelectionAnswer::Given;
}

SelectionAnswer XcbSession::awaitAnswer(Atom target) {
    while (const auto event = nextEvent(m_connection, m_deadline)) {
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
            continue;
        const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event.get());
        if (notify->requestor != m_window || notify->selection != m_clipboard ||
            notify->target != target)
            continue;
        return notify->property == XCB_NONE ? SelectionAnswer::Refused : SelectionAnswer::Given;
    }
    return SelectionAnswer::NoAnswer;
}

// Deleting the INCR property (done) asks for the first piece; each piece
// comes as a new value of the property, and an empty one ends the transfer.
SelectionAnswer XcbSession::readIncrementally(QByteArray &data) {
    data.clear();
    while (const auto event = nextEvent(m_connection, m_deadline)) {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            continue;
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
        if (change->window != m_window || change->atom != m_property ||
            change->state != XCB_PROPERTY_NEW_VALUE)
            continue;
        QByteArray piece;
        if (!takeProperty(m_connection, m_window, m_property, piece))
            return SelectionAnswer::NoAnswer;
        if (piece.isEmpty())
            return SelectionAnswer::Given;
        data.append(piece);
    }
    return SelectionAnswer::NoAnswer;
}

} // namespace platform
