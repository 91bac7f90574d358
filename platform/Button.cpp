/*
 * Turns a click, or a plain Enter on the focused button, into an OnClick call that waits out long
 * work.
 */
#include "platform/Button.h"

#include "platform/HandlerCall.h"
#include "platform/LongWork.h"

#include <QKeyEvent>
#include <QPointer>

TButton::TButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        // The action may be held until after the button is gone; the QPointer then reads null.
        AfterLongWork([button = QPointer<TButton>(this)] {
            if (button && button->OnClick)
                CallHandler([&] { button->OnClick(button); });
        });
    });
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that one is masked off.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        click();
    else
        QPushButton::keyPressEvent(event);
}
