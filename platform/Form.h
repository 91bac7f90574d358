#pragma once
// CONTRACT (platform layer).

#include "platform/Events.h"

#include <QMainWindow>

class TMainMenu;

// A top-level window of the program.
class TForm : public QMainWindow {
public:
    explicit TForm(QWidget *parent = nullptr);

    // Gives the keyboard focus to a control (as the focus comes by Tab: a numeric field
    // selects its whole text).
    void FocusControl(QWidget *control);

    // Closes the window; closing the main form (by this, the close box or Alt+F4) ends Run.
    void Close();

    // The control that has the focus when the window opens.
    void SetActiveControl(QWidget *control);

protected:
    void closeEvent(QCloseEvent *event) override;
};
