// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

namespace platform {
class RegexEngineFactory;
}

namespace filtering {

/// The a-e code: a letter a to e and 6 or 7 lower-case letters or digits, after
/// a non-word character. Looking behind for that character instead of matching
/// it leaves it free, so codes separated by a single space are all found, and
/// lets an engine skip straight to the letters a to e.
inline constexpr QStringView kAeCodePattern = u"(?<=\\W)([a-e][a-z0-9]{6,7})";

/// The t/f code: t or f, a digit and 7 or 8 lower-case hexadecimal digits. The
/// group is what is kept, so the pattern needs no leading part.
inline constexpr QStringView kTfCodePattern = u"([tf][0-9][a-f0-9]{7,8})";

/// Word characters are exactly A-Z, a-z, 0-9 and underscore; every other
/// code unit, from 0x80 on a surrogate of a pair or a lone one alike, is a
/// non-word character.
constexpr bool isWordUnit(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'0' && unit <= u'9') || unit == u'_';
}

/// Where the last non-word unit of `text` is, or -1 when there is none.
qsizetype lastNonWordUnit(QStringView text);

/// Engines that search for the two code patterns, case-sensitive, in one
/// hand-written pass over the text, with exactly the matches that
/// platform::defaultRegexEngines() gives for them. Every other pattern or
/// option goes to platform::defaultRegexEngines().
const platform::RegexEngineFactory &codeScanningEngines();

} // namespace filtering
