// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_nothing_lost.h"

#include "fakes/fake_main_view.h"
#include "filtering/filter_command.h"
#include "reference_codes.h"
#include "window_test_main.h"

#include <QRandomGenerator>
#include <QTest>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Runs Filter on a long series of generated pastes and compares the code list it leaves in a fake
// window with the one from a plain reference. One seeded generator makes the series, so each paste
// depends on the draws made for those before it. Each result is then filtered again, and neither
// the list nor the count may change.
constexpr int pasteCount = 10000;
constexpr quint32 seed = 20261222;

// Builds one paste from pieces a user pastes: prose in both languages,
// addresses, codes of both kinds (some near misses), repeats, capitals and
// separators of every kind.
class PasteMaker {
public:
    explicit PasteMaker(quint32 seed)
        : m_random(seed) {}

    QString paste() {
        // Repeats come from the current paste alone, so codes of the one before must go first.
        m_earlier.clear();
        QString text;
        // 0 to 39 pieces; 0 gives the empty paste.
        const int pieces = int(m_random.bounded(40));
        for (int i = 0; i < pieces; ++i)
            text += piece() + separator();
        return text;
    }

private:
    QString piece() {
        switch (m_random.bounded(9)) {
        case 0:
            return pick(prose);
        case 1:
            return pick(addresses) + code();
        case 2:
            // The first piece has nothing to repeat, and pick() needs a list that is not empty.
            return m_earlier.isEmpty() ? code() : pick(m_earlier);
        case 3:
            return code().toUpper();
        case 4:
            return nearMiss();
        // Draws 5 to 8 land here, so four pieces in nine are plain codes.
        default:
            return code();
        }
    }

    QString code() {
        const bool ae = m_random.bounded(2) == 0;
        QString text;
        if (ae) {
            text += QChar(u'a' + m_random.bounded(5));
            // With the first letter this makes 7 to 9 characters.
            text += drawn(u"abcdefghijklmnopqrstuvwxyz0123456789", 6 + int(m_random.bounded(3)));
        } else {
            text += QChar(m_random.bounded(2) ? u't' : u'f');
            text += QChar(u'0' + m_random.bounded(10));
            // With the two leading characters this makes 9 to 11.
            text += drawn(u"0123456789abcdef", 7 + int(m_random.bounded(3)));
        }
        // Noted before the caller changes it, so a later repeat can bring the lower-case or intact
        // form of a code that went in as capitals or as a near miss.
        m_earlier.append(text);
        return text;
    }

    // Almost codes: too short, a capital inside, a non-hex letter, glued on.
    QString nearMiss() {
        QString text = code();
        switch (m_random.bounded(4)) {
        case 0:
            // 7 to 9 characters shrink to 4 to 6, and 9 to 11 to 6 to 8.
            return text.first(text.size() - 3);
        case 1:
            text[int(m_random.bounded(text.size()))] = u'Q';
            return text;
        case 2:
            // In a code drawn from the whole alphabet the g is an ordinary letter, and the result
            // is just one character longer.
            return text.first(3) + u'g' + text.sliced(3);
        default:
            return pick(glue) + text;
        }
    }

    QString separator() {
        // A NUL among the separators, which no literal view can hold.
        return m_random.bounded(30) == 0 ? QString(QChar(0)) : pick(separators);
    }

    QString drawn(QStringView alphabet, int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += alphabet[m_random.bounded(int(alphabet.size()))];
        return text;
    }

    template<typename List> QString pick(const List &list) {
        return QStringView(list[qsizetype(m_random.bounded(quint32(std::size(list))))]).toString();
    }

    static constexpr std::array<QStringView, 6> prose = {u"分享一些学习资料，提取码见下",
                                                         u"Here is the link you asked for",
                                                         u"链接失效请回复",
                                                         u"download from",
                                                         u"百度一下你就知道",
                                                         u"thanks a lot!!"};
    static constexpr std::array<QStringView, 4> addresses = {
        u"http://pan.example.com/file/", u"https://www.example.org/s?code=", u"pan.example.com/",
        u"北京市海淀区中关村大街1号 "};
    static constexpr std::array<QStringView, 5> glue = {u"x", u"_", u"9", u"Z", u"é"};
    // The empty entry joins two pieces with nothing between them.
    static constexpr std::array<QStringView, 26> separators = {
        u" ",      u"  ",     u"\t",     u"\r\n", u"\n", u"\r",     u"，",     u"。",     u"：",
        u":",      u"/",      u"-",      u"|",    u";",  u"\u3000", u"\u00A0", u"\u2028", u"\u2029",
        u"\u200B", u"\u202E", u"\uFEFF", u"\0",   u"(",  u"\"",     u"",       u"中"};

    QRandomGenerator m_random;
    QStringList m_earlier;
};

} // namespace

void TestNothingLost::filterMatchesThePlainReference() {
    PasteMaker maker(seed);
    for (int i = 0; i < pasteCount; ++i) {
        const QString paste = maker.paste();
        const QString expected = reference::codeList(paste);
        // Percent-encoded because a raw NUL would end the message early, and the invisible
        // separators could not be told apart.
        const QByteArray which = "paste " + QByteArray::number(i) + " of seed " +
                                 QByteArray::number(seed) + ": " +
                                 paste.toUtf8().toPercentEncoding();

        FakeMainView view;
        view.setText1(paste);
        filtering::filter(view);
        QVERIFY2(view.text1() == expected, which.constData());

        // The reference gives no count, so the first run's count is what the second is held to.
        const QString count = view.text2();
        filtering::filter(view);
        QVERIFY2(view.text1() == expected && view.text2() == count, which.constData());
    }
}

PINDREL_WINDOW_TEST_MAIN(TestNothingLost)
