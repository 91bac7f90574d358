// The limit field and the "Chercher" button: Limit kept from the field, the search, the focus.
#include "tests/ui/WindowFixture.h"

#include <QClipboard>
#include <QCursor>
#include <QLocale>
#include <QProgressBar>

#include <functional>

namespace {
using Search = WindowTest;

// FormCreate sets Limit to 20 and the field starts at 20, so a search works with nothing typed.
// The list goes past the limit to 23, and Button1Click gives the focus back to the field, whose
// text ends up selected.
TEST_F(Search, ClickAtStartListsUpTo23AndSelectsTheLimit)
{
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(form->RichEdit1->Text(), QStringLiteral("2 3 5 7 11 13 17 19 23 "));
    EXPECT_EQ(Focused(), form->CurrencyEdit1);
    EXPECT_EQ(form->CurrencyEdit1->selectedText(), QStringLiteral("20"));
}

// The typed 5 replaces the 20 the field starts with. Leaving raises it to the field's minimum, set
// to 20 in CreateComponents, so Limit stays at 20.
TEST_F(Search, ALimitBelowTheFloorReadsAs20WhenLeaving)
{
    Type(form->CurrencyEdit1, QStringLiteral("5"));
    PressTab(form->CurrencyEdit1);
    EXPECT_EQ(form->CurrencyEdit1->text(), QStringLiteral("20"));
    EXPECT_EQ(form->Limit, 20u);
}

TEST_F(Search, TypedLimitIsGroupedAndSearchedByTheClick)
{
    Type(form->CurrencyEdit1, QStringLiteral("1000"));
    EXPECT_EQ(form->CurrencyEdit1->text(), QStringLiteral("1") + QLocale().groupSeparator() + "000");
    // Button1Click does not read the field: Limit becomes 1000 because the click takes the focus
    // away and so runs CurrencyEdit1Exit first.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(form->Limit, 1000u);
    EXPECT_TRUE(form->RichEdit1->Text().endsWith(QStringLiteral(" 983 991 997 ")));
}

TEST_F(Search, EnterSearchesAndLeavesTheCaretWhereItWas)
{
    Type(form->CurrencyEdit1, QStringLiteral("100"));
    // Moves the caret from 3 to 2, a position that selecting the text again or jumping to its end
    // would lose, so the check below can tell that Enter left it alone.
    QTest::keyClick(form->CurrencyEdit1, Qt::Key_Left);
    PressEnter(form->CurrencyEdit1);
    EXPECT_EQ(form->Limit, 100u);
    EXPECT_EQ(form->RichEdit1->Text(), kPrimesTo101);
    EXPECT_EQ(Focused(), form->CurrencyEdit1);
    EXPECT_EQ(form->CurrencyEdit1->text(), QStringLiteral("100"));
    EXPECT_EQ(form->CurrencyEdit1->cursorPosition(), 2);
    EXPECT_FALSE(form->CurrencyEdit1->hasSelectedText());
}

TEST_F(Search, TheListShowsWithThePointerNoLongerBusy)
{
    // The search runs as long work does (its busy pointer and bar are the platform's tests'):
    // once the list is in the pane, nothing of it is left.
    std::optional<Qt::CursorShape> shapeWhileFilling;
    // Runs while Button1Click fills the pane, after RunLongWork has returned. If it never fired,
    // the optional would stay empty and the comparison with ArrowCursor would fail.
    form->RichEdit1->OnChange = [&](TObject *) {
        const QCursor *cursor = QApplication::overrideCursor();
        shapeWhileFilling = cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
    };
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(shapeWhileFilling, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form->RichEdit1->Text(), QStringLiteral("2 3 5 7 11 13 17 19 23 "));
    EXPECT_TRUE(form->findChildren<QProgressBar *>().isEmpty());
}

// The ways a user starts the search after pasting a limit with decimals into the field.
struct StartOfSearch {
    // Also the suffix of the generated test's name, so it must be unique and hold only letters and
    // digits.
    const char *name;
    std::function<void(TForm1 &)> start;
};

void PrintTo(const StartOfSearch &way, std::ostream *out)
{
    *out << way.name;
}

class PastedDecimalLimit : public WindowTest, public ::testing::WithParamInterface<StartOfSearch> {};

// The fraction tells truncation from rounding: Limit must be 1000, not 1001. The list alone could
// not show it, since 1001 is 7 × 11 × 13 and 997 is the last prime up to either.
TEST_P(PastedDecimalLimit, IsTruncatedHoweverTheSearchStarts)
{
    QApplication::clipboard()->setText(QStringLiteral("1000,6"));
    QTest::keyClick(form->CurrencyEdit1, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form->CurrencyEdit1->text(), QStringLiteral("1") + QLocale().groupSeparator() + "000,6");

    GetParam().start(*form);

    EXPECT_EQ(form->Limit, 1000u);
    EXPECT_TRUE(form->RichEdit1->Text().endsWith(QStringLiteral(" 983 991 997 ")));
}

void ClickChercher(TForm1 &window)
{
    QTest::mouseClick(window.Button1, Qt::LeftButton);
}

void PressKey(QWidget *control, Qt::Key key)
{
    QTest::keyClick(control, key);
}

INSTANTIATE_TEST_SUITE_P(
    Search, PastedDecimalLimit,
    ::testing::Values(StartOfSearch{"Enter", [](TForm1 &window) { PressKey(window.CurrencyEdit1, Qt::Key_Return); }},
                      StartOfSearch{"ClickOnChercher", ClickChercher},
                      StartOfSearch{"TabThenClickOnChercher",
                                    [](TForm1 &window) {
                                        PressKey(window.CurrencyEdit1, Qt::Key_Tab);
                                        ClickChercher(window);
                                    }},
                      StartOfSearch{"TabBackThenEnter",
                                    [](TForm1 &window) {
                                        // Leaving and coming back makes Enter store the limit a
                                        // second time, so the value must not have been rounded on
                                        // the way.
                                        PressKey(window.CurrencyEdit1, Qt::Key_Tab);
                                        QTest::mouseClick(window.CurrencyEdit1, Qt::LeftButton);
                                        PressKey(window.CurrencyEdit1, Qt::Key_Return);
                                    }}),
    [](const auto &test) { return std::string(test.param.name); });
} // namespace
