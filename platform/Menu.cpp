#include "platform/Menu.h"

#include "platform/Form.h"
#include "platform/HandlerCall.h"
#include "platform/LongWork.h"
#include "platform/MenuShortcuts.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

TMenuItem::TMenuItem(QObject *owner, const QString &caption, int shortCut)
    : QObject(owner), action_(new QAction(caption, this)), shortCut_(shortCut)
{
    if (shortCut_ != 0) {
        // Shown beside the caption; the menu bar's filter does the matching, so Qt's own
        // shortcut only serves while the open menu itself has the focus.
        action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(shortCut_ - scCtrl)));
        action_->setShortcutContext(Qt::WidgetShortcut);
    }
    connect(action_, &QAction::triggered, this, [this] {
        AfterLongWork([item = QPointer<TMenuItem>(this)] {
            if (item && item->OnClick)
                CallHandler([&] { item->OnClick(item); });
        });
    });
}

// Defined here because the unique_ptr needs the complete QMenu type to delete it.
TMenuItem::~TMenuItem() = default;

void TMenuItem::Add(TMenuItem *item)
{
    if (!menu_) {
        menu_ = std::make_unique<QMenu>(action_->text());
        // QAction does not take ownership of the menu; menu_ does.
        action_->setMenu(menu_.get());
    }
    menu_->addAction(item->action_);
    items_.push_back(item);
}

TMenuItem *TMenuItem::FindShortCut(int shortCut)
{
    if (shortCut_ == shortCut)
        return this;
    for (TMenuItem *item : items_) {
        if (TMenuItem *found = item->FindShortCut(shortCut))
            return found;
    }
    return nullptr;
}

TMainMenu::TMainMenu(TForm *form) : QObject(form), bar_(form->menuBar())
{
    // The filter takes this menu as its QObject parent and is deleted with it, so no pointer is
    // kept.
    new MenuShortcuts(*this, *form);
}

void TMainMenu::Add(TMenuItem *item)
{
    bar_->addAction(item->Action());
    items_.push_back(item);
}

TMenuItem *TMainMenu::FindShortCut(int shortCut)
{
    for (TMenuItem *item : items_) {
        if (TMenuItem *found = item->FindShortCut(shortCut))
            return found;
    }
    return nullptr;
}
