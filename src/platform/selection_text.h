// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

/// The targets that carry a selection as text, the best first. Every other
/// target (a file list, a picture) is no text, whatever it could become.
inline constexpr std::array<const char *, 4> textTargetNames{
    "UTF8_STRING", "text/plain;charset=utf-8", "STRING", "text/plain"};

/// Where UTF8_STRING and STRING, the targets every owner of text knows,
/// stand in textTargetNames.
inline constexpr std::size_t utf8StringTarget = 0;
inline constexpr std::size_t latin1StringTarget = 2;

/// The atoms of textTargetNames on one display, in the same order.
using TextTargetAtoms = std::array<std::uint32_t, textTargetNames.size()>;

/// The text targets among `offered`, the best first, compared by atom.
QList<std::uint32_t> textTargetsAmong(std::span<const std::uint32_t> offered,
                                      const TextTargetAtoms &textTargets);

/// How the bytes of an answer become text.
enum class TextEncoding { Utf8, Latin1 };

/// How an answer of `type` in units of `format` bits is decoded, whatever
/// target was asked for: STRING is Latin-1 by definition, the others UTF-8
/// (owners that send plain text/plain send UTF-8 in practice). No value when
/// the answer is no text: another type, or units other than bytes.
std::optional<TextEncoding> textEncodingOf(std::uint32_t type, int format,
                                           const TextTargetAtoms &textTargets);

/// Makes a text of an answer's bytes as they come, piece by piece, so that a
/// read holds the text and one piece, never all of its bytes beside it.
/// Pieces may cut a UTF-8 sequence anywhere: the text is the one the bytes
/// make together. Broken sequences become U+FFFD and a leading byte-order
/// mark is kept, so that nothing is cut short or lost.
class SelectionTextBuilder {
public:
    /// Takes at most `maxBytes`; `expectedBytes`, where the owner told it,
    /// reserves the text's room at once.
    SelectionTextBuilder(TextEncoding encoding, qint64 maxBytes, qint64 expectedBytes = 0);

    /// Adds the next piece; false, with the text dropped, once the bytes
    /// would pass maxBytes.
    bool append(QByteArrayView piece);
    /// The bytes taken so far.
    qint64 bytes() const { return m_bytes; }
    /// The text of every piece; the builder is empty afterwards.
    QString take();

private:
    void decode(QByteArrayView bytes);
    QByteArrayView completeUnfinished(QByteArrayView piece);

    TextEncoding m_encoding;
    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    QString m_text;
    // The start of a UTF-8 sequence that the last piece cut off.
    QByteArray m_unfinished;
};

} // namespace platform
