#include "main_window/app_setup.h"
#include "main_window/form1.h"
#include "main_window/form1_wiring.h"
#include "platform/widgets/qt_clipboard.h"
#include "platform/widgets/qt_message_box.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    main_window::installQtChinese(app);
    QApplication::setWindowIcon(main_window::windowIcon());

    Form1 form;
    platform::QtClipboard clipboard;
    platform::QtMessageBox messages(&form);
    Form1Wiring wiring(form, clipboard, messages);

    form.show();
    return QApplication::exec();
}
