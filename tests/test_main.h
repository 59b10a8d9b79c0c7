#pragma once

// For a test executable that holds several Qt Test classes: runs each in turn
// and returns non-zero when any of them failed. Its main makes the application
// object the tests need, then returns runTests<A, B, ...>(argc, argv).

#include <QTest>

template<typename Test> int runTest(int argc, char **argv) {
    Test test;
    return QTest::qExec(&test, argc, argv);
}

template<typename... Tests> int runTests(int argc, char **argv) {
    int failed = 0;
    ((failed += runTest<Tests>(argc, argv)), ...);
    return failed;
}
