#include "handoff/add_command.h"
#include "lookup/file_name_lookup.h"
#include "main_window/app_setup.h"
#include "main_window/form1.h"
#include "main_window/form1_wiring.h"
#include "platform/dbus/qt_dbus_download_agent.h"
#include "platform/network/qt_http_client.h"
#include "platform/widgets/qt_batch_progress.h"
#include "platform/widgets/qt_clipboard.h"
#include "platform/widgets/qt_message_box.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    main_window::installQtChinese(app);
    QApplication::setWindowIcon(main_window::windowIcon());
    // The desktop entry's name: task bars match the window to its launcher by it.
    QApplication::setDesktopFileName(QStringLiteral("org.pindrel.pindrel"));

    Form1 form;
    platform::QtClipboard clipboard;
    platform::QtMessageBox messages(&form);
    platform::QtHttpClient http;
    // "取消" ends the page request in flight; the lookup then reports the stop.
    platform::QtBatchProgress progress(&form, [&http] { http.abort(); });
    const platform::QtDBusDownloadAgentFactory agents(platform::defaultAgentTimeout);
    Form1Wiring wiring(
        form, {clipboard, messages, http, progress, agents, lookup::configuredServiceSettings()});

    form.show();
    return QApplication::exec();
}
