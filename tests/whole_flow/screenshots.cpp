// Takes the documentation's pictures of a running and a finished Add, on a
// real display (scripts/screenshot runs it under Xvfb):
//   pindrel_whole_flow_screenshots progress|failures <output.png>

#include "real_window.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;
using fixtures::FixtureReply;

namespace {

const QStringList codes{u"abc1234"_s, u"bcd5678"_s,    u"cde9012"_s,   u"dab3456"_s,
                        u"eab7890"_s, u"t1abcdef01"_s, u"f2a0b1c2d"_s, u"t3fedcba98"_s};

bool save(const QRect &area, const QString &output) {
    QTest::qWait(300); // let the last changes paint
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(),
                                                                      area.width(), area.height());
    return shot.save(output);
}

// A batch stalled at its fourth code, with the dialog up.
bool progress(Rig &rig, const QString &output) {
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QByteArray path = "/file/" + codes.at(i).toUtf8();
        rig.server.serve(path, i == 3 ? FixtureReply::silent()
                                      : FixtureReply::page(pages::named(codes.at(i) + u".mkv"_s)));
    }
    RealWindow &window = *rig.window;
    window.setCodes(codes);
    bool saved = false;
    WhenReady whenUp([&] { return progressIsUp(window); },
                     [&] {
                         const QRect area =
                             window.form.frameGeometry().united(window.dialog().frameGeometry());
                         saved = save(area, output);
                         window.dialog().cancelButton()->click();
                     });
    window.clickAdd();
    return saved;
}

// The window after a batch in which half the codes failed.
bool failures(Rig &rig, const QString &output) {
    const QList<QByteArray> bodies{
        pages::named(u"第01集.mkv"_s),
        pages::banned(),
        u"<p>分享已到期</p>"_s.toUtf8(),
        pages::named(u"第02集.mkv"_s),
        u"<p>文件拥有者未分享该文件</p>"_s.toUtf8(),
        pages::named(u"字幕.zip"_s),
        pages::banned(),
        pages::named(u"说明.txt"_s),
    };
    for (qsizetype i = 0; i < codes.size(); ++i)
        rig.server.serve("/file/" + codes.at(i).toUtf8(), FixtureReply::page(bodies.at(i)));
    RealWindow &window = *rig.window;
    window.setCodes(codes);
    window.clickAdd();
    window.form.text3()->verticalScrollBar()->setValue(0);
    return save(window.form.frameGeometry(), output);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: pindrel_whole_flow_screenshots progress|failures <output.png>\n",
                   stderr);
        return 2;
    }
    Rig rig;
    QString error;
    if (!rig.start(testsupport::FakeAgentOptions{}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!QTest::qWaitForWindowExposed(&rig.window->form)) {
        std::fputs("the window did not appear\n", stderr);
        return 1;
    }
    const bool saved = arguments.at(1) == u"progress" ? progress(rig, arguments.at(2))
                                                      : failures(rig, arguments.at(2));
    if (!saved)
        std::fputs("no picture was taken\n", stderr);
    return saved ? 0 : 1;
}
