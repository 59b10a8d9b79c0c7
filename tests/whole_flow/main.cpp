#include "main_window/app_setup.h"
#include "test_main.h"
#include "tst_running_add.h"
#include "tst_whole_flow.h"

#include <QApplication>

int main(int argc, char **argv) {
    // The window is tested without a display unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    main_window::startUp(app);
    return runTests<TestWholeFlow, TestRunningAdd>(argc, argv);
}
