// The File menu's shortcuts act from every kind of control, before the control sees the key.
#include "pane/widget/RichEdit.h"
#include "platform/Form.h"
#include "platform/Menu.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

namespace {

// Sends key presses to a line edit, a text pane and a button in a shown window, and checks which
// menu items they click. SetUp builds the form, the controls and one menu of three items, whose
// handlers count clicks in a map keyed by the item's shortcut letter. The tests focus a control,
// send keys and read that map, or look at the menu's actions and the control's text. The window
// has to be active before a key is sent, so SetUp ends by waiting for that.
class MenuWindow : public testing::Test {
protected:
    void SetUp() override
    {
        auto *client = new QWidget(&form_);
        auto *layout = new QVBoxLayout(client);
        lineEdit_ = new QLineEdit(client);
        pane_ = new TRichEdit(client);
        button_ = new QPushButton(QStringLiteral("Chercher"), client);
        layout->addWidget(lineEdit_);
        layout->addWidget(pane_);
        layout->addWidget(button_);
        form_.setCentralWidget(client);

        auto *menu = new TMainMenu(&form_);
        file_ = new TMenuItem(&form_, QStringLiteral("&Fichier"));
        // Only the first entry spells out std::pair: it fixes the list's element type, and the
        // braced entries after it convert to that.
        for (const auto &[caption, key] : {std::pair{"&Charger", 'L'}, {"&Enregistrer", 'E'}, {"&Quitter", 'Q'}}) {
            const char letter = key;
            auto *item = new TMenuItem(&form_, QString::fromUtf8(caption), ShortCut(letter));
            // The first click on an item creates its entry, so an empty map means that no item was
            // clicked.
            item->OnClick = [this, letter](TObject *) { ++clicks_[letter]; };
            file_->Add(item);
        }
        menu->Add(file_);

        form_.show();
        // Without a window manager (Xvfb) the window asks for the focus itself.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
        form_.activateWindow();
        // A fatal failure here keeps the test body from running, so no key goes to a window
        // without the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    }

    // A name other than the two edits gives the button. The casts bring the three pointer types to
    // one, which the conditional needs.
    QWidget *Control(const std::string &kind) const
    {
        return kind == "line edit" ? static_cast<QWidget *>(lineEdit_)
             : kind == "text edit" ? static_cast<QWidget *>(pane_)
                                   : static_cast<QWidget *>(button_);
    }

    TForm form_;
    QLineEdit *lineEdit_ = nullptr;
    TRichEdit *pane_ = nullptr;
    QPushButton *button_ = nullptr;
    TMenuItem *file_ = nullptr;
    std::map<char, int> clicks_;
};

TEST_F(MenuWindow, ItemsShowTheirCaptionsAndShortcuts)
{
    const QList<QAction *> items = file_->Action()->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(file_->Action()->text(), QStringLiteral("&Fichier"));
    EXPECT_EQ(items[0]->text(), QStringLiteral("&Charger"));
    EXPECT_EQ(items[0]->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+L"));
    EXPECT_EQ(items[1]->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+E"));
    EXPECT_EQ(items[2]->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Q"));
    EXPECT_EQ(form_.menuBar()->actions(), QList<QAction *>{file_->Action()});
}

class MenuShortcutFrom : public MenuWindow, public testing::WithParamInterface<const char *> {};

TEST_P(MenuShortcutFrom, EachShortcutClicksItsItemOnly)
{
    QWidget *control = Control(GetParam());
    control->setFocus();
    for (const char letter : {'L', 'E', 'Q'}) {
        // Qt's key codes for A to Z are the capital letters' ASCII codes, so the item's letter
        // serves as the key.
        QTest::keyClick(control, Qt::Key(letter), Qt::ControlModifier);
        EXPECT_EQ(clicks_[letter], 1) << "Ctrl+" << letter;
    }
    EXPECT_EQ(clicks_.size(), 3u);
}

TEST_P(MenuShortcutFrom, OtherModifiersDoNothing)
{
    QWidget *control = Control(GetParam());
    control->setFocus();
    // The three presses use the letters of real items, each with one modifier too many or none, so
    // a match on the letter alone would show as a click.
    QTest::keyClick(control, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(control, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(control, Qt::Key_Q);
    EXPECT_TRUE(clicks_.empty());
}

TEST_P(MenuShortcutFrom, AHeldKeyRepeats)
{
    QWidget *control = Control(GetParam());
    control->setFocus();
    for (int i = 0; i < 3; ++i) {
        // QTest::keyClick sends a press and a release, so a held key is built by hand: one plain
        // press, then two marked as auto-repeat, with no release between. Three presses make three
        // clicks.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier, QStringLiteral("\x05"), i > 0);
        QApplication::sendEvent(control, &press);
    }
    EXPECT_EQ(clicks_['E'], 3);
}

INSTANTIATE_TEST_SUITE_P(Controls, MenuShortcutFrom, testing::Values("line edit", "text edit", "button"),
                         [](const testing::TestParamInfo<const char *> &caseInfo) {
                             // Test names may not hold spaces, and both edits have theirs at index
                             // 4: "line edit" becomes "lineedit".
                             return std::string(caseInfo.param).replace(4, 1, "");
                         });

TEST_F(MenuWindow, TheControlDoesNotSeeTheShortcutKey)
{
    // A line edit would take Ctrl+E to move to the end of the line.
    lineEdit_->setFocus();
    QTest::keyClicks(lineEdit_, QStringLiteral("abc"));
    // Home puts the caret before "abc". If the line edit took Ctrl+E the caret would go to the end
    // and the x would give "abcx"; "xabc" shows that it stayed.
    QTest::keyClick(lineEdit_, Qt::Key_Home);
    QTest::keyClick(lineEdit_, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClicks(lineEdit_, QStringLiteral("x"));
    EXPECT_EQ(lineEdit_->text(), QStringLiteral("xabc"));
    EXPECT_EQ(clicks_['E'], 1);
}

TEST_F(MenuWindow, AltFOpensTheMenu)
{
    lineEdit_->setFocus();
    QTest::keyClick(lineEdit_, Qt::Key_F, Qt::AltModifier);
    QMenu *menu = file_->Action()->menu();
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    // The open menu takes a bare E as the mnemonic of "&Enregistrer", so the click is counted
    // without Ctrl.
    QTest::keyClick(menu, Qt::Key_E);
    EXPECT_EQ(clicks_['E'], 1);
}

} // namespace
