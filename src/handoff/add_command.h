// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "lookup/file_name_lookup.h"
#include "lookup/service_settings.h"

#include <QString>

#include <functional>

namespace platform {
class BatchProgress;
class DownloadAgentFactory;
class MainView;
class MessageBox;
} // namespace platform

namespace handoff {

/// Looks one code up; the program's is lookup::getname with the real seams.
using LookUp = std::function<lookup::LookupResult(const QString &code)>;

/// The outside world as Add reaches it.
struct AddSeams {
    platform::MainView &view;
    LookUp lookUp;
    platform::BatchProgress &progress;
    const platform::DownloadAgentFactory &agents;
    platform::MessageBox &messages;
};

/// The Add command: looks up the first Text2 lines of Text1, lists the failures
/// in Text3, hands the link list to the download agent, the progress showing
/// the wait, and then shows in Label2 the result line, which says whether the
/// agent confirmed the list. A stop asked for through the progress during the
/// lookups ends the batch at once and hands nothing over; during the hand-off
/// it stops the wait for the agent's answer. The list and the failures are
/// built from the settings' addresses.
void add(const AddSeams &seams, const lookup::ServiceSettings &settings);

} // namespace handoff
