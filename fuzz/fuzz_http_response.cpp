// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The answer reader on arbitrary connection bytes: it never fails to come to
// an end, the way the bytes are split never changes what it reads, a
// complete body stays within the limit, and a failure leaves no body.
#include "fuzz_text.h"
#include "platform/network/http_response_reader.h"

#include <QByteArray>

namespace {

constexpr qint64 limit = 1024 * 1024;

struct Reading {
    bool complete = false;
    int status = 0;
    QByteArray body;
    std::optional<platform::HttpFailureKind> failure;

    friend bool operator==(const Reading &, const Reading &) = default;
};

// Feeds `bytes` in pieces whose sizes come from `cuts`, then the close.
Reading read(QByteArrayView bytes, QByteArrayView cuts) {
    platform::HttpResponseReader reader(limit);
    qsizetype at = 0;
    for (qsizetype i = 0; at < bytes.size(); ++i) {
        const qsizetype piece =
            cuts.isEmpty() ? bytes.size() : 1 + std::uint8_t(cuts[i % cuts.size()]);
        const qsizetype size = std::min(piece, bytes.size() - at);
        reader.take(bytes.sliced(at, size));
        at += size;
    }
    reader.endOfInput();
    Reading reading{reader.isComplete(), reader.status(), {}, std::nullopt};
    if (reader.failure())
        reading.failure = reader.failure()->kind;
    // Taken whatever the outcome, so that a failure's leftover body shows.
    reading.body = reader.takeBody();
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The first byte tells how many of the following bytes give the pieces'
    // sizes; the rest is what the server sent.
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cutCount =
        input.isEmpty() ? 0 : std::min<qsizetype>(std::uint8_t(input[0]) % 16, input.size() - 1);
    const QByteArrayView cuts = input.sliced(std::min<qsizetype>(1, input.size())).first(cutCount);
    const QByteArrayView bytes = input.sliced(std::min<qsizetype>(1 + cutCount, input.size()));

    const Reading whole = read(bytes, {});
    const Reading split = read(bytes, cuts);
    if (!(whole == split))
        fuzzFailure("the same bytes read differently when split otherwise");
    if (whole.complete == whole.failure.has_value())
        fuzzFailure("an answer that is neither complete nor failed after the close");
    if (whole.body.size() > limit)
        fuzzFailure("a body past the limit");
    if (whole.failure && !whole.body.isEmpty())
        fuzzFailure("a failure that leaves a body");
    return 0;
}
