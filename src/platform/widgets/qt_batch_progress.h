// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/batch_progress.h"

#include <QDialog>
#include <QTimer>

#include <chrono>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace platform {

/// The dialog that shows a running batch: "正在查询 k/n", the code in flight,
/// a bar and the "取消" button; then the wait for the download agent. It
/// stays out of the way of short batches and quick hand-offs.
class BatchProgressDialog final : public QDialog {
    Q_OBJECT

public:
    /// A hidden dialog, modal over `parent`'s window once shown.
    explicit BatchProgressDialog(QWidget *parent = nullptr);

    /// Shows lookup `number` of `count`, of `code`.
    void showLookup(qint64 number, qint64 count, const QString &code);
    /// Shows the wait for the download agent.
    void showHandingOver();

    /// The "正在查询 k/n" line.
    QLabel *statusLabel() const { return m_status; }
    /// The code in flight, shortened in the middle when it is too wide.
    QLabel *codeLabel() const { return m_code; }
    /// The "取消" button.
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QLabel *m_status = nullptr;
    QLabel *m_code = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
};

/// BatchProgress as a modal dialog over the window, shown from a delay into
/// the batch, or into the hand-off, on; "取消", Escape or closing the dialog
/// asks for a stop and ends the request in flight through `stopInFlight`,
/// or the wait for the agent.
class QtBatchProgress final : public BatchProgress {
public:
    /// The delay before the dialog shows.
    static constexpr std::chrono::milliseconds showDelay{500};

    /// A progress over `parent`'s window (which must outlive it); `stopInFlight`
    /// runs when the user stops, to end whatever the batch is waiting for.
    explicit QtBatchProgress(QWidget *parent, std::function<void()> stopInFlight = {});

    void begin(qint64 count) override;
    void lookingUp(qint64 number, const QString &code) override;
    bool stopRequested() const override { return m_stopRequested; }
    void handingOver(std::function<void()> stopWaiting) override;
    void end() override;

    /// The dialog, shown or not; for looking at it.
    BatchProgressDialog &dialog() { return m_dialog; }

private:
    void requestStop();
    void showWhenFree();

    BatchProgressDialog m_dialog;
    QTimer m_delay;
    std::function<void()> m_stopInFlight;
    /// Set during the hand-off: what a stop does then.
    std::function<void()> m_stopWaiting;
    qint64 m_count = 0;
    bool m_running = false;
    bool m_due = false;
    bool m_stopRequested = false;
};

} // namespace platform
