#pragma once
// CONTRACT (platform layer, menus).

#include "Events.h"

#include <QObject>
#include <QString>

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
    void Add(TMenuItem *item);        // makes this item a submenu holding `item`
    TNotifyEvent OnClick;
};

// The window's menu bar.
class TMainMenu : public QObject {
public:
    explicit TMainMenu(TForm *form);
    void Add(TMenuItem *item);        // a top-level menu
};
