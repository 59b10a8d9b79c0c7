// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clipboard.h"
#include "platform/selection_text.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct xcb_connection_t;
struct xcb_get_property_reply_t;
struct xcb_property_notify_event_t;
struct xcb_selection_notify_event_t;

namespace platform {

/// Reads the CLIPBOARD selection over Qt's own X connection, so the display
/// read is the one the window is on. A read is a conversation with the
/// clipboard's owner driven by the connection's events: it never waits for
/// the server, and one deadline ends it however the owner behaves. Every
/// request goes from one hidden window that lives as long as the program, so
/// an owner that answers after a read gave up writes to a window that is
/// still there; what it writes is deleted unread, which lets it finish.
class XcbClipboardReader final : public QObject, public QAbstractNativeEventFilter {
public:
    /// The reader of the application's display, made the first time it is
    /// asked for; none when Qt does not run on X11.
    static XcbClipboardReader *ofApplication();

    /// Starts a read of at most `maxBytes`: `done` gets its result once, at
    /// the latest when `deadline` has passed, unless the read is cancelled.
    /// One read at a time: another one started meanwhile has no answer.
    void read(QDeadlineTimer deadline, qint64 maxBytes, std::function<void(ClipboardText)> done);

    /// Gives the read in progress up without calling its `done`, for a caller
    /// that no longer waits for it; the next read may start at once.
    void cancel();

    /// How long the owner has to answer for its list of targets before the
    /// read asks for text without it.
    static constexpr int targetsWaitMs = 500;

protected:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    enum class Step {
        Idle,
        AwaitingAtoms,
        AskingTargets,
        ReadingTargets,
        AskingText,
        ReadingText,
        AwaitingPiece
    };
    struct Atoms;
    struct PendingAtom;

    XcbClipboardReader(xcb_connection_t *connection, QObject *parent);

    // The property that the read's requests name.
    std::uint32_t currentProperty() const;
    bool collectAtoms();
    void begin();
    void askForNextText();
    void askFor(std::uint32_t target);
    void readProperty(std::uint32_t offsetWords, std::uint32_t lengthWords);
    void readValueFromItsStart();
    void collectReply();
    void onSelectionNotify(const xcb_selection_notify_event_t &notify);
    void onPropertyChange(const xcb_property_notify_event_t &change);
    void onTargets(const xcb_get_property_reply_t &reply);
    void onValuePiece(const xcb_get_property_reply_t &reply);
    bool beginText(const xcb_get_property_reply_t &reply);
    void beginIncremental(const xcb_get_property_reply_t &reply);
    void releaseProperty();
    void fallBackToPlainTargets();
    void abandonProperty();
    void deleteProperty(std::uint32_t property);
    void giveUp();
    void finish(ClipboardText result);

    xcb_connection_t *m_connection;
    std::uint32_t m_window;
    std::unique_ptr<Atoms> m_atoms;
    QList<PendingAtom> m_pendingAtoms;
    // Drains left for each property of the pool that a read gave up on.
    QList<int> m_drainsLeft;
    int m_property = 0;

    // The read in progress.
    Step m_step = Step::Idle;
    std::function<void(ClipboardText)> m_done;
    QDeadlineTimer m_deadline;
    qint64 m_maxBytes = 0;
    QTimer m_deadlineTimer;
    QTimer m_targetsTimer;
    // Polls for the atoms at start-up, and for a reply that the wake-up
    // event came without.
    QTimer m_pollTimer;
    QList<std::uint32_t> m_candidates;
    std::uint32_t m_asked = 0;
    unsigned int m_replySequence = 0;
    bool m_awaitingReply = false;
    std::uint32_t m_offsetWords = 0;
    bool m_incremental = false;
    qint64 m_announcedBytes = 0;
    std::optional<SelectionTextBuilder> m_text;
};

} // namespace platform
