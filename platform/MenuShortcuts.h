#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;
class TMainMenu;
class TMenuItem;

// Makes a window's menu shortcuts act on key-down before the focused control sees the key,
// whatever control it is: Qt's line and text edits claim some Ctrl keys for themselves (on
// X11 a line edit takes Ctrl+E through ShortcutOverride). Watches the application's key
// events; lives as long as the menu.
class MenuShortcuts : public QObject {
public:
    MenuShortcuts(TMainMenu &menu, QWidget &window);
    ~MenuShortcuts() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TMenuItem *ItemFor(QObject *watched, const QKeyEvent &key);

    TMainMenu &menu_;
    QWidget &window_;
};
