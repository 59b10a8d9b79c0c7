// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/selection_text.h"

#include <QStringDecoder>

#include <algorithm>
#include <string_view>
#include <utility>

namespace platform {
namespace {

// Each piece is decoded on its own, so no state may carry over; a byte-order
// mark is a character of the text like any other.
constexpr auto decoderFlags =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

static_assert(std::string_view(textTargetNames[utf8StringTarget]) == "UTF8_STRING");
static_assert(std::string_view(textTargetNames[latin1StringTarget]) == "STRING");

bool isContinuation(char byte) {
    return (uchar(byte) & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that `byte` starts; 1 for a byte that
// starts none (ASCII, or a continuation out of place).
qsizetype sequenceLength(char byte) {
    const uchar first = uchar(byte);
    return first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
}

// How many bytes at the end of `bytes` begin a sequence that needs more.
qsizetype unfinishedTailLength(QByteArrayView bytes) {
    const qsizetype lookBack = std::min<qsizetype>(3, bytes.size());
    for (qsizetype back = 1; back <= lookBack; ++back) {
        const char byte = bytes[bytes.size() - back];
        if (!isContinuation(byte))
            return sequenceLength(byte) > back ? back : 0;
    }
    return 0;
}

} // namespace

QList<std::uint32_t> textTargetsAmong(std::span<const std::uint32_t> offered,
                                      const TextTargetAtoms &textTargets) {
    QList<std::uint32_t> chosen;
    for (const std::uint32_t target : textTargets) {
        if (std::find(offered.begin(), offered.end(), target) != offered.end())
            chosen.append(target);
    }
    return chosen;
}

std::optional<TextEncoding> textEncodingOf(std::uint32_t type, int format,
                                           const TextTargetAtoms &textTargets) {
    const auto found = std::find(textTargets.begin(), textTargets.end(), type);
    if (format != 8 || found == textTargets.end())
        return std::nullopt;
    return found - textTargets.begin() == latin1StringTarget ? TextEncoding::Latin1
                                                             : TextEncoding::Utf8;
}

SelectionTextBuilder::SelectionTextBuilder(TextEncoding encoding, qint64 maxBytes,
                                           qint64 expectedBytes)
    : m_encoding(encoding)
    , m_maxBytes(maxBytes) {
    // A UTF-8 byte makes at most one UTF-16 unit, a Latin-1 byte exactly one.
    // Room that the text never fills is never touched, so a size announced
    // too large costs no memory.
    if (expectedBytes > 0)
        m_text.reserve(std::min(expectedBytes, maxBytes) + 4);
}

bool SelectionTextBuilder::append(QByteArrayView piece) {
    m_bytes += piece.size();
    if (m_bytes > m_maxBytes) {
        m_text = QString();
        m_unfinished.clear();
        return false;
    }
    if (m_encoding == TextEncoding::Latin1) {
        decode(piece);
        return true;
    }
    const QByteArrayView rest = completeUnfinished(piece);
    const qsizetype tail = unfinishedTailLength(rest);
    decode(rest.chopped(tail));
    m_unfinished.append(rest.last(tail));
    return true;
}

QString SelectionTextBuilder::take() {
    // A sequence cut off at the very end is broken: U+FFFD, as anywhere else.
    decode(m_unfinished);
    m_unfinished.clear();
    return std::exchange(m_text, QString());
}

// Ends the sequence that the last piece cut off with the bytes of `piece`
// that continue it, and decodes it; returns the rest of the piece.
QByteArrayView SelectionTextBuilder::completeUnfinished(QByteArrayView piece) {
    if (m_unfinished.isEmpty())
        return piece;
    const qsizetype wanted = sequenceLength(m_unfinished.front()) - m_unfinished.size();
    qsizetype taken = 0;
    while (taken < wanted && taken < piece.size() && isContinuation(piece[taken]))
        ++taken;
    m_unfinished.append(piece.first(taken));
    if (taken < wanted && taken == piece.size())
        return {};
    decode(m_unfinished);
    m_unfinished.clear();
    return piece.sliced(taken);
}

void SelectionTextBuilder::decode(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    QStringDecoder decoder(m_encoding == TextEncoding::Utf8 ? QStringConverter::Utf8
                                                            : QStringConverter::Latin1,
                           decoderFlags);
    // Straight into the text's own room: no piece is decoded into a copy.
    const qsizetype start = m_text.size();
    m_text.resize(start + decoder.requiredSpace(bytes.size()));
    const QChar *end = decoder.appendToBuffer(m_text.data() + start, bytes);
    m_text.truncate(end - m_text.constData());
}

} // namespace platform
