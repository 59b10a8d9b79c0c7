// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filtering/code_scanner.h"

#include "platform/regex_engine.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace filtering {
namespace {

bool isLowerOrDigit(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9');
}

bool isDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

bool isLowerHex(char16_t unit) {
    return isDigit(unit) || (unit >= u'a' && unit <= u'f');
}

// How many units from `from` on satisfy `accepts`, at most `limit`.
template<typename Accepts>
qsizetype runLength(QStringView text, qsizetype from, qsizetype limit, Accepts accepts) {
    qsizetype length = 0;
    while (length < limit && from + length < text.size() && accepts(text[from + length].unicode()))
        ++length;
    return length;
}

#if defined(__SSE2__)
// Eight units at a time: all ones in each unit from `low` to `high`.
__m128i inRange(__m128i units, char16_t low, char16_t high) {
    // Unsigned order through the signed compare: both sides shifted by 0x8000.
    const __m128i offset = _mm_sub_epi16(units, _mm_set1_epi16(short(low)));
    const __m128i flipped = _mm_xor_si128(offset, _mm_set1_epi16(short(0x8000)));
    return _mm_cmplt_epi16(flipped, _mm_set1_epi16(short((high - low + 1) ^ 0x8000)));
}

__m128i areWordUnits(__m128i units) {
    return _mm_or_si128(_mm_or_si128(inRange(units, u'a', u'z'), inRange(units, u'A', u'Z')),
                        _mm_or_si128(inRange(units, u'0', u'9'),
                                     _mm_cmpeq_epi16(units, _mm_set1_epi16(short(u'_')))));
}

__m128i load(const char16_t *units) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(units));
}
#endif

// An a-e code: where it may start, and its length at `at` (0 for none).
struct AeCode {
    static constexpr qsizetype firstStart = 1; // a non-word unit comes first
    static bool mayStartWith(char16_t unit) { return char16_t(unit - u'a') < 5; }
#if defined(__SSE2__)
    // Two bits for each of the eight units from `units` that is a to e after
    // a non-word unit and before a lower-case letter or digit.
    static int starts(const char16_t *units) {
        const __m128i next = load(units + 1);
        const __m128i nextFits = _mm_or_si128(inRange(next, u'a', u'z'), inRange(next, u'0', u'9'));
        return _mm_movemask_epi8(
            _mm_andnot_si128(areWordUnits(load(units - 1)),
                             _mm_and_si128(inRange(load(units), u'a', u'e'), nextFits)));
    }
#endif
    static qsizetype lengthAt(QStringView text, qsizetype at) {
        if (at == 0 || isWordUnit(text[at - 1].unicode()))
            return 0;
        const qsizetype rest = runLength(text, at + 1, 7, isLowerOrDigit);
        return rest >= 6 ? 1 + rest : 0;
    }
};

// A t/f code: where it may start, and its length at `at` (0 for none).
struct TfCode {
    static constexpr qsizetype firstStart = 0;
    static bool mayStartWith(char16_t unit) { return unit == u't' || unit == u'f'; }
#if defined(__SSE2__)
    // Two bits for each of the eight units from `units` that is t or f before
    // a digit.
    static int starts(const char16_t *units) {
        const __m128i eight = load(units);
        const __m128i tOrF = _mm_or_si128(_mm_cmpeq_epi16(eight, _mm_set1_epi16(short(u't'))),
                                          _mm_cmpeq_epi16(eight, _mm_set1_epi16(short(u'f'))));
        return _mm_movemask_epi8(_mm_and_si128(tOrF, inRange(load(units + 1), u'0', u'9')));
    }
#endif
    static qsizetype lengthAt(QStringView text, qsizetype at) {
        if (at + 1 >= text.size() || !isDigit(text[at + 1].unicode()))
            return 0;
        const qsizetype rest = runLength(text, at + 2, 8, isLowerHex);
        return rest >= 7 ? 2 + rest : 0;
    }
};

// The first place from `at` on where a code may start, or the end: the text
// is mostly units no code starts with, passed over eight at a time where the
// processor allows.
template<typename Code> qsizetype nextStart(const char16_t *units, qsizetype size, qsizetype at) {
#if defined(__SSE2__)
    // Each step looks at the unit after its eight too.
    for (; at + 9 <= size; at += 8) {
        if (const int starts = Code::starts(units + at))
            return at + std::countr_zero(unsigned(starts)) / 2;
    }
#endif
    while (at < size && !Code::mayStartWith(units[at]))
        ++at;
    return at;
}

// Left to right, each search going on where the last match ended. `Code` is
// a template argument so that the scan loop inlines its tests.
template<typename Code>
void scan(QStringView text, const std::function<void(platform::RegexSpan)> &visit) {
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    qsizetype at = Code::firstStart;
    for (;;) {
        at = nextStart<Code>(units, size, at);
        if (at >= size)
            break;
        const qsizetype length = Code::lengthAt(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        visit({at, length});
        at += length;
    }
}

} // namespace

qsizetype lastNonWordUnit(QStringView text) {
    const char16_t *units = text.utf16();
    qsizetype end = text.size();
#if defined(__SSE2__)
    // A run of word characters, as a pasted dump of glued codes is, passes
    // eight units at a time.
    for (; end >= 8; end -= 8) {
        const int words = _mm_movemask_epi8(areWordUnits(load(units + end - 8)));
        if (words != 0xFFFF)
            return end - 8 + (31 - std::countl_zero(unsigned(~words & 0xFFFF))) / 2;
    }
#endif
    while (end > 0 && isWordUnit(units[end - 1]))
        --end;
    return end - 1;
}

void scanCodes(CodeKind kind, QStringView text,
               const std::function<void(platform::RegexSpan)> &visit) {
    switch (kind) {
    case CodeKind::Ae:
        return scan<AeCode>(text, visit);
    case CodeKind::Tf:
        return scan<TfCode>(text, visit);
    }
}

} // namespace filtering
