// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The three code-list procedures together, as Filter runs them: every line is
// a code that occurs in the text, none twice ignoring case, and the hand-made
// scanner finds what the regular expressions find.
#include "filtering/code_scanner.h"
#include "filtering/findcodes.h"
#include "fuzz_text.h"
#include "platform/regex_engine.h"
#include "reference_regex.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

void checkShapes(const std::optional<QString> &raw, const QRegularExpression &shape,
                 const QString &text) {
    if (!raw)
        return;
    if (raw->isEmpty() || !raw->endsWith(u"\r\n"_s))
        fuzzFailure("a raw code list must end in CR LF");
    const QStringList lines = raw->chopped(2).split(u"\r\n"_s);
    for (const QString &line : lines) {
        if (!shape.match(line).hasMatch())
            fuzzFailure("a line without a code's shape");
        if (!text.contains(line))
            fuzzFailure("a line that is not in the text");
    }
}

// The regular expression of a kind's pattern, made once: compiling the
// pattern for every input would take most of the run.
const reference::RegexEngine &expressionOf(filtering::CodeKind kind) {
    static const auto expressions = [] {
        std::map<filtering::CodeKind, std::unique_ptr<reference::RegexEngine>> made;
        for (const filtering::CodeKind each : filtering::codeKinds)
            made[each] = std::make_unique<reference::RegexEngine>(
                filtering::patternOf(each).toString(),
                platform::RegexOptions{.ignoreCase = false, .global = true});
        return made;
    }();
    return *expressions.at(kind);
}

void checkSameMatches(const QString &text, filtering::CodeKind kind) {
    QList<platform::RegexSpan> expected;
    try {
        expected = expressionOf(kind).matchSpans(text);
    } catch (const platform::RegexError &) {
        return; // the engine gave up; only where both can run do they agree
    }
    QList<platform::RegexSpan> scanned;
    filtering::scanCodes(kind, text, [&](platform::RegexSpan span) { scanned.append(span); });
    if (scanned != expected)
        fuzzFailure("the scanner and the regular expression disagree");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const QRegularExpression aeShape(u"^[a-e][a-z0-9]{6,7}$"_s);
    static const QRegularExpression tfShape(u"^[tf][0-9][a-f0-9]{7,8}$"_s);
    const QString text = u' ' + fuzzText(data, size) + u' ';

    const std::optional<QString> ae = filtering::findcodes::getcodes_ae(text);
    const std::optional<QString> tf = filtering::findcodes::getcodes_tf(text);
    checkShapes(ae, aeShape, text);
    checkShapes(tf, tfShape, text);

    const QString list =
        filtering::findcodes::uniqcodes(ae.value_or(QString()) + tf.value_or(QString()));
    QSet<QString> seen;
    for (const QString &line : list.split(u"\r\n"_s, Qt::SkipEmptyParts)) {
        const QString folded = line.toCaseFolded();
        if (seen.contains(folded))
            fuzzFailure("two lines equal ignoring case");
        seen.insert(folded);
    }
    if (list.contains(u"\r\n\r\n"_s) || list.startsWith(u"\r\n"_s) || list.endsWith(u"\r\n"_s))
        fuzzFailure("an empty line in the code list");

    // Any text at all, not only raw code lists, goes through uniqcodes.
    const QString anyList = filtering::findcodes::uniqcodes(text);
    if (anyList.size() > text.size())
        fuzzFailure("uniqcodes made the text longer");

    for (const filtering::CodeKind kind : filtering::codeKinds)
        checkSameMatches(text, kind);
    return 0;
}
