// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The inflater of gzip and deflate bodies on arbitrary bytes: the way the
// bytes are split never changes what it makes of them, and a body that it
// takes for whole stays within the limit.
#include "fuzz_text.h"
#include "platform/network/compressed_body.h"

#include <QByteArray>

namespace {

constexpr qint64 limit = 1024 * 1024;

struct Inflated {
    QByteArray body;
    std::optional<platform::HttpFailureKind> failureKind;

    friend bool operator==(const Inflated &, const Inflated &) = default;
};

// Feeds `bytes` in pieces whose sizes come from `cuts`, then ends the body.
Inflated inflate(platform::CompressedBody::Format format, QByteArrayView bytes,
                 QByteArrayView cuts) {
    platform::CompressedBody decoder(format, limit);
    platform::BodyPieces out;
    std::optional<platform::HttpFailure> failure;
    qsizetype at = 0;
    for (qsizetype i = 0; at < bytes.size() && !failure; ++i) {
        const qsizetype piece =
            cuts.isEmpty() ? bytes.size() : 1 + std::uint8_t(cuts[i % cuts.size()]);
        const qsizetype size = std::min(piece, bytes.size() - at);
        failure = decoder.feed(bytes.sliced(at, size), out);
        at += size;
    }
    if (!failure)
        failure = decoder.finish();
    Inflated inflated{out.take(), std::nullopt};
    if (failure) {
        inflated.failureKind = failure->kind;
        // What came before a failure is never the page.
        inflated.body.clear();
    }
    return inflated;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The first byte tells the format (its lowest bit) and how many of the
    // following bytes give the pieces' sizes; the rest is the body.
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto first = input.isEmpty() ? std::uint8_t(0) : std::uint8_t(input[0]);
    const auto format = (first & 1) != 0 ? platform::CompressedBody::Format::Deflate
                                         : platform::CompressedBody::Format::Gzip;
    const qsizetype cutCount =
        std::min<qsizetype>((first >> 1) % 16, std::max<qsizetype>(input.size() - 1, 0));
    const QByteArrayView cuts = input.sliced(std::min<qsizetype>(1, input.size())).first(cutCount);
    const QByteArrayView bytes = input.sliced(std::min<qsizetype>(1 + cutCount, input.size()));

    const Inflated whole = inflate(format, bytes, {});
    const Inflated split = inflate(format, bytes, cuts);
    if (!(whole == split))
        fuzzFailure("the same bytes inflated differently when split otherwise");
    if (whole.body.size() > limit)
        fuzzFailure("a body past the limit");
    return 0;
}
