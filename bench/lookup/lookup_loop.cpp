// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lookup/lookup_loop.h"

#include <QElapsedTimer>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace bench {

// Only the two roots are replaced; the other values stay as configured.
lookup::ServiceSettings settingsOver(const QString &root) {
    lookup::ServiceSettings settings = lookup::configuredServiceSettings();
    settings.pageRoot = root;
    settings.linkRoot = root;
    return settings;
}

QStringList benchCodes(int count) {
    QStringList codes;
    codes.reserve(count);
    // The index in hexadecimal, padded to seven digits: 255 gives c00000ff. The equal width keeps
    // all request addresses the same length.
    for (int i = 0; i < count; ++i)
        codes.append(u"c%1"_s.arg(i, 7, 16, QChar(u'0')));
    return codes;
}

std::string namePage(std::string_view target) {
    // The code is what follows the last slash, so /x/c00000ff names c00000ff.zip; a target without
    // a slash is taken whole.
    const std::size_t slash = target.rfind('/');
    const std::string_view code =
        slash == std::string_view::npos ? target : target.substr(slash + 1);
    std::string page = "<html><head><title>file</title></head><body><div class=\"info\">"
                       "<span class=\"file-name\">";
    page.append(code);
    page += ".zip</span></div></body></html>";
    return page;
}

LookupTally lookUpAll(const QStringList &codes, const lookup::ServiceSettings &settings,
                      const lookup::Seams &seams) {
    LookupTally tally;
    QElapsedTimer timer;
    timer.start();
    for (const QString &code : codes) {
        const lookup::LookupResult result = lookup::getname(code, settings, seams);
        // The conditional picks the counter to raise, so the two add up to the number of codes.
        ++(result.kind == lookup::LookupResult::Kind::Name ? tally.names : tally.others);
    }
    tally.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    return tally;
}

std::optional<double> curlMilliseconds(const QStringList &urls) {
    // One process for all, as a fair floor for a client; "Connection: close"
    // because curl's --no-keepalive still reuses the connection.
    QString config;
    // Each address gets its own output line, as curl pairs them in order; a page without one would
    // go to standard output.
    for (const QString &url : urls)
        config += u"url = \""_s + url + u"\"\noutput = \"/dev/null\"\n"_s;
    QProcess curl;
    QElapsedTimer timer;
    // Started before the process, so curl's start-up is part of the time.
    timer.start();
    // The addresses go in through standard input, which keeps a long list clear of the limit on
    // command-line length.
    curl.start(u"curl"_s, {u"--silent"_s, u"--fail"_s, u"--header"_s, u"Connection: close"_s,
                           u"--config"_s, u"-"_s});
    if (!curl.waitForStarted())
        return std::nullopt;
    curl.write(config.toUtf8());
    // curl reads its configuration to the end of input, so without this it would wait until the
    // timeout below.
    curl.closeWriteChannel();
    if (!curl.waitForFinished(120'000) || curl.exitStatus() != QProcess::NormalExit ||
        curl.exitCode() != 0)
        return std::nullopt;
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace bench
