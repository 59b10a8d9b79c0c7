// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/selection_text.h"

#include <QTest>

using namespace Qt::StringLiterals;
using platform::SelectionAnswer;

namespace {

/// An owner that offers `offered`, gives `data` for `given`, refuses every
/// other target and never answers for those in `unanswered`.
class FakeOwner final : public platform::SelectionOwner {
public:
    SelectionAnswer targetsAnswer = SelectionAnswer::Given;
    QByteArrayList offered, unanswered;
    QByteArray given, data;
    QByteArrayList asked;

    SelectionAnswer targets(QList<QByteArray> &names) override {
        names = offered;
        return targetsAnswer;
    }
    SelectionAnswer convert(const QByteArray &target, QByteArray &out) override {
        asked.append(target);
        if (unanswered.contains(target))
            return SelectionAnswer::NoAnswer;
        if (target != given)
            return SelectionAnswer::Refused;
        out = data;
        return SelectionAnswer::Given;
    }
};

} // namespace

class TestSelectionText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsOnlyRealText_data();
    void readsOnlyRealText();
};

void TestSelectionText::readsOnlyRealText_data() {
    QTest::addColumn<int>("targetsAnswer");
    QTest::addColumn<QByteArrayList>("offered");
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArrayList>("unanswered");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArrayList>("asked");

    const int given = int(SelectionAnswer::Given);
    const QByteArray chinese = u"分享 abcdefgh，谢谢\n𠮷"_s.toUtf8();
    const QByteArrayList all{"UTF8_STRING", "text/plain;charset=utf-8", "STRING", "text/plain"};
    QTest::newRow("UTF8_STRING before the others")
        << given << QByteArrayList{"TARGETS", "STRING", "text/plain", "UTF8_STRING"}
        << QByteArray("UTF8_STRING") << chinese << QByteArrayList{} << true
        << u"分享 abcdefgh，谢谢\n𠮷"_s << QByteArrayList{"UTF8_STRING"};
    QTest::newRow("UTF-8 text/plain before STRING")
        << given << QByteArrayList{"STRING", "text/plain;charset=utf-8"}
        << QByteArray("text/plain;charset=utf-8") << chinese << QByteArrayList{} << true
        << u"分享 abcdefgh，谢谢\n𠮷"_s << QByteArrayList{"text/plain;charset=utf-8"};
    QTest::newRow("STRING is Latin-1")
        << given << QByteArrayList{"STRING"} << QByteArray("STRING") << QByteArray("caf\xe9")
        << QByteArrayList{} << true << u"café"_s << QByteArrayList{"STRING"};
    QTest::newRow("plain text/plain is UTF-8")
        << given << QByteArrayList{"text/plain"} << QByteArray("text/plain") << chinese
        << QByteArrayList{} << true << u"分享 abcdefgh，谢谢\n𠮷"_s << QByteArrayList{"text/plain"};
    QTest::newRow("broken UTF-8 keeps the rest")
        << given << QByteArrayList{"UTF8_STRING"} << QByteArray("UTF8_STRING")
        << QByteArray("ab\xff") + u"中"_s.toUtf8() << QByteArrayList{} << true << u"ab\uFFFD中"_s
        << QByteArrayList{"UTF8_STRING"};
    QTest::newRow("a refused target gives way to the next")
        << given << QByteArrayList{"UTF8_STRING", "STRING"} << QByteArray("STRING")
        << QByteArray("abcdefgh") << QByteArrayList{} << true << u"abcdefgh"_s
        << QByteArrayList{"UTF8_STRING", "STRING"};
    QTest::newRow("every text target refused")
        << given << QByteArrayList{"UTF8_STRING", "STRING"} << QByteArray() << QByteArray()
        << QByteArrayList{} << true << QString() << QByteArrayList{"UTF8_STRING", "STRING"};
    QTest::newRow("files only") << given
                                << QByteArrayList{"TARGETS", "text/uri-list",
                                                  "x-special/gnome-copied-files"}
                                << QByteArray("text/uri-list")
                                << QByteArray("file:///tmp/a.txt\r\n") << QByteArrayList{} << true
                                << QString() << QByteArrayList{};
    QTest::newRow("picture only") << given << QByteArrayList{"TARGETS", "image/png", "image/bmp"}
                                  << QByteArray("image/png") << QByteArray("\x89PNG")
                                  << QByteArrayList{} << true << QString() << QByteArrayList{};
    QTest::newRow("no owner") << int(SelectionAnswer::NoOwner) << QByteArrayList{} << QByteArray()
                              << QByteArray() << QByteArrayList{} << true << QString()
                              << QByteArrayList{};
    QTest::newRow("an owner without a target list")
        << int(SelectionAnswer::Refused) << QByteArrayList{} << QByteArray("STRING")
        << QByteArray("abcdefgh") << QByteArrayList{} << true << u"abcdefgh"_s
        << QByteArrayList{"UTF8_STRING", "text/plain;charset=utf-8", "STRING"};
    QTest::newRow("no answer to the target list")
        << int(SelectionAnswer::NoAnswer) << QByteArrayList{} << QByteArray() << QByteArray()
        << QByteArrayList{} << false << QString() << QByteArrayList{};
    QTest::newRow("no answer to the text")
        << given << all << QByteArray("UTF8_STRING") << chinese << QByteArrayList{"UTF8_STRING"}
        << false << QString() << QByteArrayList{"UTF8_STRING"};
}

void TestSelectionText::readsOnlyRealText() {
    FakeOwner owner;
    QFETCH(int, targetsAnswer);
    QFETCH(QByteArrayList, offered);
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, data);
    QFETCH(QByteArrayList, unanswered);
    QFETCH(bool, readable);
    QFETCH(QString, text);
    QFETCH(QByteArrayList, asked);
    owner.targetsAnswer = SelectionAnswer(targetsAnswer);
    owner.offered = offered;
    owner.given = given;
    owner.data = data;
    owner.unanswered = unanswered;

    const std::optional<QString> read = platform::readSelectionText(owner);
    QCOMPARE(read.has_value(), readable);
    if (read)
        QCOMPARE(*read, text);
    QCOMPARE(owner.asked, asked);
}

QTEST_GUILESS_MAIN(TestSelectionText)
#include "tst_selection_text.moc"
