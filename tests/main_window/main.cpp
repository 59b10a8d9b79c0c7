#include "tst_app_setup.h"
#include "tst_form1.h"
#include "tst_form1_view.h"
#include "tst_input_guard.h"
#include "tst_long_line_layout.h"
#include "tst_window_commands.h"

#include <QApplication>
#include <QTest>

namespace {

template<typename Test> int runTest(int argc, char **argv) {
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace

int main(int argc, char **argv) {
    // The window is tested without a display unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int failed = 0;
    failed += runTest<TestForm1>(argc, argv);
    failed += runTest<TestForm1View>(argc, argv);
    failed += runTest<TestWindowCommands>(argc, argv);
    failed += runTest<TestInputGuard>(argc, argv);
    failed += runTest<TestLongLineLayout>(argc, argv);
    // Last: it leaves Qt's Chinese texts installed.
    failed += runTest<TestAppSetup>(argc, argv);
    return failed;
}
