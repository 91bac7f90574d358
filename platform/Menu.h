#pragma once
// CONTRACT (platform layer, menus).

#include "platform/Events.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class TForm;

// A shortcut value: the virtual-key code of the letter plus scCtrl for the Ctrl key.
inline constexpr int scCtrl = 16384;
constexpr int ShortCut(char letter) { return scCtrl + letter; } // ShortCut('L') == 16460

// One item of a menu: its caption ("&" marks the keyboard letter), its shortcut shown beside
// it as "Ctrl+L", matched only with exactly Ctrl held, before the focused control sees the
// key (line edits and text edits included), repeating while held.
class TMenuItem : public QObject {
public:
    TMenuItem(QObject *owner, const QString &caption, int shortCut = 0);
    ~TMenuItem() override;
    void Add(TMenuItem *item);        // makes this item a submenu holding `item`
    TNotifyEvent OnClick;

    QAction *Action() const { return action_; }
    // This item or one in its submenu whose shortcut is `shortCut`; nullptr when there is none.
    TMenuItem *FindShortCut(int shortCut);

private:
    QAction *action_;
    int shortCut_;
    std::unique_ptr<QMenu> menu_;
    std::vector<TMenuItem *> items_;
};

// The window's menu bar.
class TMainMenu : public QObject {
public:
    explicit TMainMenu(TForm *form);
    void Add(TMenuItem *item);        // a top-level menu

    TMenuItem *FindShortCut(int shortCut);

private:
    QMenuBar *bar_;
    std::vector<TMenuItem *> items_;
};
