// Reading a numeric field's value from whatever its text holds, in two locales.
#include "tests/platform/PlatformTestSupport.h"

#include <QTest>

namespace {

struct ValueCase {
    const char *name;
    QLocale::Language language;
    const char *text;               // '_' stands for the locale's grouping character
    long double limitValue;         // read from the limit field: at least 20, at most 4294967290
    long double numberValue;        // read from the number field: no bounds
};

// Texts without a number read as the lower bound, 20, or as 0 in the number field. Numbers are
// bounded once read: -7,25 gives -7.25 in the number field but 20 in the limit field. In French
// both the comma and the point mark decimals; in English the comma is grouping and drops out, so
// 1,5 is 15, which the limit field raises to 20.
const ValueCase kValueCases[] = {
    {"Empty", QLocale::French, "", 20, 0},
    {"LoneMinus", QLocale::French, "-", 20, 0},
    {"LonePlusIsMinValue", QLocale::French, "+", 20, 0},
    {"LoneSeparatorIsMinValue", QLocale::French, ",", 20, 0},
    {"ExponentWithoutDigitsIsMinValue", QLocale::French, "1E", 20, 0},
    {"SpacesAtEndsAndGrouping", QLocale::French, " 1_000 ", 1000, 1000},
    {"CommaFrench", QLocale::French, "1,5", 20, 1.5L},
    {"PointFrench", QLocale::French, "1.5", 20, 1.5L},
    {"Exponent", QLocale::French, "1e3", 1000, 1000},
    {"NegativeDecimal", QLocale::French, "-7,25", 20, -7.25L},
    {"BelowLowerBound", QLocale::French, "5", 20, 5},
    {"AboveUpperBound", QLocale::French, "99999999999", 4294967290.0L, 99999999999.0L},
    {"CommaEnglishIsGrouping", QLocale::English, "1,5", 20, 15},
    {"PointEnglish", QLocale::English, "1.5", 20, 1.5L},
    {"SpacesAtEndsAndGroupingEnglish", QLocale::English, " 1_000 ", 1000, 1000},
    {"ExponentEnglish", QLocale::English, "1e3", 1000, 1000},
};

enum class Field { Limit, Number };

class ValueReadTest : public NumericFieldTest,
                      public ::testing::WithParamInterface<std::tuple<ValueCase, Field>> {};

TEST_P(ValueReadTest, ReadsTheTextWithoutChangingIt)
{
    const auto &[valueCase, which] = GetParam();
    // This must come before the text is built: QLocale() below is the default locale set here, and
    // the grouping character is taken from it. The old default returns when the test ends.
    const ScopedLocale locale{QLocale(valueCase.language)};
    TCurrencyEdit &field = which == Field::Limit ? *limit : *number;
    const QString text = QString::fromLatin1(valueCase.text).replace(QLatin1Char('_'), QLocale().groupSeparator());

    Edit(field, text);

    EXPECT_EQ(field.Value(), which == Field::Limit ? valueCase.limitValue : valueCase.numberValue);
    // Bounding touches only the value returned: with 5 in the limit field, Value() gives 20 and
    // the text stays 5.
    EXPECT_EQ(field.text(), text);
    EXPECT_EQ(beeps.count, 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, ValueReadTest,
                         ::testing::Combine(::testing::ValuesIn(kValueCases),
                                            ::testing::Values(Field::Limit, Field::Number)),
                         [](const auto &test) {
                             // Gives names such as Empty_Limit. GoogleTest needs them unique, and
                             // the field's suffix tells apart the two runs of each text.
                             return std::string(std::get<0>(test.param).name)
                                 + (std::get<1>(test.param) == Field::Limit ? "_Limit" : "_Number");
                         });

TEST_F(NumericFieldTest, ValueWithoutFocusIsTheStoredValueNotTheRoundedDisplay)
{
    // SetUp left the focus on the button, so the field shows its display format, which has no
    // decimals: 7.9 is painted as 8.
    number->SetValue(7.9L);
    EXPECT_EQ(number->text(), QStringLiteral("8"));
    EXPECT_EQ(number->Value(), 7.9L);
}

// A text with more decimals than the field paints (a paste brings them): leaving and coming
// back keeps every one, and reading never goes through the rounded text.
struct PreciseCase {
    const char *name;
    bool limitField;
    const char *text;       // '_' stands for the locale's grouping character
    long double value;
    const char *display;
};

// The decimal commas count on a default locale that uses them, as no ScopedLocale is set here; one
// that groups with the comma would read 7,999 as 7999. The last row also fixes that -0.004 is
// painted as 0, with no minus sign.
const PreciseCase kPreciseCases[] = {
    {"LimitField", true, "1_000,6", 1000.6L, "1_001"},
    {"NumberField", false, "7,999", 7.999L, "8"},
    {"NumberFieldNegative", false, "-0,004", -0.004L, "0"},
};

class PreciseValueTest : public NumericFieldTest, public ::testing::WithParamInterface<PreciseCase> {};

TEST_P(PreciseValueTest, KeepsEveryDecimalAcrossFocusChanges)
{
    const PreciseCase &precise = GetParam();
    TCurrencyEdit &field = precise.limitField ? *limit : *number;
    const auto withGrouping = [](const char *text) {
        return QString::fromLatin1(text).replace(QLatin1Char('_'), QLocale().groupSeparator());
    };
    Edit(field, withGrouping(precise.text));

    form.FocusControl(elsewhere);
    EXPECT_EQ(field.text(), withGrouping(precise.display));
    EXPECT_EQ(field.Value(), precise.value);

    // The edit text has to come from the stored value: rebuilt from the painted 1 001, it would
    // have lost the 1000.6.
    form.FocusControl(&field);
    EXPECT_EQ(field.text(), withGrouping(precise.text));
    EXPECT_EQ(field.Value(), precise.value);
}

INSTANTIATE_TEST_SUITE_P(Texts, PreciseValueTest, ::testing::ValuesIn(kPreciseCases), CaseName());

TEST_F(NumericFieldTest, ValueBeyondADoubleReadsBackFromBothFaces)
{
    // A double ends near 1.8e308, so passing through one would turn this value into infinity. The
    // test needs a long double with a wider range than double.
    Edit(*number, QStringLiteral("1e400"));
    form.FocusControl(elsewhere);
    EXPECT_FALSE(number->text().contains(QStringLiteral("inf")));
    EXPECT_EQ(number->Value(), 1e400L);

    form.FocusControl(number);
    EXPECT_EQ(number->Value(), 1e400L) << "the edit text reads as the stored value";
}

} // namespace
