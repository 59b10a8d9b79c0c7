// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The small pieces of HTTP/1.1 syntax that the checks of an answer's head read.

#include <QByteArrayView>

#include <algorithm>

namespace platform::http_syntax {

inline bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

inline QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool allOf(QByteArrayView text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), test);
}

inline QByteArrayView withoutLeadingZeros(QByteArrayView digits) {
    while (digits.size() > 1 && digits.front() == '0')
        digits = digits.sliced(1);
    return digits;
}

} // namespace platform::http_syntax
