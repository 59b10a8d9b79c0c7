#include "main_window/form1_wiring.h"

#include "filtering/filter_command.h"
#include "main_window/form1.h"
#include "main_window/window_commands.h"

Form1Wiring::Form1Wiring(Form1 &form, platform::Clipboard &clipboard,
                         platform::MessageBox &messages)
    : m_view(form)
    , m_clipboard(clipboard)
    , m_messages(messages) {
    connect(&form, &Form1::pasteClicked, this, [this] { main_window::paste(m_view, m_clipboard); });
    connect(&form, &Form1::inputDoubleClicked, this, [this] { main_window::clear(m_view); });
    connect(&form, &Form1::filterClicked, this, [this] { filtering::filter(m_view); });
    // Form1::addClicked is left unconnected: the Add button does nothing until
    // the batch hand-off is bound here, with m_view and m_messages.
}
