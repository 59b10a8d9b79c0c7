// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filtering/filter_command.h"

#include "filtering/findcodes.h"
#include "platform/command_step.h"
#include "platform/line_break.h"
#include "platform/main_view.h"

#include <exception>
#include <functional>
#include <optional>

namespace filtering {

using platform::runStep;

namespace {

// The pieces between CR LF: none for empty text, an empty last piece counted.
qsizetype lineCount(const QString &text) {
    return text.isEmpty() ? 0 : text.count(platform::lineBreak) + 1;
}

// Add is enabled unless Text2 reads back as a number of 0 or less.
void enableAddForCount(platform::MainView &view) {
    bool enable = true;
    try {
        bool isNumber = false;
        const qlonglong count = view.countText().toLongLong(&isNumber);
        enable = !isNumber || count > 0;
    } catch (const std::exception &failure) {
        platform::noteCaughtFailure("reading the count back", failure);
    }
    if (enable)
        view.setAddEnabled(true);
}

// Filter with the codes found by `extract`, given Text1 between its spaces.
void filterWith(
    platform::MainView &view,
    const std::function<findcodes::RawCodeLists(const findcodes::TextPieces &)> &extract) {
    runStep([&] { view.setFailureText(QString()); });

    // Text1 is read as it is searched, between the two spaces, a stretch at a
    // time: no copy of a long paste is made. A failed read fails the search,
    // so an unread Text1 is never overwritten.
    runStep([&] {
        const findcodes::TextPieces paddedInput =
            [&](const std::function<void(QStringView)> &visit) {
                visit(u" ");
                view.readInputText(visit);
                visit(u" ");
            };
        view.setInputText(extract(paddedInput).takeJoined());
    });

    runStep([&] { view.setInputText(findcodes::uniqcodes(view.inputText())); });

    std::optional<qsizetype> count;
    runStep([&] { count = lineCount(view.inputText()); });
    runStep([&] { view.setCountText(QString::number(count.value())); });
    runStep([&] { enableAddForCount(view); });
}

} // namespace

void filter(platform::MainView &view) {
    filterWith(view,
               [](const findcodes::TextPieces &text) { return findcodes::getcodes_ae_tf(text); });
}

void filter(platform::MainView &view, const platform::RegexEngineFactory &engines) {
    filterWith(view, [&](const findcodes::TextPieces &text) {
        return findcodes::getcodes_ae_tf(text, engines);
    });
}

} // namespace filtering
