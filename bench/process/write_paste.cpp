// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes a generated paste to a file as UTF-8, for the benchmarks that run
// outside the program:
//   pindrel_write_paste forum|paragraph|line|codes <megabytes> <file>
// "codes" writes a million different codes, whatever the size.

#include "paste_generator.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s forum|paragraph|line|codes <megabytes> <file>\n", argv[0]);
        return 2;
    }
    const qsizetype bytes = std::atoll(argv[2]) * 1'000'000;
    const char *shape = argv[1];
    QString text;
    if (std::strcmp(shape, "forum") == 0)
        text = pastegen::generatePaste(bytes, 2026).text;
    else if (std::strcmp(shape, "paragraph") == 0)
        text = pastegen::generateParagraph(bytes, 2026).text;
    else if (std::strcmp(shape, "line") == 0)
        text = pastegen::generateUnbrokenLine(bytes, 2026);
    else if (std::strcmp(shape, "codes") == 0)
        text = pastegen::generateDistinctCodes(1'000'000, 2026);
    else {
        std::fprintf(stderr, "unknown shape %s\n", shape);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
