// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

/// Every text of the progress dialog, in one place.
namespace platform::texts {

/// The dialog's title: it shows a run of Add.
inline constexpr QStringView progressTitle = u"添加";
/// The button that stops the run, or the wait for the agent.
inline constexpr QStringView cancel = u"取消";
/// Shown while the link list goes to the download agent.
inline constexpr QStringView handingOver = u"正在交给下载代理…";

/// "正在查询 k/n": lookup `number` of `count` is in flight.
inline QString lookingUp(qint64 number, qint64 count) {
    return u"正在查询 " + QString::number(number) + u'/' + QString::number(count);
}

} // namespace platform::texts
