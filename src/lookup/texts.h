// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"

#include <QString>
#include <QStringView>

/// Every text of the lookup that the user sees, in one place.
namespace lookup::texts {

/// The title of every box the program shows.
inline constexpr QStringView boxTitle = u"提示";
/// The box of an answer whose status is not 200: this, then the status.
inline constexpr QStringView statusBox = u"Http错误代码:";
/// The box of a request that got no whole answer: this, then the reason.
inline constexpr QStringView failureBox = u"错误原因:";

/// Reasons of a failed lookup: the share's status, or an answer with nothing in it.
inline constexpr QStringView banned = u"资源已被封禁";
inline constexpr QStringView expired = u"分享已到期";
inline constexpr QStringView notShared = u"该文件未分享";
inline constexpr QStringView emptyPage = u"页面为空";

/// `detail` in full-width parentheses, as every message adds a technical
/// detail to its sentence; nothing for an empty detail.
QString inParentheses(const QString &detail);

/// "64 MiB" or "300 KiB" for a whole number of either, else "N 字节".
QString sizeText(qint64 bytes);
/// "50 秒" for whole seconds, else "N 毫秒".
QString durationText(qint64 milliseconds);

/// At most `lines` lines and `characters` characters of `text`, then "…"
/// when there was more; a long run without spaces may break anywhere, so
/// that no word of it makes a box wider than the screen. For what others
/// wrote: a server's address, an agent's error message.
QString bounded(const QString &text, qsizetype lines, qsizetype characters);

/// The box of an answer with `status`.
QString statusMessage(int status);
/// The box of a request that failed as `failure` says.
QString failureMessage(const platform::HttpFailure &failure);

/// Why a request failed, in one sentence, the technical detail (a server, a
/// size, what the server sent) in parentheses where it helps.
QString failureReason(const platform::HttpFailure &failure);
/// What is wrong with the server's certificate.
QString tlsIssueText(const platform::TlsIssue &issue);

} // namespace lookup::texts
