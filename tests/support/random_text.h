// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <random>

/// `length` code units drawn at random, reproducibly for a `seed`, from
/// `alphabet`: text dense in code boundaries when the alphabet holds the units
/// that matter around codes.
inline QString randomText(const QString &alphabet, quint32 seed, qsizetype length) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<qsizetype> index(0, alphabet.size() - 1);
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < length; ++i)
        text += alphabet[index(random)];
    return text;
}
