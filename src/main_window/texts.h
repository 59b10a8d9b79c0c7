// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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

} // namespace main_window::texts
