#pragma once

#include "main_window/form1_view.h"

#include <QObject>

class Form1;

namespace platform {
class Clipboard;
class MessageBox;
} // namespace platform

/// Binds the window's four events to the commands, which reach the window only
/// through a Form1View. Destroying the wiring unbinds them.
class Form1Wiring final : public QObject {
    Q_OBJECT

public:
    /// Wires `form` to the commands; the form and the seams must outlive it.
    Form1Wiring(Form1 &form, platform::Clipboard &clipboard, platform::MessageBox &messages);

    /// The seam that the commands see.
    platform::MainView &view() { return m_view; }

private:
    Form1View m_view;
    platform::Clipboard &m_clipboard;
    // For the Add command, whose failed page fetches are reported in boxes.
    platform::MessageBox &m_messages;
};
