// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_app_setup.h"

#include "main_window/app_setup.h"
#include "window_test_main.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks what start-up gives the program: an icon in each size, Chinese texts for Qt's own buttons
// and the desktop entry's name. The order of the tests matters, because a translation stays
// installed for those that follow. So startUp is tried first, while the Chinese button text can
// only come from it.
void TestAppSetup::windowIconHasEverySize() {
    const QIcon icon = main_window::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 32, 48, 64}) {
        const QSize size(side, side);
        QVERIFY2(sizes.contains(size), qPrintable(QString::number(side)));
        // Each size is an image of its own, not a scaled copy of another.
        QCOMPARE(icon.pixmap(size).size(), size);
        QVERIFY(!icon.pixmap(size).toImage().isNull());
    }
}

void TestAppSetup::startUpGivesTheProgramItsLook() {
    main_window::startUp(*qGuiApp);
    // Made after startUp, since a standard button takes its caption from the translation installed
    // at that moment; the box is never shown.
    QMessageBox box(QMessageBox::Information, u"提示"_s, u"x"_s, QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), u"确定"_s);
    QVERIFY(QGuiApplication::windowIcon().availableSizes().contains(QSize(64, 64)));
    QCOMPARE(QGuiApplication::desktopFileName(), u"org.pindrel.pindrel"_s);
}

void TestAppSetup::chineseTranslationNamesTheOkButton() {
    QVERIFY(main_window::installQtChinese(*QCoreApplication::instance()));
    QMessageBox box(QMessageBox::Information, u"提示"_s, u"x"_s, QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), u"确定"_s);
}

PINDREL_WINDOW_TEST_MAIN(TestAppSetup)
