// Which typed characters a numeric field takes, which it refuses with a beep, and what its
// key handler sees.
#include "tests/platform/PlatformTestSupport.h"

#include "platform/Exception.h"

#include <QTest>

namespace {

// One key press on a prepared text, with the text, the beeps and the handler call that must
// follow.
struct KeyCase {
    const char *name;
    QLocale::Language language;
    bool limitField;
    const char *before;      // the text, caret at its end
    const char *key;         // what the key types, in UTF-8
    const char *after;       // '_' stands for the locale's grouping character
    int beeps;
    Qt::KeyboardModifiers held = Qt::NoModifier;
    bool handlerSeesIt = true;   // a menu key never reaches the handler
};

// Ctrl and Alt together count as AltGr, which types characters on many keyboards; Alt alone makes
// a menu key.
constexpr Qt::KeyboardModifiers kAltGr = Qt::ControlModifier | Qt::AltModifier;

// A character is judged by the text it would make. A lone "-" passes as the start of a number,
// while "+" or "E" does not. The number field takes two decimals, so "1,5" accepts a 2 but "1,52"
// refuses a 3; the limit field accepts the separator and then no digit after it.
const KeyCase kKeyCases[] = {
    {"Digit", QLocale::French, true, "", "5", "5", 0},
    {"Letter", QLocale::French, true, "12", "a", "12", 1},
    {"Symbol", QLocale::French, true, "1", "*", "1", 1},
    {"LeadingMinus", QLocale::French, true, "", "-", "-", 0},
    {"LonePlusIsNoNumber", QLocale::French, true, "", "+", "", 1},
    {"LoneExponentLetter", QLocale::French, true, "", "E", "", 1},
    {"ExponentWithoutDigits", QLocale::French, true, "1", "e", "1", 1},
    {"PointTypesTheSeparator", QLocale::French, true, "12", ".", "12,", 0},
    {"CommaTypesTheSeparator", QLocale::French, true, "12", ",", "12,", 0},
    {"NoDecimalInLimitField", QLocale::French, true, "12,", "5", "12,", 1},
    {"SecondSeparator", QLocale::French, false, "1,5", ",", "1,5", 1},
    {"SecondDecimal", QLocale::French, false, "1,5", "2", "1,52", 0},
    {"ThirdDecimal", QLocale::French, false, "1,52", "3", "1,52", 1},
    {"MinusInNumberField", QLocale::French, false, "", "-", "-", 0},
    {"DigitAfterMinus", QLocale::French, false, "-", "7", "-7", 0},
    {"SecondMinus", QLocale::French, false, "-", "-", "-", 1},
    {"GroupedWhileTyping", QLocale::French, true, "100", "0", "1_000", 0},
    {"CommaTypesThePointInEnglish", QLocale::English, false, "1", ",", "1.", 0},
    {"PointInEnglish", QLocale::English, false, "1", ".", "1.", 0},
    {"EmojiIsNoNumber", QLocale::French, false, "12", "\U0001F600", "12", 1},
    {"MathDigitIsNoDigit", QLocale::French, true, "12", "\U0001D7D3", "12", 1},
    {"AltLetterIsAMenuKey", QLocale::French, true, "20", "c", "20", 1, Qt::AltModifier, false},
    {"AltExponentLetterIsAMenuKey", QLocale::French, false, "12", "e", "12", 1, Qt::AltModifier, false},
    {"AltDigitIsAMenuKey", QLocale::French, false, "12", "5", "12", 1, Qt::AltModifier, false},
    {"AltShiftLetterIsAMenuKey", QLocale::French, false, "12", "X", "12", 1, Qt::AltModifier | Qt::ShiftModifier, false},
    {"MetaLetterIsAMenuKey", QLocale::French, false, "12", "a", "12", 1, Qt::MetaModifier, false},
    {"MetaDigitIsAMenuKey", QLocale::French, true, "12", "3", "12", 1, Qt::MetaModifier, false},
    {"AltGrDigitTypesIt", QLocale::French, false, "12", "5", "125", 0, kAltGr},
    {"AltGrLetterIsChecked", QLocale::French, false, "12", "a", "12", 1, kAltGr},
};

// Presses and releases the key that types `text`, as the keyboard would.
void PressKeyTyping(QWidget *field, const QString &text, Qt::KeyboardModifiers held)
{
    // The text must not be empty.
    const QChar first = text.front();
    // Size counts UTF-16 units, so a character outside the basic plane has size 2 and is neither
    // letter nor digit here. The ASCII bound keeps accented letters and other scripts' digits out
    // of the arithmetic below.
    const bool letter = text.size() == 1 && first.isLetter() && first.unicode() < 0x80;
    const bool digit = text.size() == 1 && first.isDigit() && first.unicode() < 0x80;
    // Qt numbers these keys by their upper-case character: "e" gives Key_A + 4, "5" gives Key_0 +
    // 5, and "*" is its own code. A wide character has no key code.
    const Qt::Key code = letter ? Qt::Key(Qt::Key_A + first.toUpper().unicode() - 'A')
        : digit                 ? Qt::Key(Qt::Key_0 + first.unicode() - '0')
        : text.size() == 1      ? Qt::Key(first.unicode())
                                : Qt::Key_unknown;
    // The text goes along with the code, since "x" and "X" share one code.
    QTest::sendKeyEvent(QTest::Click, field, code, text, held);
}

class KeyTest : public NumericFieldTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, TakesOrRefusesTheCharacter)
{
    const KeyCase &keyCase = GetParam();
    // Stays in force to the end of the test: the expected grouping character below is read from
    // the same default locale.
    const ScopedLocale locale{QLocale(keyCase.language)};
    TCurrencyEdit &field = keyCase.limitField ? *limit : *number;
    Edit(field, QString::fromLatin1(keyCase.before));
    QString seen;
    field.OnKeyPress = [&](TObject *sender, QChar &key) {
        EXPECT_EQ(sender, &field);
        // Called once per UTF-16 unit, so U+1F600 adds two halves here, though its row expects a
        // single beep.
        seen.append(key);
    };
    const QString key = QString::fromUtf8(keyCase.key);

    PressKeyTyping(&field, key, keyCase.held);

    EXPECT_EQ(field.text(), QString::fromLatin1(keyCase.after).replace(QLatin1Char('_'), QLocale().groupSeparator()));
    EXPECT_EQ(beeps.count, keyCase.beeps);
    // The handler gets the key as typed, before it is turned into the separator: in
    // PointTypesTheSeparator it sees "." while the text gains ",".
    EXPECT_EQ(seen, keyCase.handlerSeesIt ? key : QString())
        << "the handler sees every typed character first, a wide one as its two halves";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest, ::testing::ValuesIn(kKeyCases), CaseName());

TEST_F(NumericFieldTest, TypedCharacterReplacesTheSelection)
{
    Edit(*number, QStringLiteral("123"));
    // Selects "23", so the 9 replaces both digits and leaves "19".
    number->setSelection(1, 2);
    QTest::keyClick(number, '9');
    EXPECT_EQ(number->text(), QStringLiteral("19"));
}

TEST_F(NumericFieldTest, EnterWithAnyModifierGoesToTheHandlerAndNoFurther)
{
    Edit(*number, QStringLiteral("12"));
    QString seen;
    number->OnKeyPress = [&](TObject *, QChar &key) { seen.append(key); };
    const std::pair<Qt::Key, Qt::KeyboardModifiers> enters[] = {
        {Qt::Key_Return, Qt::NoModifier},     {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Return, Qt::ShiftModifier},  {Qt::Key_Return, Qt::ControlModifier},
        {Qt::Key_Return, Qt::AltModifier},    {Qt::Key_Enter, Qt::KeypadModifier | Qt::ControlModifier},
    };

    // Ctrl with Return carries a line feed and the other five a carriage return, yet the handler
    // must see character 13 for all six.
    for (const auto &[key, held] : enters)
        QTest::sendKeyEvent(QTest::Click, number, key, held == Qt::ControlModifier ? "\n" : "\r", held);

    EXPECT_EQ(seen, QString(std::size(enters), QChar(13)));
    EXPECT_EQ(number->text(), QStringLiteral("12"));
    EXPECT_EQ(beeps.count, 0);
    // Enter must not move on to another control either.
    EXPECT_TRUE(number->hasFocus());
}

TEST_F(NumericFieldTest, HandlerSettingTheKeyToZeroDropsIt)
{
    Edit(*number, QString());
    // A null character means that the handler has dealt with the key: nothing is typed, and there
    // is no beep as there would be for a refused character.
    number->OnKeyPress = [](TObject *, QChar &key) { key = QChar(); };
    QTest::keyClick(number, '5');
    EXPECT_EQ(number->text(), QString());
    EXPECT_EQ(beeps.count, 0);
}

TEST_F(NumericFieldTest, ExceptionInTheKeyHandlerIsShownAndDropsTheKey)
{
    Edit(*number, QStringLiteral("1"));
    number->OnKeyPress = [](TObject *, QChar &) { throw Exception(QStringLiteral("Erreur au chargement du flux")); };
    // Set up before the key press, because the box opens while that key is being handled.
    BoxProbe closer;

    QTest::keyClick(number, '2');

    // The exception's text has no full stop; the box adds one.
    ExpectBox(closer.seen, QStringLiteral("Quorvane"), QMessageBox::Critical,
              QStringLiteral("Erreur au chargement du flux."));
    EXPECT_EQ(number->text(), QStringLiteral("1"));
    EXPECT_EQ(beeps.count, 0);
}

TEST_F(NumericFieldTest, EscapeRestoresTheStoredValueSelected)
{
    limit->SetValue(1500);
    // The focus selects the whole text, so "42" replaces "1 500" instead of adding to it.
    form.FocusControl(limit);
    QTest::keyClicks(limit, "42");
    QList<QChar> seen;
    // Attached only after the typing, so that it records the Escape key alone.
    limit->OnKeyPress = [&](TObject *, QChar &key) { seen.append(key); };

    QTest::keyClick(limit, Qt::Key_Escape);

    EXPECT_EQ(seen, QList<QChar>{QChar(27)});
    // The typed "42" never became the value, so the stored 1500 can be shown again, grouped.
    EXPECT_EQ(limit->text(), Grouped("1 500"));
    EXPECT_EQ(limit->selectedText(), limit->text());
    EXPECT_EQ(beeps.count, 0);
}

TEST_F(NumericFieldTest, BackspaceMayLeaveWhatTypingWouldRefuse)
{
    // Deleting the 3 leaves "1E", the very text that the ExponentWithoutDigits row refuses when it
    // is typed. Backspace must be let through, or such a number could not be erased one character
    // at a time.
    Edit(*number, QStringLiteral("1E3"));
    QTest::keyClick(number, Qt::Key_Backspace);
    EXPECT_EQ(number->text(), QStringLiteral("1E"));
    EXPECT_EQ(beeps.count, 0);
}

} // namespace
