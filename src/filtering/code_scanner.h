// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/regex_engine.h"

#include <QStringView>

#include <array>
#include <functional>

namespace filtering {

// The code patterns, and the one rule every one of them keeps: a code is a
// run of word characters, and a pattern looks behind its run for one
// non-word character at most, consuming none. Filter searches a long text a
// stretch at a time, each stretch cut after a non-word character and begun
// with the last character of the one before, and this rule is what makes
// each stretch find exactly the codes the whole text holds. A pattern that
// matched a non-word character, looked further back, or could take one into
// its run would find other codes at the cuts. TestCodeScanner checks the
// pattern of every kind in codeKinds against the rule.

/// The a-e code: a letter a to e and 6 or 7 lower-case letters or digits, after
/// a non-word character. Looking behind for that character instead of matching
/// it leaves it free, so codes separated by a single space are all found, and
/// lets an engine skip straight to the letters a to e.
inline constexpr QStringView aeCodePattern = u"(?<=\\W)([a-e][a-z0-9]{6,7})";

/// The t/f code: t or f, a digit and 7 or 8 lower-case hexadecimal digits. The
/// group is what is kept, so the pattern needs no leading part.
inline constexpr QStringView tfCodePattern = u"([tf][0-9][a-f0-9]{7,8})";

/// The kinds of code, one for each pattern.
enum class CodeKind { Ae, Tf };

/// Every kind, in the order Filter lists their codes.
inline constexpr std::array codeKinds{CodeKind::Ae, CodeKind::Tf};

/// The pattern whose matches are the codes of `kind`.
constexpr QStringView patternOf(CodeKind kind) {
    switch (kind) {
    case CodeKind::Ae:
        return aeCodePattern;
    case CodeKind::Tf:
        return tfCodePattern;
    }
    return {};
}

/// Word characters are exactly A-Z, a-z, 0-9 and underscore; every other
/// code unit, from 0x80 on a surrogate of a pair or a lone one alike, is a
/// non-word character.
constexpr bool isWordUnit(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'0' && unit <= u'9') || unit == u'_';
}

/// Where the last non-word unit of `text` is, or -1 when there is none.
qsizetype lastNonWordUnit(QStringView text);

/// Calls `visit` with where each code of `kind` in `text` lies, left to
/// right, never overlapping: exactly the matches of the kind's pattern,
/// case-sensitive, all of them, found in one hand-written pass.
void scanCodes(CodeKind kind, QStringView text,
               const std::function<void(platform::RegexSpan)> &visit);

} // namespace filtering
