// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_agent_texts.h"

#include "handoff/texts.h"
#include "platform/dbus/sd_bus_download_agent.h"
#include "user_sentence.h"

#include <QDBusError>
#include <QMetaEnum>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::AgentFailure;
using platform::AgentFailureKind;

void TestAgentTexts::everyFailureIsToldInChinese_data() {
    QTest::addColumn<AgentFailureKind>("kind");
    QTest::addColumn<QString>("errorName");

    const QMetaEnum kinds = QMetaEnum::fromType<AgentFailureKind>();
    for (int i = 0; i < kinds.keyCount(); ++i)
        QTest::addRow("%s", kinds.key(i)) << AgentFailureKind(kinds.value(i)) << QString();
    // Each of Qt's errors, by the name D-Bus gives it.
    const QMetaEnum types = QMetaEnum::fromType<QDBusError::ErrorType>();
    for (int i = 0; i < types.keyCount(); ++i) {
        const auto type = QDBusError::ErrorType(types.value(i));
        const QString name = QDBusError::errorString(type);
        QTest::addRow("D-Bus %s", types.key(i)) << platform::agentFailureKindOf(name) << name;
    }
}

// Every box begins "下载代理调用失败:" and says in Chinese what happened; the
// English of D-Bus or the agent only ever follows in parentheses.
void TestAgentTexts::everyFailureIsToldInChinese() {
    QFETCH(AgentFailureKind, kind);
    QFETCH(QString, errorName);
    AgentFailure failure;
    failure.kind = kind;
    failure.errorName = errorName.isEmpty() ? u"org.example.Agent.Failed"_s : errorName;
    failure.errorMessage = u"Something went wrong"_s;
    failure.listSize = 200;
    failure.limit = 100;
    failure.waited = std::chrono::milliseconds(25000);

    const QString reason = handoff::texts::agentFailureReason(failure);
    const QString fault = user_sentence::faultOf(reason);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY2(!user_sentence::outsideParentheses(reason).contains(failure.errorMessage),
             qPrintable(reason));
    QCOMPARE(handoff::texts::agentFailureMessage(failure), u"下载代理调用失败:"_s + reason);
}

void TestAgentTexts::agentMessagesAreBounded_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    const QString zwsp = QString(QChar(0x200B));
    QString traceback;
    for (int line = 1; line <= 200; ++line)
        traceback += u"  File \"agent.py\", line "_s + QString::number(line) + u"\n"_s;
    QTest::newRow("short") << u"磁盘空间不足"_s << u"磁盘空间不足"_s;
    QTest::newRow("three lines, CR LF") << u"a\r\nb\r\nc\r\n"_s << u"a\nb\nc"_s;
    QTest::newRow("200 lines") << traceback
                               << u"File \"agent.py\", line 1\n  File \"agent.py\", line 2\n"
                                  u"  File \"agent.py\", line 3…"_s;
    QTest::newRow("one long line")
        << QString(150, u'a') + u' ' + QString(400, u'b')
        << QString(40, u'a') + zwsp + QString(40, u'a') + zwsp + QString(40, u'a') + zwsp +
               QString(30, u'a') + u' ' + QString(40, u'b') + zwsp + QString(40, u'b') + zwsp +
               QString(40, u'b') + zwsp + QString(29, u'b') + u'…';
    // A character outside the BMP is never cut in two.
    const QString emoji = u"😀"_s;
    QString cutBeforeAPair = u'a' + emoji.repeated(20);
    for (int piece = 0; piece < 6; ++piece)
        cutBeforeAPair += zwsp + emoji.repeated(20);
    QTest::newRow("a pair at the cut")
        << u'a' + emoji.repeated(150) << cutBeforeAPair + zwsp + emoji.repeated(9) + u'…';
}

// At most three lines and 300 characters of the agent's message, then "…";
// no run of it too long to wrap.
void TestAgentTexts::agentMessagesAreBounded() {
    QFETCH(QString, message);
    QTEST(handoff::texts::bounded(message), "shown");
}

QTEST_GUILESS_MAIN(TestAgentTexts)
