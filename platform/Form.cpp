#include "platform/Form.h"

#include "platform/Application.h"

#include <QApplication>
#include <QCloseEvent>

TForm::TForm(QWidget *parent) : QMainWindow(parent) {}

void TForm::FocusControl(QWidget *control)
{
    control->setFocus(Qt::TabFocusReason);
}

void TForm::Close()
{
    close();
}

void TForm::SetActiveControl(QWidget *control)
{
    // Before the window is shown this only marks the control; Qt gives it the focus when the
    // window becomes active.
    control->setFocus(Qt::OtherFocusReason);
}

void TForm::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && Application->MainForm() == this)
        QApplication::quit();
}
