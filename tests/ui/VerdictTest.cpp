// The number field: Enter gives the verdict in Label2 and keeps the focus; refused values
// show their box and change nothing.
#include "tests/support/BoxProbe.h"
#include "tests/ui/WindowFixture.h"

#include "primes/Verdict.h"

#include <QClipboard>

namespace {
// What the user types into the number field, and the text that answers it.
struct TypedText {
    const char *typed;
    // The verdict expected in Label2 or, in the refusal rows, the text of the message box.
    const char *answer;
};

void PrintTo(const TypedText &row, std::ostream *out)
{
    *out << '"' << row.typed << '"';
}

class NumberFieldVerdict : public WindowTest, public ::testing::WithParamInterface<TypedText> {};

TEST_P(NumberFieldVerdict, EnterWritesItAndKeepsTheFocus)
{
    form->CurrencyEdit2->setFocus();
    Type(form->CurrencyEdit2, QString::fromUtf8(GetParam().typed));
    PressEnter(form->CurrencyEdit2);
    EXPECT_EQ(form->Label2->Caption(), QString::fromUtf8(GetParam().answer));
    EXPECT_EQ(Focused(), form->CurrencyEdit2);
}

// 1000001 is 101 × 9901. Decimals are cut towards zero, so 7,9 is judged as 7 and -1.5 as -1, with
// comma and point both accepted; an empty field counts as 0.
INSTANTIATE_TEST_SUITE_P(
    NumberField, NumberFieldVerdict,
    ::testing::Values(TypedText{"97", "97 est un nombre premier."},
                      TypedText{"1000001", "1000001 n'est pas un nombre premier."},
                      TypedText{"7,9", "7 est un nombre premier."},
                      TypedText{"-1.5", "-1 n'est pas un nombre premier."},
                      TypedText{"", "0 n'est pas un nombre premier."}));

class NumberFieldRefusal : public WindowTest, public ::testing::WithParamInterface<TypedText> {};

TEST_P(NumberFieldRefusal, ShowsItsBoxAndLeavesTheLastVerdict)
{
    // A first verdict on 7 gives Label2 and TestedNumber known contents, so that the refusal can
    // be seen to change neither.
    form->CurrencyEdit2->setFocus();
    Type(form->CurrencyEdit2, QStringLiteral("7"));
    PressEnter(form->CurrencyEdit2);
    // Enter leaves the 7 in the field; unless selected, it would become part of the next number.
    form->CurrencyEdit2->selectAll();
    Type(form->CurrencyEdit2, QString::fromUtf8(GetParam().typed));

    // Must exist before Enter, because the modal box opens and closes inside that key press.
    BoxProbe probe;
    PressEnter(form->CurrencyEdit2);

    ASSERT_TRUE(probe.seen.has_value());
    EXPECT_EQ(probe.seen->caption, QString::fromUtf8(kRefusalCaption));
    EXPECT_EQ(probe.seen->text, QString::fromUtf8(GetParam().answer));
    EXPECT_EQ(probe.seen->icon, QMessageBox::NoIcon);
    EXPECT_EQ(probe.seen->buttons, QStringList{QStringLiteral("OK")});
    // CurrencyEdit2KeyPress ends its BusyCursor before it opens the box.
    EXPECT_FALSE(probe.seen->busyPointer);
    EXPECT_EQ(form->Label2->Caption(), QStringLiteral("7 est un nombre premier."));
    EXPECT_EQ(form->TestedNumber, 7);
    EXPECT_EQ(FocusedAfterTheBox(), form->CurrencyEdit2);
}

// 2147483647, the largest signed 32-bit value, is itself refused, while -2147483649 lies one below
// the smallest.
INSTANTIATE_TEST_SUITE_P(NumberField, NumberFieldRefusal,
                         ::testing::Values(TypedText{"2147483647", kCeilingMessage},
                                           TypedText{"-2147483649", kFloorMessage}));

using PastedNumber = WindowTest;

// Leaving paints 7,999 as 8 but keeps the value. Since 8 is not prime and 7 is, the verdict shows
// whether Enter judged the painted text or the value cut to 7.
TEST_F(PastedNumber, IsJudgedAsTypedAfterLeavingAndComingBack)
{
    QApplication::clipboard()->setText(QStringLiteral("7,999"));
    form->CurrencyEdit2->setFocus();
    QTest::keyClick(form->CurrencyEdit2, Qt::Key_V, Qt::ControlModifier);
    PressTab(form->CurrencyEdit2);
    ASSERT_EQ(form->CurrencyEdit2->text(), QStringLiteral("8")) << "painted rounded";

    QTest::mouseClick(form->CurrencyEdit2, Qt::LeftButton);
    PressEnter(form->CurrencyEdit2);

    EXPECT_EQ(form->Label2->Caption(), QStringLiteral("7 est un nombre premier."));
    EXPECT_EQ(form->CurrencyEdit2->text(), QStringLiteral("7,999"));
}
} // namespace
