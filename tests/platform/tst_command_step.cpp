// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/command_step.h"

#include <QLoggingCategory>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The messages of the commands' category while it lives.
class CapturedMessages {
public:
    CapturedMessages() {
        captured = &m_messages;
        m_previous = qInstallMessageHandler(&CapturedMessages::handle);
    }
    ~CapturedMessages() {
        qInstallMessageHandler(m_previous);
        captured = nullptr;
    }
    const QStringList &messages() const { return m_messages; }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message) {
        if (captured != nullptr && qstrcmp(context.category, "pindrel.commands") == 0)
            captured->append(message);
    }
    static inline QStringList *captured = nullptr;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestCommandStep : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }
    void aFailedStepIsSkippedAndNoted_data();
    void aFailedStepIsSkippedAndNoted();
};

void TestCommandStep::aFailedStepIsSkippedAndNoted_data() {
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("noted");
    const QStringList nothing;
    const QString on = u"pindrel.commands.debug=true"_s;
    const QStringList theFailure{u"a step of a command failed and was skipped: no engine"_s};
    QTest::newRow("a failure, the switch off") << true << QString() << nothing;
    QTest::newRow("a failure, the switch on") << true << on << theFailure;
    QTest::newRow("no failure, the switch on") << false << on << nothing;
}

// The steps after a failed one run; the failure leaves a trace only where a
// developer asked for it.
void TestCommandStep::aFailedStepIsSkippedAndNoted() {
    QFETCH(bool, fails);
    QFETCH(QString, rules);
    QLoggingCategory::setFilterRules(rules);
    const CapturedMessages log;
    bool restOfStepRan = false;
    bool nextStepRan = false;
    platform::runStep([&] {
        if (fails)
            throw std::runtime_error("no engine");
        restOfStepRan = true;
    });
    platform::runStep([&] { nextStepRan = true; });
    QCOMPARE(restOfStepRan, !fails);
    QVERIFY(nextStepRan);
    QTEST(log.messages(), "noted");
}

QTEST_GUILESS_MAIN(TestCommandStep)
#include "tst_command_step.moc"
