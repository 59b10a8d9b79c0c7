// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/widgets/qt_batch_progress.h"

#include "platform/widgets/texts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Wide enough for a share code many times over; longer lines are shortened.
constexpr int codeWidth = 200;
constexpr int barSteps = 1000;

} // namespace

BatchProgressDialog::BatchProgressDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(u"BatchProgress"_s);
    setWindowTitle(texts::progressTitle.toString());
    setWindowModality(Qt::WindowModal);

    m_status = new QLabel(this);
    m_status->setObjectName(u"Status"_s);
    m_status->setTextFormat(Qt::PlainText);
    m_code = new QLabel(this);
    m_code->setObjectName(u"Code"_s);
    // An edited line can hold anything; never read it as markup.
    m_code->setTextFormat(Qt::PlainText);
    m_code->setFixedWidth(codeWidth);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, barSteps);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(texts::cancel.toString(), this);
    m_cancel->setObjectName(u"Cancel"_s);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_code);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Sized now, so that showing centres it over the window at its real size.
    adjustSize();
}

void BatchProgressDialog::showLookup(qint64 number, qint64 count, const QString &code) {
    m_status->setText(texts::lookingUp(number, count));
    const QString oneLine = QString(code).replace(u'\n', u' ').replace(u'\r', u' ');
    m_code->setText(m_code->fontMetrics().elidedText(oneLine, Qt::ElideMiddle, codeWidth));
    m_code->setToolTip(code);
    // The bar shows the lookups finished so far.
    const qint64 done = std::max<qint64>(number - 1, 0);
    m_bar->setRange(0, barSteps);
    m_bar->setValue(count > 0 ? static_cast<int>(done * barSteps / count) : 0);
}

void BatchProgressDialog::showHandingOver() {
    m_status->setText(texts::handingOver.toString());
    m_code->clear();
    m_code->setToolTip({});
    // No telling how long the agent takes: the bar shows that it waits.
    m_bar->setRange(0, 0);
}

QtBatchProgress::QtBatchProgress(QWidget *parent, std::function<void()> stopInFlight)
    : m_dialog(parent)
    , m_stopInFlight(std::move(stopInFlight)) {
    m_delay.setSingleShot(true);
    m_delay.setInterval(showDelay);
    QObject::connect(&m_delay, &QTimer::timeout, &m_dialog, [this] { showWhenFree(); });
    // "取消", Escape and the close button all reject the dialog.
    QObject::connect(&m_dialog, &QDialog::rejected, &m_dialog, [this] { requestStop(); });
}

void QtBatchProgress::begin(qint64 count) {
    m_count = count;
    m_running = true;
    m_due = false;
    m_stopRequested = false;
    m_dialog.showLookup(0, count, {});
    m_delay.start();
}

void QtBatchProgress::lookingUp(qint64 number, const QString &code) {
    m_dialog.showLookup(number, m_count, code);
    if (m_due)
        showWhenFree();
}

void QtBatchProgress::handingOver(std::function<void()> stopWaiting) {
    m_stopWaiting = std::move(stopWaiting);
    m_dialog.showHandingOver();
    // Shown already, it stays; else from the delay into the hand-off on.
    if (!m_dialog.isVisible())
        m_delay.start();
}

void QtBatchProgress::end() {
    m_stopWaiting = {};
    m_running = false;
    m_due = false;
    m_delay.stop();
    m_dialog.hide();
}

void QtBatchProgress::requestStop() {
    if (!m_running || m_stopRequested)
        return;
    m_stopRequested = true;
    if (m_stopWaiting)
        m_stopWaiting();
    else if (m_stopInFlight)
        m_stopInFlight();
}

void QtBatchProgress::showWhenFree() {
    if (!m_running)
        return;
    // A failed fetch's box may be open: the dialog must not cover it, so it
    // waits for the next lookup.
    if (QApplication::activeModalWidget() != nullptr) {
        m_due = true;
        return;
    }
    m_due = false;
    m_dialog.show();
}

} // namespace platform
