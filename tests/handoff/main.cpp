/*
 * Creates one QCoreApplication, then runs the two test classes under it.
 */
#include "test_main.h"
#include "tst_add_command.h"
#include "tst_agent_texts.h"

#include <QCoreApplication>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    return runTests<TestAddCommand, TestAgentTexts>(argc, argv);
}
