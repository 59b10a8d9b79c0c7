// Page decoding on arbitrary bytes and headers: it never fails, and a page
// that its rules send to UTF-8 or GB18030 comes out as that decoder reads it.
#include "fuzz_text.h"
#include "lookup/page_decoding.h"

#include <QStringDecoder>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first byte tells how many of the following bytes make the header.
    const qsizetype headerSize =
        bytes.isEmpty() ? 0 : std::min<qsizetype>(std::uint8_t(bytes[0]) % 64, bytes.size() - 1);
    const QByteArray header = bytes.mid(1, headerSize);
    const QByteArray body = bytes.mid(1 + headerSize);

    const QString page = lookup::decodePage(body, header);

    // Without any label or byte-order mark the rules are plain: UTF-8 when
    // the bytes are valid UTF-8, else GB18030.
    const bool labelled =
        header.toLower().contains("charset") ||
        body.first(std::min<qsizetype>(body.size(), 1024)).toLower().contains("charset") ||
        QStringConverter::encodingForData(body).has_value();
    if (labelled)
        return 0;
    QString expected;
    if (QByteArrayView(body).isValidUtf8()) {
        expected = QString::fromUtf8(body);
    } else {
        QStringDecoder gb18030("GB18030");
        expected = gb18030.decode(body);
    }
    if (page != expected)
        fuzzFailure("an unlabelled page decoded by neither UTF-8 nor GB18030");
    return 0;
}
