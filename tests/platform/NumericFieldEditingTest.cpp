// A numeric field's two faces, its regrouping while typing, what it selects when the focus
// comes, and pastes.
#include "tests/platform/PlatformTestSupport.h"

#include "platform/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <algorithm>

namespace {

// Checks numeric fields through what a user does to them: moving the focus, typing, clicking and
// pasting, then reading back text, caret, selection, value and beeps. Most tests share a form with
// two fields, limit, which groups its digits while edited, and number, which does not, plus
// another control to hold the focus in between. Tables supply the faces and the pastes, and each
// paste case runs once for every way of pasting.
struct FaceCase {
    const char *name;
    bool limitField;
    long double value;
    const char *display;    // without the focus; '_' stands for the grouping character
    const char *edit;       // with the focus
};

// The display face is rounded to a whole number and grouped: 1234567.6 shows as 1_234_568, and
// -2.5 as -3, not -2. The edit face keeps the decimals, with the locale's comma; only the limit
// field groups there too, as in 1_000,6. A zero in the number field is edited as an empty text.
const FaceCase kFaceCases[] = {
    {"ZeroShowsZeroThenEmpty", false, 0, "0", ""},
    {"RoundedWithoutFocus", false, 1234567.6L, "1_234_568", "1234567,6"},
    {"HalfRoundsAwayFromZero", false, -2.5L, "-3", "-2,5"},
    {"EditTextKeepsEveryDecimal", false, 3.14159L, "3", "3,14159"},
    {"LimitFieldKeepsTheDecimalsOfAPaste", true, 1000.6L, "1_001", "1_000,6"},
    {"LimitFieldGroupsBothFaces", true, 4294967290.0L, "4_294_967_290", "4_294_967_290"},
    {"LimitFieldSmall", true, 20, "20", "20"},
};

class FaceTest : public NumericFieldTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceTest, ShowsDisplayTextWithoutFocusAndEditTextWithIt)
{
    const FaceCase &faceCase = GetParam();
    TCurrencyEdit &field = faceCase.limitField ? *limit : *number;
    // Puts the locale's own grouping character in place of '_', so the table does not depend on
    // which kind of space it is.
    const auto expected = [](const char *text) {
        return QString::fromLatin1(text).replace(QLatin1Char('_'), QLocale().groupSeparator());
    };
    field.SetValue(faceCase.value);
    // Read back rather than taken from the table: the last check is only about what gaining and
    // losing the focus does to the value.
    const long double stored = field.Value();
    EXPECT_EQ(field.text(), expected(faceCase.display));
    EXPECT_TRUE(field.alignment() & Qt::AlignRight);

    form.FocusControl(&field);
    EXPECT_EQ(field.text(), expected(faceCase.edit));
    EXPECT_EQ(bool(field.alignment() & Qt::AlignRight), faceCase.limitField)
        << "the limit field stays right-aligned, the number field turns left";

    form.FocusControl(elsewhere);
    EXPECT_EQ(field.text(), expected(faceCase.display));
    EXPECT_TRUE(field.alignment() & Qt::AlignRight);
    EXPECT_EQ(field.Value(), stored) << "coming and going keeps the value";
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceTest, ::testing::ValuesIn(kFaceCases), CaseName());

TEST_F(NumericFieldTest, TypingAThousandRegroupsWithCaretAtTheEnd)
{
    Edit(*limit, QString());
    const char *const shown[] = {"1", "10", "100", "1 000"};
    for (int i = 0; i < 4; ++i) {
        // Types one digit at a time, since the text must be right after each key. The fourth turns
        // "100" into "1 000", and the caret must end at 5, behind the added separator too.
        QTest::keyClick(limit, "1000"[i]);
        EXPECT_EQ(limit->text(), Grouped(shown[i]));
        EXPECT_EQ(limit->cursorPosition(), limit->text().size());
    }
}

TEST_F(NumericFieldTest, RegroupingKeepsTheCaretsDistanceFromTheEnd)
{
    Edit(*limit, Grouped("1 000"));
    // Position 3 of 5. The 5 typed there gives six characters, "10 500", with the caret at 4: its
    // index moves by one for the digit and its distance of 2 from the end stays, whatever
    // separators move on its left.
    limit->setCursorPosition(limit->text().size() - 2);   // 1 0|00
    QTest::keyClick(limit, '5');
    EXPECT_EQ(limit->text(), Grouped("10 500"));
    EXPECT_EQ(limit->cursorPosition(), limit->text().size() - 2);

    QTest::keyClick(limit, Qt::Key_Backspace);              // 10 5|00 -> 1 0|00
    EXPECT_EQ(limit->text(), Grouped("1 000"));
    EXPECT_EQ(limit->cursorPosition(), limit->text().size() - 2);
}

TEST_F(NumericFieldTest, NumberFieldDoesNotRegroup)
{
    Edit(*number, QString());
    QTest::keyClicks(number, "12345");
    EXPECT_EQ(number->text(), QStringLiteral("12345"));
}

TEST_F(NumericFieldTest, TabSelectsTheWholeText)
{
    limit->SetValue(1234);
    form.FocusControl(elsewhere);
    // Relies on the limit field following this control in the tab order.
    QTest::keyClick(elsewhere, Qt::Key_Tab);
    ASSERT_TRUE(limit->hasFocus());
    EXPECT_EQ(limit->selectedText(), Grouped("1 234"));
}

TEST_F(NumericFieldTest, ProgrammaticFocusSelectsTheWholeText)
{
    number->SetValue(42);
    number->setFocus();
    ASSERT_TRUE(number->hasFocus());
    EXPECT_EQ(number->selectedText(), QStringLiteral("42"));
}

TEST_F(NumericFieldTest, MouseClickDoesNotSelect)
{
    number->SetValue(42);
    // Near the left edge, over or beside the text. Focus that comes by the mouse leaves a caret,
    // where Tab and setFocus select everything.
    QTest::mouseClick(number, Qt::LeftButton, {}, QPoint(3, number->height() / 2));
    ASSERT_TRUE(number->hasFocus());
    EXPECT_EQ(number->text(), QStringLiteral("42"));
    EXPECT_FALSE(number->hasSelectedText());
}

TEST(NumericFieldOpening, ActiveControlHasItsTextSelectedWhenTheWindowOpens)
{
    // Uses a form of its own, because the active control has to be chosen before the window is
    // first shown.
    TForm form;
    auto *field = new TCurrencyEdit(&form);
    form.setCentralWidget(field);
    field->SetDecimalPlaces(0);
    field->SetValue(20);
    form.SetActiveControl(field);

    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), QStringLiteral("20"));
}

TEST_F(NumericFieldTest, LendingTheFocusToABoxNeitherLeavesNorReentersTheField)
{
    // The zeros in front matter: a text rewritten from the value 12 would lose them, so leaving
    // and entering the field again would show.
    Edit(*number, QStringLiteral("0012"));
    // Between the zeros and the 12, at neither end, so that a caret reset to either end is
    // noticed.
    number->setCursorPosition(2);
    int exits = 0;
    number->OnExit = [&](TObject *) { ++exits; };

    BoxProbe closer;
    Application->MessageBox(QStringLiteral("refus"), QStringLiteral("titre"), MB_OK);

    ASSERT_TRUE(closer.seen.has_value());
    // The focus may come back only after some events have been handled once the box closes, hence
    // the wait.
    EXPECT_TRUE(Eventually([&] { return number->hasFocus(); }));
    EXPECT_EQ(number->text(), QStringLiteral("0012")) << "not rewritten from the value";
    EXPECT_EQ(number->cursorPosition(), 2);
    EXPECT_FALSE(number->hasSelectedText());
    EXPECT_EQ(exits, 0);
}

struct PasteCase {
    const char *name;
    const char *clipboard;
    const char *after;
    bool selected;
    int beeps;
};

// Both cases start from "7" in the field. "abc" would not make a number, so the text goes back to
// "7", wholly selected, with one beep. "12" joins the 7 as "712", with nothing selected and no
// beep.
const PasteCase kPasteCases[] = {
    {"NoNumberIsUndone", "abc", "7", true, 1},
    {"NumberIsTaken", "12", "712", false, 0},
};

// The order is tied to kWays in PasteTestName, which uses the enumerator's value as its index.
enum class PasteWay { CtrlV, ShiftInsert, ContextMenu };

// Pastes the clipboard into the field as the user would.
void Paste(TCurrencyEdit &field, PasteWay way)
{
    switch (way) {
    case PasteWay::CtrlV:
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        break;
    case PasteWay::ShiftInsert:
        QTest::keyClick(&field, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case PasteWay::ContextMenu: {
        // Sent with the keyboard as its reason, at a point inside the field; the menu it opens is
        // then found as the active popup.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), field.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&field, &event);
        QWidget *menu = QApplication::activePopupWidget();
        // A failed ASSERT in this helper leaves only Paste, not the test that called it, whose own
        // checks still run.
        ASSERT_NE(menu, nullptr);
        const QList<QAction *> actions = menu->actions();
        const auto pasteAction = std::find_if(actions.begin(), actions.end(), [](QAction *action) {
            // Compared by its beginning, since Qt may put the shortcut after the name, and through
            // QLineEdit's own translation, so it matches in any language loaded.
            return action->text().startsWith(QLineEdit::tr("&Paste"));
        });
        ASSERT_NE(pasteAction, actions.end());
        // The menu serves only to find the action: it is closed first, and the action is then
        // triggered directly.
        menu->close();
        (*pasteAction)->trigger();
        break;
    }
    }
}

class PasteTest : public NumericFieldTest,
                  public ::testing::WithParamInterface<std::tuple<PasteCase, PasteWay>> {};

TEST_P(PasteTest, PastesOnlyWhatReadsAsANumber)
{
    const auto &[pasteCase, way] = GetParam();
    QApplication::clipboard()->setText(QString::fromLatin1(pasteCase.clipboard));
    Edit(*number, QStringLiteral("7"));

    Paste(*number, way);

    EXPECT_EQ(number->text(), QString::fromLatin1(pasteCase.after));
    // Expects either the whole text or no selection at all, so a partly selected text fails in
    // both cases.
    EXPECT_EQ(number->selectedText(), pasteCase.selected ? number->text() : QString());
    EXPECT_EQ(beeps.count, pasteCase.beeps);
}

// A template because the two paste suites have different case types; each needs a `name`. The way
// is added to keep names unique, as in NoNumberIsUndone_CtrlV.
template <class Case>
std::string PasteTestName(const ::testing::TestParamInfo<std::tuple<Case, PasteWay>> &test)
{
    static const char *const kWays[] = {"CtrlV", "ShiftInsert", "ContextMenu"};
    return std::string(std::get<0>(test.param).name) + "_" + kWays[int(std::get<1>(test.param))];
}

const auto kPasteWays = ::testing::Values(PasteWay::CtrlV, PasteWay::ShiftInsert, PasteWay::ContextMenu);

INSTANTIATE_TEST_SUITE_P(Pastes, PasteTest, ::testing::Combine(::testing::ValuesIn(kPasteCases), kPasteWays),
                         PasteTestName<PasteCase>);

// Shift+F10 opens the field's context menu, as the Menu key does, under the caret.
TEST_F(NumericFieldTest, ShiftF10OpensTheContextMenuInEitherField)
{
    for (TCurrencyEdit *field : {limit, number}) {
        Edit(*field, QStringLiteral("12"));
        QTest::keyClick(field, Qt::Key_F10, Qt::ShiftModifier);
        QWidget *menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr) << field->accessibleName().toStdString();
        const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // QRect's bottom is the last row inside the rectangle, so one more pixel gives the first
        // row below the caret: with a top of 4 and a height of 15, bottom is 18 and the menu opens
        // at 19.
        EXPECT_EQ(menu->pos(), field->mapToGlobal(caret.bottomLeft() + QPoint(0, 1)));
        EXPECT_EQ(field->text(), QStringLiteral("12")) << "Shift+F10 typed something";
        // Closed before the next round, which must find its own field's menu as the active popup.
        menu->close();
    }
    EXPECT_EQ(beeps.count, 0);
}

// Zeros before 1234567 pasted over the limit field's whole text: regrouped, 30,000 zeros
// make more characters than a line edit holds, 20,000 do not.
struct LongPasteCase {
    const char *name;
    int zeros;
    bool taken;
};

// 20,000 zeros and seven digits take 6,668 separators, 26,675 characters in all, under QLineEdit's
// default limit of 32,767. 30,007 digits would fit by themselves, but their 10,002 separators
// bring them to 40,009.
const LongPasteCase kLongPasteCases[] = {
    {"HeldWholeIsTaken", 20000, true},
    {"TooLongToHoldIsRefused", 30000, false},
};

class LongPasteTest : public NumericFieldTest,
                      public ::testing::WithParamInterface<std::tuple<LongPasteCase, PasteWay>> {};

TEST_P(LongPasteTest, IsTakenWholeOrRefused)
{
    const auto &[pasteCase, way] = GetParam();
    QApplication::clipboard()->setText(QString(pasteCase.zeros, QLatin1Char('0')) + QStringLiteral("1234567"));
    form.FocusControl(limit);
    // The paste must replace the whole text, so the test stops here unless the focus has selected
    // the field's initial 20.
    ASSERT_EQ(limit->selectedText(), QStringLiteral("20"));

    Paste(*limit, way);

    // The zeros add nothing to the value, while the digits that count come last: a paste cut short
    // would lose them and give another number.
    EXPECT_EQ(limit->Value(), pasteCase.taken ? 1234567 : 20);
    EXPECT_EQ(beeps.count, pasteCase.taken ? 0 : 1);
    EXPECT_EQ(limit->selectedText(), pasteCase.taken ? QString() : QStringLiteral("20"));
}

INSTANTIATE_TEST_SUITE_P(Pastes, LongPasteTest, ::testing::Combine(::testing::ValuesIn(kLongPasteCases), kPasteWays),
                         PasteTestName<LongPasteCase>);

} // namespace
