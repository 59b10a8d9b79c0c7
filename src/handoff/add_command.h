#pragma once

#include "lookup/file_name_lookup.h"

#include <QString>

#include <functional>

namespace platform {
class BatchProgress;
class DownloadAgentFactory;
class MainView;
class MessageBox;
} // namespace platform

namespace handoff {

/// The service addresses that Add builds its list from.
struct AddSettings {
    /// Scheme, host and optional port of the file and folder pages.
    QString pageRoot;
    /// Scheme, host and optional port of the download links.
    QString linkRoot;
    /// The folder whose address opens every link list.
    QString folderCode;
};

/// The addresses the program was built with.
AddSettings serviceSettings();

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
/// in Text3, shows the result line in Label2 and hands the link list to the
/// download agent, the progress showing the wait. A stop asked for through
/// the progress during the lookups ends the batch at once and hands nothing
/// over; during the hand-off it stops the wait for the agent's answer.
void add(const AddSeams &seams, const AddSettings &settings);

} // namespace handoff
