/*
 * Runs the four filtering test classes in one process, whose exit code is what runTests returns.
 */
#include "../test_main.h"
#include "tst_code_scanner.h"
#include "tst_extraction.h"
#include "tst_filter_command.h"
#include "tst_uniqcodes.h"

#include <QCoreApplication>

int main(int argc, char **argv) {
    // Made before the tests and outlives them, so they can rely on an application object.
    QCoreApplication app(argc, argv);
    return runTests<TestCodeScanner, TestExtraction, TestUniqcodes, TestFilterCommand>(argc, argv);
}
