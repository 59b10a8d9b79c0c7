// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

/// Turns fuzzer bytes into text. The first byte chooses how: odd reads the
/// rest as UTF-16 code units, so that lone surrogates and NULs occur; even
/// reads it as UTF-8, so that the dictionary's words come through as written.
inline QString fuzzText(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return {};
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const qsizetype restSize = qsizetype(size - 1);
    if ((data[0] & 1) == 0)
        return QString::fromUtf8(rest, restSize);
    QString text(restSize / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(std::uint8_t(rest[2 * i]) | std::uint8_t(rest[2 * i + 1]) << 8));
    return text;
}

/// Stops the run with a message that libFuzzer records with the input.
[[noreturn]] inline void fuzzFailure(const char *what) {
    qFatal("invariant broken: %s", what);
}
