// Filter's procedures as one process: reads a UTF-8 file, pads it with a space
// at each end as Filter does, runs getcodes_ae, getcodes_tf and uniqcodes, and
// writes the code list to standard output, one code a line.
//   pindrel_filter_file <file>

#include "filtering/findcodes.h"

#include <QFile>
#include <QStringDecoder>

#include <cstdio>

namespace {

// The file's text between two spaces, decoded straight into its place.
QString paddedFile(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString padded(decoder.requiredSpace(bytes.size()) + 2, Qt::Uninitialized);
    QChar *out = padded.data();
    *out++ = u' ';
    out = decoder.appendToBuffer(out, bytes);
    *out++ = u' ';
    padded.truncate(out - padded.constData());
    return padded;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // Mapped rather than read, so that the bytes are not copied first.
    const qint64 size = file.size();
    const uchar *bytes = size > 0 ? file.map(0, size) : nullptr;
    if (size > 0 && bytes == nullptr) {
        std::fprintf(stderr, "cannot map %s\n", argv[1]);
        return 1;
    }
    QString joined;
    {
        const QString padded = paddedFile(QByteArrayView(bytes, size));
        joined = findcodes::getcodes_ae(padded).value_or(QString());
        joined += findcodes::getcodes_tf(padded).value_or(QString());
    }
    QByteArray list = findcodes::uniqcodes(joined).toUtf8();
    if (!list.isEmpty())
        list += "\r\n";
    return std::fwrite(list.constData(), 1, std::size_t(list.size()), stdout) ==
                   std::size_t(list.size())
               ? 0
               : 1;
}
