#include "platform/widgets/qt_message_box.h"

#include <QMessageBox>

namespace platform {

void QtMessageBox::information(const QString &title, const QString &text) {
    QMessageBox::information(m_parent, title, text, QMessageBox::Ok);
}

} // namespace platform
