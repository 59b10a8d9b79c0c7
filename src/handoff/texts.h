// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "lookup/texts.h"
#include "platform/download_agent.h"

#include <QString>
#include <QStringView>

/// Every text of Add that the user sees, in one place.
namespace handoff::texts {

/// Add's boxes have the title of every other box.
inline constexpr QStringView boxTitle = lookup::texts::boxTitle;
/// The box of a hand-off that failed: this, then the reason.
inline constexpr QStringView agentFailedBox = u"下载代理调用失败:";
/// The box after the user stopped waiting for the agent, the list sent.
inline constexpr QStringView stoppedWaiting = u"已停止等待下载代理的回答。链接列表可能已经交给了下"
                                              u"载代理：请先在下载代理中查看，再决定是否重新添加。";
/// The box after the user stopped waiting for the bus, before the list went.
inline constexpr QStringView stoppedBeforeSending =
    u"已停止等待会话总线的回应。链接列表没有发出，下载代理没有收到它。";

/// How much of an agent's own error message a box shows.
inline constexpr qsizetype agentMessageLines = 3;
inline constexpr qsizetype agentMessageCharacters = 300;

/// The result line of a hand-off the agent confirmed: "成功添加下载：" added
/// "个  错误：" failures "个".
QString resultLine(qint64 added, qint64 failures);
/// The result line when the list surely did not reach the agent.
QString notAddedLine(qint64 added, qint64 failures);
/// The result line when the list may have reached the agent, unconfirmed.
QString unconfirmedLine(qint64 added, qint64 failures);
/// The result line of a batch stopped after `done` of `count` lookups.
QString stoppedLine(qint64 done, qint64 count);

/// The box of a hand-off that failed as `failure` says.
QString agentFailureMessage(const platform::AgentFailure &failure);
/// Why a hand-off failed, in one sentence, the technical detail in
/// parentheses where it helps; an error of the agent's own is followed by
/// its name and the start of its message.
QString agentFailureReason(const platform::AgentFailure &failure);

/// At most agentMessageLines lines and agentMessageCharacters characters of
/// `text` (lookup::texts::bounded), as a box shows an agent's message.
QString bounded(const QString &text);

} // namespace handoff::texts
