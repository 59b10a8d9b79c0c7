#include "filtering/code_scanner.h"

#include "platform/regex_engine.h"

namespace filtering {
namespace {

// Word characters are ASCII only, so every code unit from 0x80 on, a surrogate
// of a pair or a lone one alike, is a non-word character.
bool isWordUnit(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'0' && unit <= u'9') || unit == u'_';
}

bool isLowerOrDigit(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9');
}

bool isDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

bool isLowerHex(char16_t unit) {
    return isDigit(unit) || (unit >= u'a' && unit <= u'f');
}

// How many units from `from` on satisfy `accepts`, at most `limit`.
template<typename Accepts>
qsizetype runLength(QStringView text, qsizetype from, qsizetype limit, Accepts accepts) {
    qsizetype length = 0;
    while (length < limit && from + length < text.size() && accepts(text[from + length].unicode()))
        ++length;
    return length;
}

// An a-e code: the unit it can start with, and its length at `at` (0 for none).
struct AeCode {
    static bool mayStartWith(char16_t unit) { return char16_t(unit - u'a') < 5; }
    static qsizetype lengthAt(QStringView text, qsizetype at) {
        if (at == 0 || isWordUnit(text[at - 1].unicode()))
            return 0;
        const qsizetype rest = runLength(text, at + 1, 7, isLowerOrDigit);
        return rest >= 6 ? 1 + rest : 0;
    }
};

// A t/f code: the unit it can start with, and its length at `at` (0 for none).
struct TfCode {
    static bool mayStartWith(char16_t unit) { return unit == u't' || unit == u'f'; }
    static qsizetype lengthAt(QStringView text, qsizetype at) {
        if (at + 1 >= text.size() || !isDigit(text[at + 1].unicode()))
            return 0;
        const qsizetype rest = runLength(text, at + 2, 8, isLowerHex);
        return rest >= 7 ? 2 + rest : 0;
    }
};

// `Code` is a template argument so that the scan loop inlines its tests.
template<typename Code> class CodeScanner final : public platform::RegexEngine {
public:
    explicit CodeScanner(bool global)
        : m_global(global) {}

    QList<platform::RegexMatch> execute(const QString &text) const override {
        QList<platform::RegexMatch> matches;
        scan(text, [&](qsizetype at, qsizetype length) {
            // The group is the whole match; both share one copy of the text.
            const QString code = text.mid(at, length);
            matches.append({at, code, QStringList{code}});
        });
        return matches;
    }

    QList<platform::RegexSpan> matchSpans(const QString &text) const override {
        QList<platform::RegexSpan> spans;
        scan(text, [&](qsizetype at, qsizetype length) { spans.append({at, length}); });
        return spans;
    }

    void visitSpans(const QString &text,
                    const std::function<void(platform::RegexSpan)> &visit) const override {
        scan(text, [&](qsizetype at, qsizetype length) { visit({at, length}); });
    }

private:
    // Left to right, each search going on where the last match ended.
    template<typename Visit> void scan(QStringView text, Visit visit) const {
        const char16_t *units = text.utf16();
        const qsizetype size = text.size();
        qsizetype at = 0;
        while (at < size) {
            const qsizetype length = Code::mayStartWith(units[at]) ? Code::lengthAt(text, at) : 0;
            if (length == 0) {
                ++at;
                continue;
            }
            visit(at, length);
            if (!m_global)
                break;
            at += length;
        }
    }

    bool m_global = false;
};

class CodeScanningEngines final : public platform::RegexEngineFactory {
public:
    std::unique_ptr<platform::RegexEngine> create(const QString &pattern,
                                                  platform::RegexOptions options) const override {
        if (!options.ignoreCase && pattern == kAeCodePattern)
            return std::make_unique<CodeScanner<AeCode>>(options.global);
        if (!options.ignoreCase && pattern == kTfCodePattern)
            return std::make_unique<CodeScanner<TfCode>>(options.global);
        return platform::defaultRegexEngines().create(pattern, options);
    }
};

} // namespace

const platform::RegexEngineFactory &codeScanningEngines() {
    static const CodeScanningEngines engines;
    return engines;
}

} // namespace filtering
