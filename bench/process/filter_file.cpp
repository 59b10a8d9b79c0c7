// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Filter's procedures as one process: reads a UTF-8 file, pads it with a space
// at each end as Filter does, runs getcodes_ae, getcodes_tf and uniqcodes, and
// writes the code list to standard output, one code a line.
//   pindrel_filter_file <file>
//
// As Filter searches the input box a stretch at a time, the file is read and
// decoded a block at a time into buffers that are used again, so that no copy
// of the whole text is made: a new page of memory costs more than the work
// done on it.

#include "filtering/findcodes.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr qsizetype blockBytes = 64 * 1024;

// Calls `visit` with the file's text, decoded a block at a time; a sequence
// of bytes cut by a block's end is decoded with the next block, as when the
// file is decoded whole. False when the file cannot be read to its end.
bool readDecoded(QFile &file, const std::function<void(QStringView)> &visit) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QByteArray bytes(blockBytes, Qt::Uninitialized);
    QString text(decoder.requiredSpace(blockBytes), Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(bytes.data(), blockBytes);
        if (read <= 0)
            return read == 0;
        const QChar *end = decoder.appendToBuffer(text.data(), QByteArrayView(bytes).first(read));
        visit(QStringView(text.constData(), end));
    }
}

// Writes `list` as UTF-8, one line after another, through a buffer used
// again for each part.
bool writeList(QStringView list) {
    QStringEncoder encoder(QStringEncoder::Utf8);
    constexpr qsizetype part = 16 * 1024;
    QByteArray bytes(encoder.requiredSpace(part), Qt::Uninitialized);
    for (qsizetype at = 0; at < list.size(); at += part) {
        const char *end = encoder.appendToBuffer(
            bytes.data(), list.sliced(at).first(std::min(part, list.size() - at)));
        const std::size_t size = std::size_t(end - bytes.constData());
        if (std::fwrite(bytes.constData(), 1, size, stdout) != size)
            return false;
    }
    return list.isEmpty() || std::fputs("\r\n", stdout) >= 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    bool readWhole = true;
    filtering::findcodes::RawCodeLists lists =
        filtering::findcodes::getcodes_ae_tf([&](const std::function<void(QStringView)> &visit) {
            visit(u" ");
            readWhole = readDecoded(file, visit);
            visit(u" ");
        });
    if (!readWhole) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString list = filtering::findcodes::uniqcodes(lists.takeJoined());
    return writeList(list) && std::fflush(stdout) == 0 ? 0 : 1;
}
