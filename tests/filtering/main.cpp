#include "tst_code_scanner.h"
#include "tst_extraction.h"
#include "tst_filter_command.h"
#include "tst_uniqcodes.h"

#include <QCoreApplication>
#include <QTest>

namespace {

template<typename Test> int runTest(int argc, char **argv) {
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace

// Runs each test class in turn; non-zero when any of them failed.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    return runTest<TestCodeScanner>(argc, argv) + runTest<TestExtraction>(argc, argv) +
           runTest<TestUniqcodes>(argc, argv) + runTest<TestFilterCommand>(argc, argv);
}
