#pragma once
// CONTRACT (platform layer).

#include "platform/Events.h"

#include <QPushButton>

// A push button: clicked by the mouse, or by Enter or Space while it has the focus; never
// the default button.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget *parent = nullptr);
    TNotifyEvent OnClick;

protected:
    // Qt's push button takes Enter only as a default button; ours takes it whenever focused.
    void keyPressEvent(QKeyEvent *event) override;
};
