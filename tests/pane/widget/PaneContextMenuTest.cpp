// The pane's context menu as a French user meets it: Qt's French texts installed as the program
// installs them, each item enabled only where it can act, and each doing what it says.
#include "tests/pane/widget/PaneWindowFixture.h"
#include "ui/ApplicationIdentity.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// Opens the pane's context menu with a right-click or from the keyboard and checks its captions,
// which items are enabled, what a chosen item does and where the menu appears. Open sends the
// event and Shown finds the visible menu; Items looks its actions up by bare caption, and Choose
// combines these to click one. The French captions depend on the application identity installed
// before a suite's first test. The tables hold functions that take the fixture, so the helpers
// they use are public. Clipboard content decides whether pasting is enabled, so it is cleared
// before each test.
class PaneContextMenu : public PaneInWindow {
public:
    // GoogleTest calls this once per suite, and the table-driven fixtures below inherit it, so it
    // can run several times in one process.
    static void SetUpTestSuite() { InstallApplicationIdentity(); }
    void SetUp() override
    {
        PaneInWindow::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    // Right-clicks the pane and gives the menu shown.
    QMenu *Open()
    {
        const QPoint at = RowPoint(0, 20);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, pane_->viewport()->mapToGlobal(at));
        // sendEvent returns after the handler has finished. The menu can be looked up at once
        // because showing it does not wait for a choice.
        QApplication::sendEvent(pane_->viewport(), &event);
        return Shown();
    }
    QMenu *Shown()
    {
        for (QMenu *menu : pane_->findChildren<QMenu *>()) {
            // A menu closed earlier may still be a child of the pane, so finding one is not
            // enough. The result is null when none is visible.
            if (menu->isVisible())
                return menu;
        }
        return nullptr;
    }

    // The menu's items by caption, without the shortcut and the "&".
    std::map<QString, QAction *> Items(QMenu *menu)
    {
        std::map<QString, QAction *> items;
        for (QAction *action : menu->actions()) {
            // "Co&uper", a tab and "Ctrl+X" become "Couper". Separators are left out because their
            // empty text would add an entry of its own. The map keeps the captions sorted, which
            // OnlyWhereTheyCanAct relies on.
            if (!action->isSeparator())
                items[action->text().section(u'\t', 0, 0).remove(u'&')] = action;
        }
        return items;
    }
    // Clicks an item, which closes the menu.
    void Choose(const QString &caption)
    {
        QMenu *menu = Open();
        // A failed assertion in this helper ends Choose but not the test that called it.
        ASSERT_NE(menu, nullptr);
        const std::map<QString, QAction *> items = Items(menu);
        ASSERT_TRUE(items.count(caption)) << caption.toStdString();
        // actionGeometry is in the menu's own coordinates, as mouseClick expects. The click goes
        // through the menu's mouse handling instead of triggering the action directly.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(items.at(caption)).center());
        // The menu is read again after closing, so it must not be deleted during the click itself;
        // deletion left to the event loop is fine.
        EXPECT_FALSE(menu->isVisible());
    }
    static void Offer(const QString &format)
    {
        auto *offered = new QMimeData;
        // The same bytes go out under whichever format is named. The image case expects pasting to
        // be disabled all the same, so the format has to decide and not the content.
        offered->setData(format, QByteArray("{\\rtf1 7}"));
        QGuiApplication::clipboard()->setMimeData(offered);
    }
};

TEST_F(PaneContextMenu, ShowsQtsFrenchItemsWithTheirShortcuts)
{
    QMenu *menu = Open();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    // Qt's shortcut for redo differs between platforms, so its text is asked for, while the other
    // shortcuts are spelled out.
    const QString redo = QKeySequence(QKeySequence::Redo).toString(QKeySequence::NativeText);
    EXPECT_EQ(texts, QStringList({QStringLiteral("&Annuler\tCtrl+Z"), QString::fromUtf8("&Rétablir\t") + redo, QString(),
                                  QStringLiteral("Co&uper\tCtrl+X"), QStringLiteral("Cop&ier\tCtrl+C"),
                                  QStringLiteral("Co&ller\tCtrl+V"), QStringLiteral("Supprimer"), QString(),
                                  QString::fromUtf8("Tout sélectionner\tCtrl+A")}));
}

struct MenuState {
    const char *name;
    std::function<void(PaneContextMenu &)> setUp;
    // The captions may be listed in any order, as the test sorts them.
    std::vector<const char *> enabled;
};

void PrintTo(const MenuState &state, std::ostream *out)
{
    *out << state.name;
}

class MenuItemsEnabled : public PaneContextMenu, public testing::WithParamInterface<MenuState> {};

TEST_P(MenuItemsEnabled, OnlyWhereTheyCanAct)
{
    GetParam().setUp(*this);
    QStringList enabled;
    QMenu *menu = Open();
    ASSERT_NE(menu, nullptr);
    for (const auto &[caption, action] : Items(menu)) {
        if (action->isEnabled())
            enabled << caption;
    }
    QStringList expected;
    for (const char *caption : GetParam().enabled)
        expected << QString::fromUtf8(caption);
    // Items delivers its captions in QString order, so the expected ones are put in the same
    // order: "Couper", "Copier" becomes "Copier", "Couper".
    expected.sort();
    EXPECT_EQ(enabled, expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, MenuItemsEnabled,
    testing::Values(
        MenuState{"EmptyPane", [](PaneContextMenu &) {}, {}},
        MenuState{"TypedText", [](PaneContextMenu &f) { f.Type(QStringLiteral("2 3")); },
                  {"Annuler", "Tout sélectionner"}},
        MenuState{"TypingUndone",
                  [](PaneContextMenu &f) {
                      f.Type(QStringLiteral("2 3"));
                      // One undo takes back all the typing. The pane is then empty, which leaves
                      // redo as the one item that can act.
                      f.Key(Qt::Key_Z, Qt::ControlModifier);
                  },
                  {"Rétablir"}},
        MenuState{"ASelection",
                  [](PaneContextMenu &f) {
                      // The text is set and not typed, and setting it is no undoable step, so
                      // "Annuler" is missing from this case's list.
                      f.SetPlainText(QStringLiteral("2 3"));
                      f.pane_->SetSelection({0, 1});
                  },
                  {"Couper", "Copier", "Supprimer", "Tout sélectionner"}},
        MenuState{"TextOnTheClipboard",
                  [](PaneContextMenu &) { QGuiApplication::clipboard()->setText(QStringLiteral("7")); }, {"Coller"}},
        MenuState{"RtfOnTheClipboard", [](PaneContextMenu &) { PaneContextMenu::Offer(QStringLiteral("text/rtf")); },
                  {"Coller"}},
        MenuState{"ApplicationRtfOnTheClipboard",
                  [](PaneContextMenu &) { PaneContextMenu::Offer(QStringLiteral("application/rtf")); }, {"Coller"}},
        MenuState{"AnImageOnTheClipboard", [](PaneContextMenu &) { PaneContextMenu::Offer(QStringLiteral("image/png")); },
                  {}}),
    CaseName());

struct MenuAction {
    const char *name;
    const char *caption;
    const char *text;        // the pane's text afterwards
    // The selection afterwards; equal ends mean a bare caret.
    pane::store::Selection selection;
    const char *clipboard;
};

void PrintTo(const MenuAction &action, std::ostream *out)
{
    *out << action.name;
}

class MenuItemChosen : public PaneContextMenu, public testing::WithParamInterface<MenuAction> {};

TEST_P(MenuItemChosen, DoesWhatItSays)
{
    // "2 3 5" typed, "3" selected, "7" on the clipboard.
    Type(QStringLiteral("2 3 5"));
    // Typing gives undo something to take back, down to the empty pane with its caret at 0.
    // Removing "3" leaves "2  5" with the caret at 2, and pasting "7" over it gives "2 7 5" with
    // the caret at 3.
    pane_->SetSelection({2, 3});
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    Choose(QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(pane_->Text(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(pane_->Selection(), GetParam().selection);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(GetParam().clipboard));
}

INSTANTIATE_TEST_SUITE_P(Items, MenuItemChosen,
                         testing::Values(MenuAction{"Undo", "Annuler", "", {0, 0}, "7"},
                                         MenuAction{"Cut", "Couper", "2  5", {2, 2}, "3"},
                                         MenuAction{"Copy", "Copier", "2 3 5", {2, 3}, "3"},
                                         MenuAction{"Paste", "Coller", "2 7 5", {3, 3}, "7"},
                                         MenuAction{"Delete", "Supprimer", "2  5", {2, 2}, "7"},
                                         MenuAction{"SelectAll", "Tout sélectionner", "2 3 5", {0, 5}, "7"}),
                         CaseName());

struct KeyboardMenu {
    const char *name;
    std::function<void(PaneContextMenu &)> open;
};

void PrintTo(const KeyboardMenu &keyboard, std::ostream *out)
{
    *out << keyboard.name;
}

class MenuByKeyboard : public PaneContextMenu, public testing::WithParamInterface<KeyboardMenu> {};

TEST_P(MenuByKeyboard, OpensUnderTheCaret)
{
    Type(QStringLiteral("2 3 5"));
    pane_->SetSelection({2, 2});
    GetParam().open(*this);
    QMenu *menu = Shown();
    ASSERT_NE(menu, nullptr);
    // QRect's bottom is the last row inside the rectangle, so one more pixel is needed to get
    // below it. A caret starting at y 4 with height 16 ends at 19, and the menu starts at 20.
    EXPECT_EQ(menu->pos(), pane_->viewport()->mapToGlobal(CaretShown().bottomLeft() + QPoint(0, 1)));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuByKeyboard,
    testing::Values(KeyboardMenu{"ShiftF10", [](PaneContextMenu &f) { f.Key(Qt::Key_F10, Qt::ShiftModifier); }},
                    // Qt turns the Menu key into this event, where it takes the caret to be.
                    KeyboardMenu{"MenuKey",
                                 [](PaneContextMenu &f) {
                                     // The query answers in the pane's own coordinates, so the
                                     // event goes to the pane and not to its viewport. It carries
                                     // the centre of the caret, yet the menu is expected below it,
                                     // so the pane cannot simply open the menu at the event's
                                     // position.
                                     const QPoint at = f.pane_->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
                                     QContextMenuEvent event(QContextMenuEvent::Keyboard, at, f.pane_->mapToGlobal(at));
                                     QApplication::sendEvent(f.pane_, &event);
                                 }}),
    CaseName());

TEST_F(PaneContextMenu, RedoRedoesWhatUndoUndid)
{
    Type(QStringLiteral("2 3"));
    // Each call opens a new menu, so the second one shows redo as enabled after the undo.
    Choose(QStringLiteral("Annuler"));
    Choose(QString::fromUtf8("Rétablir"));
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3"));
}

} // namespace
