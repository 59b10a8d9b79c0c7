// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace main_window {

/// The program's one window: an input box, the count, the failure box, two
/// labels and the Paste, Filter and Add buttons at the right edge. It runs no
/// command itself; it reports the four events it handles as signals.
class Form1 : public QWidget {
    Q_OBJECT

public:
    /// Builds the window with every control in its initial state.
    explicit Form1(QWidget *parent = nullptr);

    /// The multi-line input box: pasted text, later the code list.
    QPlainTextEdit *text1() const { return m_text1; }
    /// The single-line count box, disabled for the window's whole life.
    QLineEdit *text2() const { return m_text2; }
    /// The multi-line box of failed lookups.
    QPlainTextEdit *text3() const { return m_text3; }
    /// The "共计" label beside the count.
    QLabel *label1() const { return m_label1; }
    /// The result line.
    QLabel *label2() const { return m_label2; }
    /// The Filter button.
    QPushButton *command1() const { return m_command1; }
    /// The Add button.
    QPushButton *command2() const { return m_command2; }
    /// The Paste button.
    QPushButton *command3() const { return m_command3; }

Q_SIGNALS:
    /// Command3 was clicked.
    void pasteClicked();
    /// Command1 was clicked.
    void filterClicked();
    /// Command2 was clicked.
    void addClicked();
    /// Text1's text area was double-clicked with the left button.
    void inputDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void placeControls();
    void orderTabs();
    void connectEvents();

    QPlainTextEdit *m_text1 = nullptr;
    QPushButton *m_command1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QPushButton *m_command2 = nullptr;
    QLabel *m_label1 = nullptr;
    QPlainTextEdit *m_text3 = nullptr;
    QLabel *m_label2 = nullptr;
    QPushButton *m_command3 = nullptr;
};

} // namespace main_window
