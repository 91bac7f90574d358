// Leaving a numeric field: what it stores, what it shows, and its refusal of a text that is
// no number.
#include "tests/platform/PlatformTestSupport.h"

#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace {

// The OnExit handler notes the limit field's value and text as they are when it runs, so empty
// vectors prove that it has not run and one entry proves a single exit. The number field has no
// handler.
class LeavingTest : public NumericFieldTest {
protected:
    void SetUp() override
    {
        NumericFieldTest::SetUp();
        limit->OnExit = [this](TObject *sender) {
            EXPECT_EQ(sender, limit);
            exitValues.push_back(limit->Value());
            exitTexts.push_back(limit->text());
        };
    }
    std::vector<long double> exitValues;
    std::vector<QString> exitTexts;
};

TEST_F(LeavingTest, StoresTheBoundedValueAndRewritesTheTextBeforeOnExit)
{
    form.FocusControl(limit);
    // The 5 must replace the text on show: 205 or 520 would lie within the bounds and be stored as
    // typed, while 5 alone is below 20 and becomes 20.
    QTest::keyClick(limit, '5');
    QTest::keyClick(limit, Qt::Key_Tab);

    EXPECT_EQ(limit->text(), QStringLiteral("20"));
    EXPECT_EQ(exitValues, std::vector<long double>{20});
    EXPECT_EQ(exitTexts, std::vector<QString>{QStringLiteral("20")}) << "OnExit runs after the rewrite";

    form.FocusControl(limit);
    EXPECT_EQ(limit->text(), QStringLiteral("20")) << "the edit text comes from the stored value";
}

TEST_F(LeavingTest, EmptyTextStoresTheLowerBound)
{
    Edit(*limit, QString());
    form.FocusControl(elsewhere);
    EXPECT_EQ(limit->text(), QStringLiteral("20"));
    EXPECT_EQ(exitValues, std::vector<long double>{20});
}

TEST_F(LeavingTest, NoNumberShowsTheErrorAndKeepsTheFocus)
{
    // The spaces stay in the field, but the message quotes the text without them.
    Edit(*limit, QStringLiteral(" 1E "));
    BoxProbe closer;

    QTest::keyClick(limit, Qt::Key_Tab);

    ExpectBox(closer.seen, QStringLiteral("Quorvane"), QMessageBox::Critical,
              QStringLiteral("'1E' n'est pas une valeur en virgule flottante correcte."));
    // The focus may come back only once events have run, so the test waits for it instead of
    // checking at once.
    EXPECT_TRUE(Eventually([&] { return limit->hasFocus(); }));
    EXPECT_FALSE(elsewhere->hasFocus());
    EXPECT_EQ(limit->text(), QStringLiteral(" 1E "));
    EXPECT_EQ(limit->selectedText(), limit->text());
    EXPECT_TRUE(exitValues.empty()) << "OnExit does not run";
    EXPECT_EQ(limit->Value(), 20) << "Enter would read the lower bound";

    // The refused exit left no entry, so the one for 30 stands alone.
    Edit(*limit, QStringLiteral("30"));
    form.FocusControl(elsewhere);
    EXPECT_EQ(exitValues, std::vector<long double>{30}) << "the field can be left once mended";
}

TEST_F(LeavingTest, NoNumberLeftByAClickKeepsTheFocus)
{
    Edit(*number, QStringLiteral("+"));
    BoxProbe closer;

    QTest::mouseClick(limit, Qt::LeftButton);

    ExpectBox(closer.seen, QStringLiteral("Quorvane"), QMessageBox::Critical,
              QStringLiteral("'+' n'est pas une valeur en virgule flottante correcte."));
    EXPECT_TRUE(Eventually([&] { return number->hasFocus(); }));
    EXPECT_EQ(number->selectedText(), QStringLiteral("+"));
    // The handler is on the limit field: had the click moved the focus in and the refusal moved it
    // out again, there would be an entry.
    EXPECT_TRUE(exitValues.empty()) << "the limit field was never entered";
}

TEST_F(LeavingTest, ClickOnAButtonWhileTheTextIsNoNumberDoesNotPressIt)
{
    int clicks = 0;
    // The fixture builds this control as a QPushButton but holds it as a QWidget, hence the cast.
    QObject::connect(static_cast<QPushButton *>(elsewhere), &QPushButton::clicked, [&] { ++clicks; });
    Edit(*number, QStringLiteral("-,"));
    BoxProbe closer;

    QTest::mouseClick(elsewhere, Qt::LeftButton);

    ASSERT_TRUE(closer.seen.has_value());
    EXPECT_TRUE(Eventually([&] { return number->hasFocus(); }));
    EXPECT_EQ(clicks, 0);
    // A button that had taken the press but not the release would still be down.
    EXPECT_FALSE(static_cast<QPushButton *>(elsewhere)->isDown());

    Edit(*number, QStringLiteral("3"));
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "the next click, with a number, goes through";
}

// The window's menu bar, opened from the keyboard while the limit field has the focus.
class MenuBarTest : public LeavingTest {
protected:
    void SetUp() override
    {
        // The menu is in place before the base SetUp shows and activates the window.
        form.menuBar()->addMenu(QStringLiteral("&Fichier"))->addAction(QStringLiteral("&Charger"));
        LeavingTest::SetUp();
    }
    void OpenTheMenuThenCloseIt()
    {
        // Alt+F matches the mnemonic in &Fichier. The Escape below closes only the popup, so the
        // menu bar still holds the focus when this returns. A failed ASSERT_NE ends this helper,
        // not the test that called it.
        QTest::keyClick(form.windowHandle(), Qt::Key_F, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "Alt+F opens the menu";
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    }
};

// Each text would betray an exit: 5 would be rewritten as 20, and 1E and - would raise the error
// box.
class MenuBarGivingTheFocusBack : public MenuBarTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(MenuBarGivingTheFocusBack, LeavesTheTypingAsItWas)
{
    const QString typed = QString::fromLatin1(GetParam());
    Edit(*limit, typed);
    limit->selectAll();
    BoxProbe closer;

    OpenTheMenuThenCloseIt();
    ASSERT_FALSE(closer.seen.has_value()) << "no error box while the menu bar has the focus";
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);   // the menu bar gives the focus back

    EXPECT_TRUE(limit->hasFocus());
    EXPECT_EQ(limit->text(), typed);
    EXPECT_EQ(limit->selectedText(), typed);
    EXPECT_TRUE(exitValues.empty()) << "the field was not left";
}

INSTANTIATE_TEST_SUITE_P(Texts, MenuBarGivingTheFocusBack, ::testing::Values("5", "1E", "-"));

TEST_F(MenuBarTest, HandingTheFocusOnLeavesTheField)
{
    Edit(*limit, QStringLiteral("5"));
    // Opening the menu takes the focus from the field without counting as an exit. The exit comes
    // when the focus goes on to another control, here the button, and turns 5 into 20.
    OpenTheMenuThenCloseIt();
    EXPECT_TRUE(exitValues.empty());

    QTest::mouseClick(elsewhere, Qt::LeftButton);

    EXPECT_TRUE(elsewhere->hasFocus());
    EXPECT_EQ(limit->text(), QStringLiteral("20"));
    EXPECT_EQ(exitValues, std::vector<long double>{20});
}

TEST_F(MenuBarTest, HandingTheFocusOnWithNoNumberShowsTheErrorAndKeepsTheFocus)
{
    int clicks = 0;
    QObject::connect(static_cast<QPushButton *>(elsewhere), &QPushButton::clicked, [&] { ++clicks; });
    Edit(*limit, QStringLiteral("1E"));
    BoxProbe closer;
    OpenTheMenuThenCloseIt();
    ASSERT_FALSE(closer.seen.has_value()) << "no error box while the menu bar has the focus";

    // The field no longer has the focus when the click comes, yet its text is still checked: the
    // box opens, the focus returns to the field and the button is not clicked.
    QTest::mouseClick(elsewhere, Qt::LeftButton);

    ExpectBox(closer.seen, QStringLiteral("Quorvane"), QMessageBox::Critical,
              QStringLiteral("'1E' n'est pas une valeur en virgule flottante correcte."));
    EXPECT_TRUE(Eventually([&] { return limit->hasFocus(); }));
    EXPECT_EQ(limit->selectedText(), QStringLiteral("1E"));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(exitValues.empty());
}

} // namespace
