// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "handoff/add_command.h"

#include "handoff/downlinks.h"
#include "handoff/texts.h"
#include "platform/batch_progress.h"
#include "platform/download_agent.h"
#include "platform/line_break.h"
#include "platform/main_view.h"
#include "platform/message_box.h"

#include <QStringList>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace handoff {
namespace {

/// Text1's lines: split at every CR LF, empty pieces kept; no lines at all for
/// an empty text.
QStringList splitLines(const QString &text) {
    if (text.isEmpty())
        return {};
    return text.split(platform::lineBreak, Qt::KeepEmptyParts);
}

/// Text2 as a number of lookups. Only Filter writes it, always as digits; any
/// other text runs no lookup.
qint64 readCount(const QString &countText) {
    bool ok = false;
    const qint64 count = countText.toLongLong(&ok);
    return ok ? std::max<qint64>(count, 0) : 0;
}

QString entry(const lookup::ServiceSettings &settings, const QString &line, QString name) {
    // A bar in a name would start a further entry of the list, and a NUL
    // would end the list where D-Bus hands it over as a C string.
    name.remove(u'|');
    name.remove(QChar::Null);
    return u'|' + lookup::fileAddress(settings.linkRoot, line) + u';' + name;
}

QString failureLine(const lookup::ServiceSettings &settings, const QString &line,
                    const QString &reason) {
    return reason + u'：' + lookup::fileAddress(settings.pageRoot, line) + platform::lineBreak;
}

// Hands the list over with the progress showing the wait, which the user
// may stop.
platform::AgentOutcome handOver(const AddSeams &seams, const QString &links, bool *stoppedWaiting) {
    const auto agent = seams.agents.create();
    seams.progress.handingOver([&] {
        *stoppedWaiting = true;
        agent->abandon();
    });
    const platform::AgentOutcome outcome = agent->downAllLink2(links);
    seams.progress.end();
    return outcome;
}

// The result line says what became of the list: confirmed by the agent,
// surely not with it, or perhaps with it unconfirmed.
QString handOffLine(const platform::AgentOutcome &outcome, qint64 added, qint64 failures) {
    if (outcome.isDelivered())
        return texts::resultLine(added, failures);
    if (outcome.mayHaveArrived())
        return texts::unconfirmedLine(added, failures);
    return texts::notAddedLine(added, failures);
}

// The box of a failed hand-off, or of a wait the user stopped; a call
// abandoned as the program quits tells nothing.
std::optional<QString> handOffBox(const platform::AgentOutcome &outcome, bool stoppedWaiting) {
    if (outcome.isFailed())
        return texts::agentFailureMessage(outcome.failure);
    if (stoppedWaiting && outcome.status == platform::AgentOutcome::Status::Abandoned)
        return (outcome.listSent ? texts::stoppedWaiting : texts::stoppedBeforeSending).toString();
    return std::nullopt;
}

} // namespace

void add(const AddSeams &seams, const lookup::ServiceSettings &settings) {
    const QStringList lines = splitLines(seams.view.inputText());
    QString links = settings.pageRoot + u"/folder/"_s + settings.folderCode;
    downlinks = links;
    seams.view.setFailureText({});
    const qint64 count = readCount(seams.view.countText());

    // An index past the last line (Text1 edited after Filter) has no code to
    // look up; it counts as failed so the added number never exceeds the entries.
    const qint64 lookups = std::min<qint64>(count, lines.size());
    qint64 failures = count - lookups;
    qint64 done = 0;
    bool stopped = false;

    seams.progress.begin(count);
    for (qint64 index = 0; index < lookups; ++index) {
        const QString &line = lines.at(index);
        seams.progress.lookingUp(index + 1, line);
        const lookup::LookupResult result = seams.lookUp(line);
        if (result.kind == lookup::LookupResult::Kind::Cancelled) {
            stopped = true;
            break;
        }
        ++done;
        if (result.kind == lookup::LookupResult::Kind::Failure) {
            seams.view.appendFailureText(failureLine(settings, line, result.text));
            ++failures;
        } else {
            links += entry(settings, line, result.text);
        }
        if (seams.progress.stopRequested()) {
            stopped = true;
            break;
        }
    }
    downlinks = links;

    if (stopped) {
        seams.progress.end();
        seams.view.setResultCaption(texts::stoppedLine(done, count));
        return;
    }
    bool stoppedWaiting = false;
    const platform::AgentOutcome outcome = handOver(seams, links, &stoppedWaiting);
    seams.view.setResultCaption(handOffLine(outcome, count - failures, failures));
    if (const std::optional<QString> box = handOffBox(outcome, stoppedWaiting))
        seams.messages.information(texts::boxTitle.toString(), *box);
}

} // namespace handoff
