#include "platform/NumericText.h"

#include "platform/LongDoubleText.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

// Reads a cleaned text into the form ReadLongDouble takes: "[-]digits[.digits][e[-]digits]".
// Empty when the text does not follow that grammar.
std::string AsciiNumber(const QString &clean, const QString &decimal)
{
    // Where the decimal separator is a comma, "+1,5E3" becomes "1.5e3". The plus sign is dropped
    // because from_chars takes none before the mantissa.
    std::string ascii;
    qsizetype at = 0;
    const auto takeSign = [&] {
        if (at < clean.size() && IsSign(clean[at])) {
            if (clean[at] == QLatin1Char('-'))
                ascii += '-';
            ++at;
        }
    };
    const auto takeDigits = [&] {
        const qsizetype start = at;
        for (; at < clean.size() && IsAsciiDigit(clean[at]); ++at)
            ascii += char(clean[at].unicode());
        return at - start;
    };

    takeSign();
    qsizetype mantissaDigits = takeDigits();
    // Every text starts with an empty separator, so without the first test a point would be added
    // that nobody typed.
    if (!decimal.isEmpty() && QStringView(clean).sliced(at).startsWith(decimal)) {
        at += decimal.size();
        ascii += '.';
        mantissaDigits += takeDigits();
    }
    // Digits on one side of the separator are enough: ",5" and "5," pass, a separator alone does
    // not.
    if (mantissaDigits == 0)
        return {};
    if (at < clean.size() && (clean[at] == QLatin1Char('E') || clean[at] == QLatin1Char('e'))) {
        ++at;
        ascii += 'e';
        takeSign();
        if (takeDigits() == 0)
            return {};
    }
    // Stopping short of the end means a stray character, such as the x in "12x", and rejects the
    // whole text.
    return at == clean.size() ? ascii : std::string();
}

QString GroupDigits(const QString &digits, const QString &separator)
{
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: "1234567" gets one at i
        // = 1 (6 left) and one at i = 4 (3 left). The test on i keeps "123" from starting with
        // one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

// The value in fixed notation with `decimals` places, or the fewest that read back as the
// value, at the full precision of a long double: a double would turn the field's largest
// values into "inf", which reads as no number. A long double reads back whole from at most
// this many places, the tiniest apart.
constexpr int kMostPlaces = 4951;

std::string FixedWith(long double value, int decimals)
{
    std::string fixed(64, '\0');
    for (;;) {
        char *const first = fixed.data();
        const std::to_chars_result written =
            std::to_chars(first, first + fixed.size(), value, std::chars_format::fixed, decimals);
        if (written.ec == std::errc())
            return fixed.substr(0, std::size_t(written.ptr - first));
        fixed.resize(fixed.size() * 2);
    }
}

// Asked for the fewest places itself, since not every C++ library finds them for a long double
// (MinGW's prints every digit the type holds).
QString FixedNotation(long double value, std::optional<int> decimals)
{
    if (decimals)
        return QString::fromStdString(FixedWith(value, *decimals));
    std::string fixed;
    for (int places = 0; places <= kMostPlaces; ++places) {
        fixed = FixedWith(value, places);
        if (ReadLongDouble(fixed) == value)
            break;
    }
    return QString::fromStdString(fixed);
}

long double RoundedHalfAwayFromZero(long double value, int decimals)
{
    // 0.125 at two places scales to 12.5, rounds to 13 and gives 0.13, where to_chars alone would
    // settle the tie to the even digit, 0.12.
    const long double scale = std::pow(10.0L, decimals);
    const long double scaled = value * scale;
    // A value too large to scale has no fraction to round.
    return std::isfinite(scaled) ? std::round(scaled) / scale : value;
}

} // namespace

QString CleanNumberText(const QString &text)
{
    const QLocale locale;
    QString clean = text.trimmed();
    // Grouping has to go before the separators are unified. In a locale that groups with '.',
    // "1.234,5" becomes "1234,5"; the other way round it would hold two decimal separators.
    if (!locale.groupSeparator().isEmpty())
        clean.remove(locale.groupSeparator());
    const QString decimal = locale.decimalPoint();
    for (const QLatin1Char separator : {QLatin1Char('.'), QLatin1Char(',')})
        clean.replace(separator, decimal);
    return clean;
}

std::optional<long double> ReadCleanNumber(const QString &clean)
{
    if (clean.isEmpty() || clean == QLatin1String("-"))
        return 0.0L;
    const std::string ascii = AsciiNumber(clean, QLocale().decimalPoint());
    if (ascii.empty())
        return std::nullopt;
    return ReadLongDouble(ascii);
}

qsizetype DecimalsInCleanNumber(const QString &clean)
{
    const QString decimal = QLocale().decimalPoint();
    const qsizetype at = clean.indexOf(decimal);
    // "12,50" gives 5 - 2 - 1 = 2. An exponent is counted too, so "1,5E3" gives 3.
    return at < 0 ? 0 : clean.size() - at - decimal.size();
}

QString GroupCleanNumber(const QString &clean)
{
    qsizetype start = 0;
    // Skips a sign, so that "-1234,5" is cut into "-", "1234" and ",5" and only the middle part is
    // grouped.
    while (start < clean.size() && !IsAsciiDigit(clean[start]))
        ++start;
    qsizetype end = start;
    while (end < clean.size() && IsAsciiDigit(clean[end]))
        ++end;
    return clean.left(start) + GroupDigits(clean.mid(start, end - start), QLocale().groupSeparator())
        + clean.mid(end);
}

QString FormatNumber(long double value, const NumberLayout &layout)
{
    if (layout.decimals)
        value = RoundedHalfAwayFromZero(value, *layout.decimals);
    // Has to follow the rounding: -0.004 at two places becomes negative zero only there, and it
    // compares equal to 0.
    if (value == 0)
        value = 0; // no "-0"
    const QString ascii = FixedNotation(value, layout.decimals);

    const QLocale locale;
    const bool negative = ascii.startsWith(QLatin1Char('-'));
    const qsizetype point = ascii.indexOf(QLatin1Char('.'));
    // For "-12.5" the point is at 3, so two characters are taken from index 1. Without a point,
    // the length -1 takes the rest.
    QString integer = ascii.mid(negative ? 1 : 0, point < 0 ? -1 : point - (negative ? 1 : 0));
    if (layout.grouped)
        integer = GroupDigits(integer, locale.groupSeparator());
    QString text = (negative ? QStringLiteral("-") : QString()) + integer;
    if (point >= 0)
        text += locale.decimalPoint() + ascii.mid(point + 1);
    return text;
}

NumberLayout LayoutOfDisplayFormat(const QString &format)
{
    // A format without a point means 0 decimals, not unset ones, so ",0" rounds to a whole number.
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    return {.decimals = point < 0 ? 0 : int(format.mid(point + 1).count(QLatin1Char('0'))),
            .grouped = format.contains(QLatin1Char(','))};
}
