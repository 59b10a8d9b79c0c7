// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/x11/xcb_clipboard_reader.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace platform {
namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template<typename Reply> using Owned = std::unique_ptr<Reply, FreeReply>;

// A value is read in pieces of 4 MiB, so that a read holds its text and one
// piece.
constexpr std::uint32_t pieceWords = 1u << 20;
// The most targets read of an owner's list.
constexpr std::uint32_t maxTargets = 4096;
// The properties that the requests name. One that a read gave up on may
// still be written by a late owner, so the next read names another.
constexpr std::array<const char *, 8> propertyNames{
    "PINDREL_SELECTION_0", "PINDREL_SELECTION_1", "PINDREL_SELECTION_2", "PINDREL_SELECTION_3",
    "PINDREL_SELECTION_4", "PINDREL_SELECTION_5", "PINDREL_SELECTION_6", "PINDREL_SELECTION_7"};
// How many pieces of a transfer given up on are deleted unread, so that its
// owner can finish it; one that never ends is left waiting after that.
constexpr int maxDrains = 16384;
// How often to look again for an answer that has not come with its event.
constexpr int pollMs = 5;

qsizetype valueLength(const xcb_get_property_reply_t &reply) {
    return xcb_get_property_value_length(&reply);
}

QByteArrayView valueOf(const xcb_get_property_reply_t &reply) {
    return {static_cast<const char *>(xcb_get_property_value(&reply)), valueLength(reply)};
}

} // namespace

struct XcbClipboardReader::Atoms {
    std::uint32_t clipboard = XCB_ATOM_NONE;
    std::uint32_t targets = XCB_ATOM_NONE;
    std::uint32_t incr = XCB_ATOM_NONE;
    // Changed behind each request for a property's value: its event wakes
    // the read to take the answer.
    std::uint32_t wake = XCB_ATOM_NONE;
    TextTargetAtoms text{};
    std::array<std::uint32_t, propertyNames.size()> properties{};

    bool allKnown() const {
        const auto known = [](std::uint32_t atom) { return atom != XCB_ATOM_NONE; };
        return known(clipboard) && known(targets) && known(incr) && known(wake) &&
               std::all_of(text.begin(), text.end(), known) &&
               std::all_of(properties.begin(), properties.end(), known);
    }
    int poolIndexOf(std::uint32_t atom) const {
        const auto found = std::find(properties.begin(), properties.end(), atom);
        return found == properties.end() ? -1 : int(found - properties.begin());
    }
};

struct XcbClipboardReader::PendingAtom {
    unsigned int sequence;
    std::uint32_t *atom;
};

XcbClipboardReader *XcbClipboardReader::ofApplication() {
    static QPointer<XcbClipboardReader> reader;
    if (reader == nullptr && qGuiApp != nullptr) {
        const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 != nullptr && x11->connection() != nullptr)
            reader = new XcbClipboardReader(x11->connection(), qGuiApp);
    }
    return reader;
}

XcbClipboardReader::XcbClipboardReader(xcb_connection_t *connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_window(xcb_generate_id(connection))
    , m_atoms(std::make_unique<Atoms>())
    , m_drainsLeft(propertyNames.size(), 0) {
    // Never mapped, never destroyed: the connection's end takes it away.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    // Every name asked for now, the answers taken when a read needs them:
    // no read waits for the server.
    const auto intern = [this](const char *name, std::uint32_t &atom) {
        const auto cookie =
            xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name);
        m_pendingAtoms.append({cookie.sequence, &atom});
    };
    intern("CLIPBOARD", m_atoms->clipboard);
    intern("TARGETS", m_atoms->targets);
    intern("INCR", m_atoms->incr);
    intern("PINDREL_WAKE", m_atoms->wake);
    for (std::size_t i = 0; i < textTargetNames.size(); ++i)
        intern(textTargetNames[i], m_atoms->text[i]);
    for (std::size_t i = 0; i < propertyNames.size(); ++i)
        intern(propertyNames[i], m_atoms->properties[i]);
    xcb_flush(m_connection);

    m_deadlineTimer.setSingleShot(true);
    m_deadlineTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_deadlineTimer, &QTimer::timeout, this, [this] { giveUp(); });
    m_targetsTimer.setSingleShot(true);
    m_targetsTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_targetsTimer, &QTimer::timeout, this, [this] {
        if (m_step != Step::AskingTargets)
            return;
        abandonProperty();
        fallBackToPlainTargets();
    });
    connect(&m_pollTimer, &QTimer::timeout, this, [this] {
        if (m_step == Step::AwaitingAtoms && collectAtoms()) {
            m_pollTimer.stop();
            begin();
        } else if (m_awaitingReply) {
            collectReply();
        }
    });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

std::uint32_t XcbClipboardReader::currentProperty() const {
    return m_atoms->properties[m_property];
}

void XcbClipboardReader::read(QDeadlineTimer deadline, qint64 maxBytes,
                              std::function<void(ClipboardText)> done) {
    if (m_step != Step::Idle) {
        done(ClipboardText::noAnswer());
        return;
    }
    m_done = std::move(done);
    m_deadline = deadline;
    m_maxBytes = maxBytes;
    if (!deadline.isForever())
        m_deadlineTimer.start(int(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX)));
    m_step = Step::AwaitingAtoms;
    if (collectAtoms())
        begin();
    else
        m_pollTimer.start(pollMs);
}

// Takes the answers to the start-up's requests that have come; true once
// there are none left to wait for.
bool XcbClipboardReader::collectAtoms() {
    for (auto pending = m_pendingAtoms.begin(); pending != m_pendingAtoms.end();) {
        void *reply = nullptr;
        if (xcb_poll_for_reply(m_connection, pending->sequence, &reply, nullptr) == 0) {
            ++pending;
            continue;
        }
        const Owned<xcb_intern_atom_reply_t> interned(
            static_cast<xcb_intern_atom_reply_t *>(reply));
        *pending->atom = interned ? interned->atom : std::uint32_t(XCB_ATOM_NONE);
        pending = m_pendingAtoms.erase(pending);
    }
    return m_pendingAtoms.isEmpty();
}

void XcbClipboardReader::begin() {
    if (!m_atoms->allKnown()) {
        finish(ClipboardText::noAnswer());
        return;
    }
    m_step = Step::AskingTargets;
    const qint64 left = m_deadline.isForever() ? targetsWaitMs : m_deadline.remainingTime();
    m_targetsTimer.start(int(std::clamp<qint64>(left, 0, targetsWaitMs)));
    askFor(m_atoms->targets);
}

// An owner that refuses its list of targets, or does not give it in time,
// may still give text.
void XcbClipboardReader::fallBackToPlainTargets() {
    m_candidates = {m_atoms->text[utf8StringTarget], m_atoms->text[latin1StringTarget]};
    askForNextText();
}

void XcbClipboardReader::askForNextText() {
    if (m_candidates.isEmpty()) {
        finish(ClipboardText::of(QString()));
        return;
    }
    m_step = Step::AskingText;
    m_incremental = false;
    m_text.reset();
    askFor(m_candidates.takeFirst());
}

void XcbClipboardReader::askFor(std::uint32_t target) {
    m_asked = target;
    xcb_convert_selection(m_connection, m_window, m_atoms->clipboard, target, currentProperty(),
                          XCB_CURRENT_TIME);
    xcb_flush(m_connection);
}

void XcbClipboardReader::readProperty(std::uint32_t offsetWords, std::uint32_t lengthWords) {
    const auto cookie = xcb_get_property(m_connection, 0, m_window, currentProperty(),
                                         XCB_GET_PROPERTY_TYPE_ANY, offsetWords, lengthWords);
    m_replySequence = cookie.sequence;
    m_awaitingReply = true;
    // The server answers in order: this change's event comes after the reply.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, m_atoms->wake,
                        XCB_ATOM_INTEGER, 8, 0, nullptr);
    xcb_flush(m_connection);
}

// The answer, or the next piece of a transfer in pieces, stands in the
// property: its first piece is asked for.
void XcbClipboardReader::readValueFromItsStart() {
    m_step = Step::ReadingText;
    m_offsetWords = 0;
    readProperty(0, pieceWords);
}

bool XcbClipboardReader::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const auto expire = [this] {
        if (m_step != Step::Idle && m_deadline.hasExpired())
            giveUp();
    };
    switch (event->response_type & 0x7f) {
    case XCB_SELECTION_NOTIFY: {
        const auto &notify = *reinterpret_cast<const xcb_selection_notify_event_t *>(event);
        if (notify.requestor != m_window)
            return false;
        expire();
        onSelectionNotify(notify);
        return true;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto &change = *reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (change.window != m_window)
            return false;
        expire();
        onPropertyChange(change);
        return true;
    }
    default:
        return false;
    }
}

void XcbClipboardReader::onSelectionNotify(const xcb_selection_notify_event_t &notify) {
    const std::uint32_t property = currentProperty();
    const bool asking = m_step == Step::AskingTargets || m_step == Step::AskingText;
    if (!asking || notify.selection != m_atoms->clipboard || notify.target != m_asked ||
        (notify.property != XCB_NONE && notify.property != property)) {
        // The late answer of a read given up on.
        const int pooled = m_atoms->poolIndexOf(notify.property);
        if (pooled >= 0 && pooled != m_property)
            deleteProperty(notify.property);
        return;
    }
    const bool refused = notify.property == XCB_NONE;
    if (m_step == Step::AskingTargets) {
        m_targetsTimer.stop();
        if (refused) {
            fallBackToPlainTargets();
        } else {
            m_step = Step::ReadingTargets;
            readProperty(0, maxTargets);
        }
    } else if (refused) {
        askForNextText();
    } else {
        readValueFromItsStart();
    }
}

void XcbClipboardReader::onPropertyChange(const xcb_property_notify_event_t &change) {
    if (change.atom == m_atoms->wake) {
        if (m_awaitingReply)
            collectReply();
        return;
    }
    const int pooled = m_atoms->poolIndexOf(change.atom);
    if (change.state != XCB_PROPERTY_NEW_VALUE || pooled < 0)
        return;
    if (pooled == m_property && m_step == Step::AwaitingPiece) {
        readValueFromItsStart();
    } else if (pooled != m_property && m_drainsLeft[pooled] > 0) {
        // A piece of a transfer given up on: deleting it lets the owner go on.
        --m_drainsLeft[pooled];
        deleteProperty(change.atom);
    }
}

void XcbClipboardReader::collectReply() {
    void *raw = nullptr;
    xcb_generic_error_t *error = nullptr;
    if (xcb_poll_for_reply(m_connection, m_replySequence, &raw, &error) == 0) {
        m_pollTimer.start(pollMs);
        return;
    }
    m_pollTimer.stop();
    m_awaitingReply = false;
    std::free(error);
    const Owned<xcb_get_property_reply_t> reply(static_cast<xcb_get_property_reply_t *>(raw));
    if (!reply || m_deadline.hasExpired()) {
        giveUp();
    } else if (m_step == Step::ReadingTargets) {
        onTargets(*reply);
    } else {
        onValuePiece(*reply);
    }
}

void XcbClipboardReader::onTargets(const xcb_get_property_reply_t &reply) {
    if (reply.type == m_atoms->incr) {
        // A list sent in pieces is let through unread.
        abandonProperty();
        fallBackToPlainTargets();
        return;
    }
    deleteProperty(currentProperty());
    if (reply.format != 32 || (reply.type != XCB_ATOM_ATOM && reply.type != m_atoms->targets)) {
        fallBackToPlainTargets();
        return;
    }
    const std::span offered(static_cast<const std::uint32_t *>(xcb_get_property_value(&reply)),
                            std::size_t(valueLength(reply)) / sizeof(std::uint32_t));
    m_candidates = textTargetsAmong(offered, m_atoms->text);
    // Text may stand past the part of a long list that was read.
    if (m_candidates.isEmpty() && reply.bytes_after > 0)
        fallBackToPlainTargets();
    else
        askForNextText();
}

// A piece of the value in the property: of a value in one property, read
// piece by piece, or of a transfer in pieces, where deleting each piece asks
// for the next and an empty piece ends it.
void XcbClipboardReader::onValuePiece(const xcb_get_property_reply_t &reply) {
    if (m_incremental && m_offsetWords == 0 && valueLength(reply) == 0 && reply.bytes_after == 0) {
        deleteProperty(currentProperty());
        finish(ClipboardText::of(m_text ? m_text->take() : QString()));
        return;
    }
    if (!m_text && !beginText(reply))
        return;
    if (!m_text->append(valueOf(reply))) {
        releaseProperty();
        finish(ClipboardText::tooLarge(-1));
    } else if (reply.bytes_after > 0) {
        m_offsetWords += std::uint32_t(valueLength(reply) / 4);
        readProperty(m_offsetWords, pieceWords);
    } else if (m_incremental) {
        m_offsetWords = 0;
        m_step = Step::AwaitingPiece;
        deleteProperty(currentProperty());
    } else {
        deleteProperty(currentProperty());
        finish(ClipboardText::of(m_text->take()));
    }
}

// Starts the text with the first piece of its value; false when there is no
// text to take from it and the read has gone on without.
bool XcbClipboardReader::beginText(const xcb_get_property_reply_t &reply) {
    if (!m_incremental && reply.type == m_atoms->incr) {
        beginIncremental(reply);
        return false;
    }
    const auto encoding = textEncodingOf(reply.type, reply.format, m_atoms->text);
    if (!encoding) {
        releaseProperty();
        askForNextText();
        return false;
    }
    // A transfer in pieces announced its size; a value in one property has it.
    const qint64 size =
        m_incremental ? m_announcedBytes : valueLength(reply) + qint64(reply.bytes_after);
    if (!m_incremental && size > m_maxBytes) {
        releaseProperty();
        finish(ClipboardText::tooLarge(size));
        return false;
    }
    m_text.emplace(*encoding, m_maxBytes, size);
    return true;
}

// The owner sends the text in pieces: the value is its size, at least.
void XcbClipboardReader::beginIncremental(const xcb_get_property_reply_t &reply) {
    m_announcedBytes = reply.format == 32 && valueLength(reply) >= 4
                           ? *static_cast<const std::uint32_t *>(xcb_get_property_value(&reply))
                           : 0;
    if (m_announcedBytes > m_maxBytes) {
        abandonProperty();
        finish(ClipboardText::tooLarge(m_announcedBytes));
        return;
    }
    m_incremental = true;
    m_step = Step::AwaitingPiece;
    // Deleting it asks for the first piece.
    deleteProperty(currentProperty());
}

// Done with the property: an owner that sends pieces may go on writing it,
// so it is left to drain; a value in one property is just deleted.
void XcbClipboardReader::releaseProperty() {
    if (m_incremental)
        abandonProperty();
    else
        deleteProperty(currentProperty());
}

// Leaves the property to an owner that may still write it: whatever it
// writes there is deleted unread, so that it can finish and go on serving
// others. The next request names the next property of the pool.
void XcbClipboardReader::abandonProperty() {
    deleteProperty(currentProperty());
    m_drainsLeft[m_property] = maxDrains;
    m_property = (m_property + 1) % int(propertyNames.size());
    m_drainsLeft[m_property] = 0;
    deleteProperty(currentProperty());
}

void XcbClipboardReader::deleteProperty(std::uint32_t property) {
    xcb_delete_property(m_connection, m_window, property);
    xcb_flush(m_connection);
}

void XcbClipboardReader::giveUp() {
    if (m_step == Step::Idle)
        return;
    if (m_awaitingReply) {
        xcb_discard_reply(m_connection, m_replySequence);
        m_awaitingReply = false;
    }
    if (m_step != Step::AwaitingAtoms)
        abandonProperty();
    finish(ClipboardText::noAnswer());
}

void XcbClipboardReader::cancel() {
    m_done = {};
    giveUp();
}

void XcbClipboardReader::finish(ClipboardText result) {
    m_deadlineTimer.stop();
    m_targetsTimer.stop();
    m_pollTimer.stop();
    m_step = Step::Idle;
    m_candidates.clear();
    m_text.reset();
    if (const auto done = std::exchange(m_done, {}))
        done(std::move(result));
}

} // namespace platform
