// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_file_name_search.h"

#include "lookup/file_name_lookup.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The name pattern as the service's pages were first read with.
std::optional<QString> patternName(const QString &page) {
    // [\w\W] takes line breaks as well, which a plain dot would not, and the lazy *? ends the name
    // at the first closing tag after the opening. Being static, the pattern is built once for the
    // thousands of pages it is run on.
    static const QRegularExpression pattern(u"file-name\">([\\w\\W]*?)</span>"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(page);
    // No match gives nullopt, while an empty name gives an empty string: the callers must be able
    // to tell the two apart.
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace

void TestFileNameSearch::findsTheTextOfTheFirstNameElement_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");

    QTest::newRow("name element") << u"<h1><span class=\"file-name\">report.pdf</span></h1>"_s
                                  << true << u"report.pdf"_s;
    QTest::newRow("upper-case opening and closing")
        << u"FILE-NAME\">x.rar</SPAN>"_s << true << u"x.rar"_s;
    QTest::newRow("mixed case") << u"File-Name\">x</sPaN>"_s << true << u"x"_s;
    QTest::newRow("two names, the first wins")
        << u"file-name\">one</span> file-name\">two</span>"_s << true << u"one"_s;
    QTest::newRow("empty name") << u"file-name\"></span>"_s << true << QString();
    QTest::newRow("line breaks, spaces and references kept")
        << u"file-name\"> a\r\nb &amp; 中</span>"_s << true << u" a\r\nb &amp; 中"_s;
    // The name runs from the first opening to the first closing tag after it, so another opening
    // in between is part of the name.
    QTest::newRow("second opening inside the name")
        << u"file-name\">a file-name\">b</span>"_s << true << u"a file-name\">b"_s;
    QTest::newRow("no closing tag") << u"file-name\">x</spa"_s << false << QString();
    // A closing tag counts only behind the opening, so the search for it must start there and not
    // at the top of the page.
    QTest::newRow("closing tag only before the opening")
        << u"</span>file-name\">x"_s << false << QString();
    QTest::newRow("single quote is no opening") << u"file-name'>x</span>"_s << false << QString();
    QTest::newRow("long s is no s") << u"file-name\">x</ſpan>"_s << false << QString();
    QTest::newRow("empty page") << QString() << false << QString();
}

void TestFileNameSearch::findsTheTextOfTheFirstNameElement() {
    QFETCH(QString, page);
    QFETCH(bool, found);
    QFETCH(QString, name);

    const std::optional<QString> result = lookup::findFileName(page);

    QCOMPARE(result.has_value(), found);
    // Reading *result without a value is undefined, so the name is compared only where one was
    // expected and found.
    if (found)
        QCOMPARE(*result, name);
}

void TestFileNameSearch::agreesWithTheNamePattern() {
    // Every page of up to four of these pieces, against the pattern run by the
    // interpreter (its CTest entry turns the JIT off).
    QCOMPARE(qgetenv("QT_ENABLE_REGEXP_JIT"), "0"_ba);
    // "</spa" and "n>" make a closing tag only when they meet, which gives near misses as well as
    // matches.
    const QStringList pieces = {u"file-name\">"_s, u"FILE-Name\">"_s, u"</span>"_s, u"</SPAN>"_s,
                                u"</spa"_s,        u"n>"_s,           u"x"_s,       u"\n"_s};
    QStringList pages = {QString()};
    // Each round adds one of the 8 pieces to every page of the round before: 8 + 64 + 512 + 4096 =
    // 4680 pages compared. The empty page only seeds the first round.
    for (int length = 1; length <= 4; ++length) {
        QStringList longer;
        for (const QString &page : std::as_const(pages)) {
            for (const QString &piece : pieces)
                longer.append(page + piece);
        }
        for (const QString &page : std::as_const(longer))
            QVERIFY2(lookup::findFileName(page) == patternName(page), qPrintable(page));
        // The longer pages become the base of the next round, so this must follow their check.
        pages = longer;
    }
}

void TestFileNameSearch::handlesPagesTooBigForThePattern_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qsizetype>("nameLength");

    // The pattern stops matching silently once the name passes 10 million
    // characters, and takes minutes on openings with no closing tag.
    constexpr qsizetype huge = 11'000'000;
    QTest::newRow("name of 11 million characters")
        << u"file-name\">"_s + QString(huge, u'n') + u"</span>"_s << true << huge;
    // The repeated piece has 12 characters, so 256 * 1024 / 12 gives 21845 openings. A search that
    // runs on to the end from each of them does quadratic work, while one that gives up after the
    // first failed look for a closing tag stays linear.
    QTest::newRow("256 KiB of openings and no closing tag")
        << u"file-name\">x"_s.repeated(256 * 1024 / 12) + u"分享已到期"_s << false << qsizetype(0);
}

void TestFileNameSearch::handlesPagesTooBigForThePattern() {
    QFETCH(QString, page);
    QFETCH(bool, found);
    QFETCH(qsizetype, nameLength);

    const std::optional<QString> result = lookup::findFileName(page);

    QCOMPARE(result.has_value(), found);
    if (found)
        QCOMPARE(result->size(), nameLength);
}

QTEST_GUILESS_MAIN(TestFileNameSearch)
