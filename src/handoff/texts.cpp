// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "handoff/texts.h"

using namespace Qt::StringLiterals;
using lookup::texts::durationText;
using lookup::texts::inParentheses;
using lookup::texts::sizeText;
using platform::AgentFailure;
using platform::AgentFailureKind;

namespace handoff::texts {

namespace {

// Shared tail of the three hand-off result lines, so they differ only in `start`. In add() the two
// numbers sum to the Text2 count: with a count of 5, three lines and one failed lookup, failures
// is 2 + 1 = 3 and added is 2.
QString countsLine(QStringView start, qint64 added, qint64 failures) {
    return start + QString::number(added) + u"个  错误："_s + QString::number(failures) + u"个"_s;
}

QString tooLargeText(const AgentFailure &failure) {
    const QString size = sizeText(failure.listSize);
    // A positive limit is tested first and decides the sentence even when an error name is set as
    // well.
    if (failure.limit > 0)
        return u"链接列表过大（"_s + size + u"），超过一条 D-Bus 消息的上限（"_s +
               sizeText(failure.limit) + u"），没有发送"_s;
    // The bus answered the call with its LimitsExceeded, a name of known length.
    if (!failure.errorName.isEmpty())
        return u"会话总线拒绝转交链接列表（"_s + size + u"）：超出了它的限制，下载代理没有收到"_s +
               inParentheses(failure.errorName);
    // Neither: the bus dropped the connection as the list came.
    return u"会话总线在接收链接列表（"_s + size +
           u"）时断开了连接：它可能不允许这么大的列表，下载代理没有收到"_s;
}

// Name and message are bounded separately, so the detail can reach twice the limits of one bounded
// text plus the colon. A message of nothing but white space is left out, and the colon appears
// only between two non-empty parts.
QString agentErrorText(const AgentFailure &failure) {
    QString detail = bounded(failure.errorName);
    if (!failure.errorMessage.trimmed().isEmpty())
        detail += (detail.isEmpty() ? QString() : u"："_s) + bounded(failure.errorMessage);
    return u"下载代理报告了错误"_s + inParentheses(detail);
}

QString busDetail(const AgentFailure &failure) {
    return bounded(failure.errorName.isEmpty() ? failure.errorMessage : failure.errorName);
}

} // namespace

QString resultLine(qint64 added, qint64 failures) {
    return countsLine(u"成功添加下载：", added, failures);
}

QString notAddedLine(qint64 added, qint64 failures) {
    return countsLine(u"未能添加下载：", added, failures);
}

QString unconfirmedLine(qint64 added, qint64 failures) {
    return countsLine(u"未能确认添加下载：", added, failures);
}

// add() does not count a cancelled lookup as done: a cancel during the fifth of 10 lookups shows 4
// of 10.
QString stoppedLine(qint64 done, qint64 count) {
    return u"已取消：已查询"_s + QString::number(done) + u"个，共"_s + QString::number(count) +
           u"个"_s;
}

QString agentFailureMessage(const AgentFailure &failure) {
    return agentFailedBox + agentFailureReason(failure);
}

QString agentFailureReason(const AgentFailure &failure) {
    // handOffLine picks the result line from the outcome, apart from this switch, so what a
    // sentence here says about the list having arrived must agree with mayHaveArrived().
    switch (failure.kind) {
    case AgentFailureKind::NotRunning:
        return u"下载代理没有运行，也无法自动启动（可能没有安装）"_s;
    case AgentFailureKind::NotStartable:
        return u"系统无法启动下载代理"_s + inParentheses(bounded(failure.errorName));
    case AgentFailureKind::NoAnswer:
        return u"下载代理 "_s + durationText(failure.waited.count()) +
               u"内没有回答，已不再等待；链接列表可能已经交给了它"_s;
    case AgentFailureKind::Left:
        return u"下载代理没有回答就退出了；链接列表可能已经交给了它"_s;
    case AgentFailureKind::BusLost:
        return u"调用中与会话总线的连接断开了；链接列表可能已经交给了下载代理"_s;
    case AgentFailureKind::BusLostWhileSending:
        return u"发送链接列表时与会话总线的连接断开了，链接列表没有发完"_s;
    case AgentFailureKind::BusSilent:
        return u"会话总线 "_s + durationText(failure.waited.count()) +
               u"内没有回应（总线程序可能停止了运行），链接列表没有发出"_s;
    case AgentFailureKind::AccessDenied:
        return u"会话总线不允许本程序调用下载代理"_s;
    case AgentFailureKind::ListTooLarge:
        return tooLargeText(failure);
    case AgentFailureKind::NoBus:
        return u"找不到会话总线，无法联系下载代理"_s + inParentheses(busDetail(failure));
    case AgentFailureKind::NotUnderstood:
        return u"下载代理的接口与本程序的不符，不接受这个调用：可能是版本不符"_s +
               inParentheses(bounded(failure.errorName));
    case AgentFailureKind::AgentError:
        return agentErrorText(failure);
    // Leaves the switch for the general sentence below, which also serves a kind that has no case.
    case AgentFailureKind::BusError:
        break;
    }
    return u"D-Bus 调用出错"_s + inParentheses(busDetail(failure));
}

QString bounded(const QString &text) {
    // The call must stay qualified: a plain `bounded` would find this one-argument function first
    // and not compile with three arguments.
    return lookup::texts::bounded(text, agentMessageLines, agentMessageCharacters);
}

} // namespace handoff::texts
