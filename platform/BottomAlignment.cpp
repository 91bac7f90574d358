#include "platform/BottomAlignment.h"

#include <QEvent>
#include <QWidget>

namespace {

// Lives with the control; places it each time its parent changes size.
class BottomDock : public QObject {
public:
    explicit BottomDock(QWidget *control) : QObject(control), control_(control)
    {
        control_->parentWidget()->installEventFilter(this);
        Place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == control_->parentWidget() && event->type() == QEvent::Resize)
            Place();
        return false;
    }

private:
    void Place()
    {
        const QWidget *parent = control_->parentWidget();
        const int height = control_->height();
        control_->setGeometry(0, parent->height() - height, parent->width(), height);
        // Over the controls made after it too, should the parent be too short for it.
        control_->raise();
    }

    QWidget *control_;
};

} // namespace

void AlignToBottom(QWidget *control)
{
    new BottomDock(control);
}
