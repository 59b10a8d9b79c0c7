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

/// What assistive technology says for the boxes without a caption.
inline constexpr QStringView inputName = u"输入文本：粘贴含分享码的文字，筛选后为分享码列表";
inline constexpr QStringView countName = u"分享码数量";
inline constexpr QStringView failuresName = u"添加失败的分享码";

/// The box of a Paste that found more on the clipboard than it takes: its
/// size in bytes where the clipboard's owner told it (-1 otherwise).
inline QString clipboardTooLarge(qint64 size) {
    const QString limit = QString::number(platform::maxClipboardBytes / (1024 * 1024)) + u" MiB";
    const QString held =
        size >= 0 ? u"有 " + QString::number(size) + u" 字节，超过 " : QStringLiteral("超过 ");
    return u"剪贴板中的文字" + held + limit + u"，未粘贴；输入框里的文字保持不变。";
}

} // namespace main_window::texts
