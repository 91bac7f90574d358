#include "platform/MenuShortcuts.h"

#include "platform/Menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

MenuShortcuts::MenuShortcuts(TMainMenu &menu, QWidget &window) : QObject(&menu), menu_(menu), window_(window)
{
    qApp->installEventFilter(this);
}

MenuShortcuts::~MenuShortcuts()
{
    qApp->removeEventFilter(this);
}

TMenuItem *MenuShortcuts::ItemFor(QObject *watched, const QKeyEvent &key)
{
    if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != &window_)
        return nullptr;
    // Exactly Ctrl and a letter: Ctrl+Shift+L is not Ctrl+L.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier || key.key() < Qt::Key_A
        || key.key() > Qt::Key_Z)
        return nullptr;
    TMenuItem *item = menu_.FindShortCut(scCtrl + key.key());
    return item && item->Action()->isEnabled() ? item : nullptr;
}

bool MenuShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps every other shortcut away from the key, which then
        // comes back here as a key press.
        if (ItemFor(watched, *static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        if (TMenuItem *item = ItemFor(watched, *static_cast<QKeyEvent *>(event))) {
            item->Action()->trigger();   // auto-repeated presses trigger again, as held keys do
            return true;
        }
    }
    return false;
}
