// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clipboard.h"

#include <QString>
#include <QStringView>

/// Every text of the window that the user sees or hears, in one place.
namespace main_window::texts {

/// The window's title, before the version.
inline constexpr QStringView titlePrefix = u"Pindrel v";

inline constexpr QStringView paste = u"粘贴";
inline constexpr QStringView filter = u"筛选";
inline constexpr QStringView add = u"添加";
inline constexpr QStringView total = u"共计";
/// Label2 until the first Add.
inline constexpr QStringView resultInformation = u"结果信息：";

/// What assistive technology says: a short name for each box without a
/// caption (a button's and a label's is its caption), and for every control a
/// longer hint, its description.
inline constexpr QStringView windowDescription = u"从粘贴的文字中筛选分享码，批量交给下载代理";
inline constexpr QStringView inputName = u"输入文本";
inline constexpr QStringView inputDescription =
    u"粘贴或输入含分享码的文字；筛选后为分享码列表，每行一个。双击清空";
inline constexpr QStringView pasteDescription = u"用剪贴板中的文字替换输入框的内容";
inline constexpr QStringView filterDescription = u"从输入的文字中找出分享码，去掉重复并计数";
inline constexpr QStringView addDescription =
    u"逐个查询分享码的文件，列出失败的分享码，并把下载链接交给下载代理";
/// Text2, which Label1 ("共计") labels.
inline constexpr QStringView countName = u"分享码数量";
inline constexpr QStringView countDescription = u"最近一次筛选找到的分享码个数";
inline constexpr QStringView failuresName = u"添加失败的分享码";
inline constexpr QStringView failuresDescription =
    u"最近一次添加中失败的分享码，每行一个：原因和页面地址";
inline constexpr QStringView resultDescription = u"最近一次添加的结果";

/// The box of a Paste that found more on the clipboard than it takes: its
/// size in bytes where the clipboard's owner told it (-1 otherwise).
inline QString clipboardTooLarge(qint64 size) {
    const QString limit = QString::number(platform::maxClipboardBytes / (1024 * 1024)) + u" MiB";
    const QString held =
        size >= 0 ? u"有 " + QString::number(size) + u" 字节，超过 " : QStringLiteral("超过 ");
    return u"剪贴板中的文字" + held + limit + u"，未粘贴；输入框里的文字保持不变。";
}

} // namespace main_window::texts
