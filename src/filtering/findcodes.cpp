// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filtering/findcodes.h"

#include "filtering/code_scanner.h"
#include "filtering/line_set.h"
#include "platform/line_break.h"
#include "platform/regex_engine.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace filtering::findcodes {
namespace {

const QString isrefash = u"isrefash"_s;

// How the code patterns are searched where an engine of the seam does it.
const platform::RegexOptions codeSearchOptions{.ignoreCase = false, .global = true};

// How much of a text handed out in pieces is searched at a time: little
// enough to stay in the processor's cache from the first search to the
// second.
constexpr qsizetype stretchLength = 32 * 1024;

// Where the lines of one kind of code come from: the code scanner, or an
// engine of the regular-expression seam. Called with a text and a visitor,
// it calls the visitor with where each code lies; its failures pass on.
using CodeSearch =
    std::function<void(const QString &text, const std::function<void(platform::RegexSpan)> &)>;

CodeSearch scannerOf(CodeKind kind) {
    return [kind](const QString &text, const std::function<void(platform::RegexSpan)> &visit) {
        scanCodes(kind, text, visit);
    };
}

CodeSearch searchOf(const platform::RegexEngine &engine) {
    return [&engine](const QString &text, const std::function<void(platform::RegexSpan)> &visit) {
        engine.visitSpans(text, visit);
    };
}

std::unique_ptr<platform::RegexEngine> engineFor(CodeKind kind,
                                                 const platform::RegexEngineFactory &engines) {
    return engines.create(patternOf(kind).toString(), codeSearchOptions);
}

// A raw code list as its lines are found: each one followed by CR LF,
// written as it is found, with no list of matches kept beside a long text.
// Each code pattern's group spans its whole match, so the match is the code.
class RawCodeList {
public:
    // Search failures pass to the caller: they never read as "no codes".
    void addMatches(const CodeSearch &search, const QString &text) {
        search(text, [&](platform::RegexSpan span) {
            m_matched = true;
            m_lines += QStringView(text).sliced(span.position, span.length) + platform::lineBreak;
        });
    }

    // The lines; no value when there was no match.
    std::optional<QString> take() {
        if (!m_matched)
            return std::nullopt;
        return std::move(m_lines);
    }

private:
    QString m_lines;
    bool m_matched = false;
};

std::optional<QString> extract(const QString &text, const CodeSearch &search) {
    RawCodeList lines;
    lines.addMatches(search, text);
    return lines.take();
}

// Gathers a text handed out in pieces into stretches and calls `search` with
// each, in order. A code is a run of word characters and looks behind it for
// one non-word character at most, so a stretch that ends in a non-word
// character holds its codes whole, and one that begins with the non-word
// character before it finds those after it as the whole text would: each
// stretch after the first begins with the last character of the one before,
// which no code can take. A run of word characters longer than a stretch is
// gathered whole.
template<typename Search> void forEachStretch(const TextPieces &text, Search search) {
    QString stretch;
    QString next;
    // Where the stretch may be cut: after its last non-word unit, or 0.
    qsizetype cut = 0;
    // 1 once the stretch begins with the last unit of the one before.
    qsizetype context = 0;
    text([&](QStringView piece) {
        while (!piece.isEmpty()) {
            const QStringView taken = piece.first(std::min(piece.size(), stretchLength));
            piece = piece.sliced(taken.size());
            if (const qsizetype last = lastNonWordUnit(taken); last >= 0)
                cut = stretch.size() + last + 1;
            stretch += taken;
            if (stretch.size() < stretchLength)
                continue;
            if (cut <= context) {
                // A run of word characters: room for the rest of the piece
                // at once, rather than growing step by step. Qt 6.4 moves
                // the text again when asked for the room it already has.
                if (stretch.capacity() < stretch.size() + piece.size())
                    stretch.reserve(stretch.size() + piece.size());
                continue;
            }
            next.truncate(0);
            next += QStringView(stretch).sliced(cut - 1);
            stretch.truncate(cut);
            search(std::as_const(stretch));
            std::swap(stretch, next);
            cut = 0;
            context = 1;
        }
    });
    search(std::as_const(stretch));
}

// The a-e lines and the t/f lines of the text that `text` hands out, the
// a-e search going first on each stretch.
RawCodeLists extractBoth(const TextPieces &text, const CodeSearch &ae, const CodeSearch &tf) {
    RawCodeList aeLines;
    RawCodeList tfLines;
    forEachStretch(text, [&](const QString &stretch) {
        aeLines.addMatches(ae, stretch);
        tfLines.addMatches(tf, stretch);
    });
    return {aeLines.take(), tfLines.take()};
}

// Whether the line may differ from its case-folded form; lower-case ASCII,
// which code lines are, never does.
bool changesWhenFolded(QStringView line) {
    for (const QChar unit : line)
        if (unit.unicode() >= 0x80 || (unit >= u'A' && unit <= u'Z'))
            return true;
    return false;
}

// The line with its letter case folded code point by code point. A lone
// surrogate is no letter and stays as it is: QString::toCaseFolded turns it
// into U+FFFD once a letter before it changed, which made "A" + U+DC00 a
// repeat of "a" + U+FFFD and not of "a" + U+DC00.
QString caseFolded(QStringView line) {
    QString folded;
    folded.reserve(line.size());
    for (qsizetype at = 0; at < line.size(); ++at) {
        const QChar unit = line[at];
        const bool isPair =
            unit.isHighSurrogate() && at + 1 < line.size() && line[at + 1].isLowSurrogate();
        if (unit.isSurrogate() && !isPair) {
            folded += unit;
            continue;
        }
        const char32_t point = isPair ? QChar::surrogateToUcs4(unit, line[++at]) : unit.unicode();
        folded += QChar::fromUcs4(QChar::toCaseFolded(point));
    }
    return folded;
}

// Calls `visit` with each non-empty piece of `text` between CR LF.
template<typename Visit> void forEachLine(QStringView text, Visit visit) {
    qsizetype start = 0;
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != u'\r' || text[at + 1] != u'\n')
            continue;
        if (at > start)
            visit(text.sliced(start, at - start));
        start = at + 2;
        ++at;
    }
    if (start < text.size())
        visit(text.sliced(start));
}

} // namespace

std::optional<QString> getcodes_ae(const QString &text) {
    return extract(text, scannerOf(CodeKind::Ae));
}

std::optional<QString> getcodes_ae(const QString &text,
                                   const platform::RegexEngineFactory &engines) {
    return extract(text, searchOf(*engineFor(CodeKind::Ae, engines)));
}

std::optional<QString> getcodes_tf(const QString &text) {
    return extract(text, scannerOf(CodeKind::Tf));
}

std::optional<QString> getcodes_tf(const QString &text,
                                   const platform::RegexEngineFactory &engines) {
    return extract(text, searchOf(*engineFor(CodeKind::Tf, engines)));
}

RawCodeLists getcodes_ae_tf(const TextPieces &text) {
    return extractBoth(text, scannerOf(CodeKind::Ae), scannerOf(CodeKind::Tf));
}

RawCodeLists getcodes_ae_tf(const TextPieces &text, const platform::RegexEngineFactory &engines) {
    const std::unique_ptr<platform::RegexEngine> aeEngine = engineFor(CodeKind::Ae, engines);
    // The t/f engine is made once the a-e engine has searched, as getcodes_tf
    // runs after getcodes_ae: an a-e engine that cannot be made, or fails on
    // the first stretch, leaves it unmade.
    std::unique_ptr<platform::RegexEngine> tfEngine;
    const CodeSearch tfSearch = [&](const QString &stretch,
                                    const std::function<void(platform::RegexSpan)> &visit) {
        if (!tfEngine)
            tfEngine = engineFor(CodeKind::Tf, engines);
        tfEngine->visitSpans(stretch, visit);
    };
    return extractBoth(text, searchOf(*aeEngine), tfSearch);
}

QString RawCodeLists::takeJoined() {
    QString joined = std::exchange(ae, std::nullopt).value_or(QString());
    if (const std::optional<QString> tfLines = std::exchange(tf, std::nullopt))
        joined += *tfLines;
    return joined;
}

QString uniqcodes(const QString &text) {
    // Whole lines only, first occurrences in place; empty lines are never kept.
    // Keys are views: of the line itself when folding would not change it, else
    // of its folded copy. Each line waits in `pending` while its slot in the
    // set is fetched, and the lines are settled in their order.
    // Sized for lines of code length; it grows when they are shorter.
    LineSet seen(std::size_t(text.size() / 12));
    QStringList foldedLines;
    QString list;
    list.reserve(text.size());
    bool hasIsrefashLine = false;
    struct Pending {
        QStringView line;
        LineSet::Key key;
    };
    constexpr std::size_t lookAhead = 16;
    std::array<Pending, lookAhead> pending;
    std::size_t settled = 0;
    std::size_t taken = 0;
    const auto settle = [&] {
        const Pending &next = pending[settled++ % lookAhead];
        if (!seen.insert(next.key))
            return;
        if (!list.isEmpty()) {
            list += platform::lineBreak;
            hasIsrefashLine =
                hasIsrefashLine || (next.line.front() == u'i' && next.line.startsWith(isrefash));
        }
        list += next.line;
    };
    forEachLine(text, [&](QStringView line) {
        QStringView folded = line;
        if (changesWhenFolded(line)) {
            foldedLines.append(caseFolded(line));
            folded = foldedLines.last();
        }
        if (taken - settled == lookAhead)
            settle();
        Pending &next = pending[taken++ % lookAhead];
        next = {line, LineSet::keyOf(folded)};
        seen.prefetch(next.key);
    });
    while (settled < taken)
        settle();
    // A line that begins with these letters joins the line before it.
    if (hasIsrefashLine)
        list.replace(platform::lineBreak + isrefash, QString());
    return list;
}

} // namespace filtering::findcodes
