// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QTest>

/// QTEST_MAIN for a class that shows windows: the offscreen platform serves
/// unless QT_QPA_PLATFORM asks for another, so a class runs by hand as CTest
/// runs it, without a display.
#define PINDREL_WINDOW_TEST_MAIN(TestObject)                                                       \
    int main(int argc, char **argv) {                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
