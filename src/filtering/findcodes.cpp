#include "filtering/findcodes.h"

#include "filtering/code_scanner.h"
#include "filtering/line_set.h"
#include "platform/regex_engine.h"

#include <array>

using namespace Qt::StringLiterals;

namespace findcodes {
namespace {

const QString kLineBreak = u"\r\n"_s;
const QString kIsrefash = u"isrefash"_s;

// One line per captured code, each followed by CR LF; no value for no match.
// Each code pattern's group spans its whole match, so the match is the code.
// The lines are written as the engine finds them, with no list of matches
// kept beside a long text. Engine failures pass to the caller: they never
// read as "no codes".
std::optional<QString> extract(const QString &text, const QString &pattern,
                               const platform::RegexEngineFactory &engines) {
    const std::unique_ptr<platform::RegexEngine> engine =
        engines.create(pattern, platform::RegexOptions{.ignoreCase = false, .global = true});
    QString lines;
    bool matched = false;
    engine->visitSpans(text, [&](platform::RegexSpan span) {
        matched = true;
        lines += QStringView(text).sliced(span.position, span.length) + kLineBreak;
    });
    if (!matched)
        return std::nullopt;
    return lines;
}

// Whether the line may differ from its case-folded form; lower-case ASCII,
// which code lines are, never does.
bool changesWhenFolded(QStringView line) {
    for (const QChar unit : line)
        if (unit.unicode() >= 0x80 || (unit >= u'A' && unit <= u'Z'))
            return true;
    return false;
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
    return getcodes_ae(text, filtering::codeScanningEngines());
}

std::optional<QString> getcodes_ae(const QString &text,
                                   const platform::RegexEngineFactory &engines) {
    return extract(text, filtering::kAeCodePattern.toString(), engines);
}

std::optional<QString> getcodes_tf(const QString &text) {
    return getcodes_tf(text, filtering::codeScanningEngines());
}

std::optional<QString> getcodes_tf(const QString &text,
                                   const platform::RegexEngineFactory &engines) {
    return extract(text, filtering::kTfCodePattern.toString(), engines);
}

QString uniqcodes(const QString &text) {
    // Whole lines only, first occurrences in place; empty lines are never kept.
    // Keys are views: of the line itself when folding would not change it, else
    // of its folded copy. Each line waits in `pending` while its slot in the
    // set is fetched, and the lines are settled in their order.
    // Sized for lines of code length; it grows when they are shorter.
    filtering::LineSet seen(std::size_t(text.size() / 12));
    QStringList foldedLines;
    QString list;
    list.reserve(text.size());
    bool hasIsrefashLine = false;
    struct Pending {
        QStringView line;
        filtering::LineSet::Key key;
    };
    constexpr std::size_t kAhead = 16;
    std::array<Pending, kAhead> pending;
    std::size_t settled = 0;
    std::size_t taken = 0;
    const auto settle = [&] {
        const Pending &next = pending[settled++ % kAhead];
        if (!seen.insert(next.key))
            return;
        if (!list.isEmpty()) {
            list += kLineBreak;
            hasIsrefashLine =
                hasIsrefashLine || (next.line.front() == u'i' && next.line.startsWith(kIsrefash));
        }
        list += next.line;
    };
    forEachLine(text, [&](QStringView line) {
        QStringView folded = line;
        if (changesWhenFolded(line)) {
            foldedLines.append(line.toString().toCaseFolded());
            folded = foldedLines.last();
        }
        if (taken - settled == kAhead)
            settle();
        Pending &next = pending[taken++ % kAhead];
        next = {line, filtering::LineSet::keyOf(folded)};
        seen.prefetch(next.key);
    });
    while (settled < taken)
        settle();
    // A line that begins with these letters joins the line before it.
    if (hasIsrefashLine)
        list.replace(kLineBreak + kIsrefash, QString());
    return list;
}

} // namespace findcodes
