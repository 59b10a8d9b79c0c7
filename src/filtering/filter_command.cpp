#include "filtering/filter_command.h"

#include "filtering/code_scanner.h"
#include "filtering/findcodes.h"
#include "platform/main_view.h"
#include "platform/regex_engine.h"

#include <exception>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace filtering {
namespace {

// Each step is one unit: a failure skips the rest of its step, never the
// steps after it.
template<typename Step> void runStep(Step &&step) {
    try {
        step();
    } catch (const std::exception &) {
    }
}

// The pieces between CR LF: none for empty text, an empty last piece counted.
qsizetype lineCount(const QString &text) {
    return text.isEmpty() ? 0 : text.count(u"\r\n"_s) + 1;
}

// Add is enabled unless Text2 reads back as a number of 0 or less.
void enableAddForCount(platform::MainView &view) {
    bool enable = true;
    try {
        bool isNumber = false;
        const qlonglong count = view.countText().toLongLong(&isNumber);
        enable = !isNumber || count > 0;
    } catch (const std::exception &) {
    }
    if (enable)
        view.setAddEnabled(true);
}

} // namespace

void filter(platform::MainView &view) {
    filter(view, codeScanningEngines());
}

void filter(platform::MainView &view, const platform::RegexEngineFactory &engines) {
    runStep([&] { view.setFailureText(QString()); });

    // Values that a failed step leaves unset make the steps that need them fail
    // too, so an unread Text1 is never overwritten.
    std::optional<QString> padded;
    runStep([&] { padded = view.inputTextBetween(u' ', u' '); });

    runStep([&] {
        std::optional<QString> aeCodes = findcodes::getcodes_ae(padded.value(), engines);
        const std::optional<QString> tfCodes = findcodes::getcodes_tf(padded.value(), engines);
        // The padded text is as long as the paste; the joined text needs its memory.
        padded.reset();
        QString joined = std::move(aeCodes).value_or(QString());
        joined += tfCodes.value_or(QString());
        view.setInputText(joined);
    });

    runStep([&] { view.setInputText(findcodes::uniqcodes(view.inputText())); });

    std::optional<qsizetype> count;
    runStep([&] { count = lineCount(view.inputText()); });
    runStep([&] { view.setCountText(QString::number(count.value())); });
    runStep([&] { enableAddForCount(view); });
}

} // namespace filtering
