#include "test_main.h"
#include "tst_bad_paste.h"
#include "tst_hostile_add.h"
#include "tst_hostile_servers.h"
#include "tst_hostile_window.h"
#include "tst_nothing_lost.h"
#include "tst_page_charsets.h"

#include <QApplication>

#if defined(__SANITIZE_ADDRESS__)
// Freed buffers that the address sanitizer holds back would count towards
// the peak memory that the oversized-body cases measure.
extern "C" const char *__asan_default_options() {
    return "quarantine_size_mb=16";
}
#endif

int main(int argc, char **argv) {
    // The window is tested without a display unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runTests<TestBadPaste, TestNothingLost, TestPageCharsets, TestHostileServers,
                    TestHostileAdd, TestHostileWindow>(argc, argv);
}
