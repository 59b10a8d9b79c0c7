#include "filtering/findcodes.h"

#include "platform/regex_engine.h"

#include <QSet>
#include <QStringTokenizer>

using namespace Qt::StringLiterals;

namespace findcodes {
namespace {

// An a-e code needs a non-word character before it. Looking behind for it
// instead of matching it lets the engine skip straight to the letters a to e,
// and leaves that character free: no match ever takes the character after its
// code, so codes separated by a single space are all found.
const QString kAePattern = u"(?<=\\W)([a-e][a-z0-9]{6,7})"_s;

// The group is what is kept, so the t/f pattern needs no leading part.
const QString kTfPattern = u"([tf][0-9][a-f0-9]{7,8})"_s;

const QString kLineBreak = u"\r\n"_s;

// One line per captured code, each followed by CR LF; no value for no match.
// Engine failures pass to the caller: they never read as "no codes".
std::optional<QString> extract(const QString &text, const QString &pattern,
                               const platform::RegexEngineFactory &engines) {
    const std::unique_ptr<platform::RegexEngine> engine =
        engines.create(pattern, platform::RegexOptions{.ignoreCase = false, .global = true});
    const QList<platform::RegexMatch> matches = engine->execute(text);
    if (matches.isEmpty())
        return std::nullopt;
    QString lines;
    lines.reserve(matches.size() * 12);
    for (const platform::RegexMatch &match : matches)
        lines += match.subMatches.value(0) + kLineBreak;
    return lines;
}

} // namespace

std::optional<QString> getcodes_ae(const QString &text) {
    return getcodes_ae(text, platform::defaultRegexEngines());
}

std::optional<QString> getcodes_ae(const QString &text,
                                   const platform::RegexEngineFactory &engines) {
    return extract(text, kAePattern, engines);
}

std::optional<QString> getcodes_tf(const QString &text) {
    return getcodes_tf(text, platform::defaultRegexEngines());
}

std::optional<QString> getcodes_tf(const QString &text,
                                   const platform::RegexEngineFactory &engines) {
    return extract(text, kTfPattern, engines);
}

QString uniqcodes(const QString &text) {
    // Whole lines only, first occurrences in place; empty lines are never kept.
    QStringList kept;
    QSet<QString> seen;
    for (const QStringView line : QStringTokenizer(text, kLineBreak, Qt::SkipEmptyParts)) {
        const QString copy = line.toString();
        // Letter case is ignored: the folded form is the key.
        const qsizetype known = seen.size();
        seen.insert(copy.toCaseFolded());
        if (seen.size() != known)
            kept.append(copy);
    }
    QString list = kept.join(kLineBreak);
    // A line that begins with these letters joins the line before it.
    list.replace(kLineBreak + u"isrefash"_s, QString());
    return list;
}

} // namespace findcodes
