#pragma once

#include <QString>

#include <optional>

// The texts of a numeric field, in Qt's default locale: what the user typed read as a
// number, and a number written for the field's two faces.

// The text as the field reads it: spaces at both ends and every grouping character of the
// locale removed, '.' and ',' standing for the locale's decimal separator.
QString CleanNumberText(const QString &text);

// A cleaned text as a number: optional sign, digits with at most one decimal separator, an
// optional exponent (E or e, optional sign, digits). An empty text and a lone minus sign
// read as 0; anything else, or a number out of range, reads as nothing.
std::optional<long double> ReadCleanNumber(const QString &clean);

// How many characters follow the decimal separator of a cleaned text (0 without one).
qsizetype DecimalsInCleanNumber(const QString &clean);

// The cleaned text with the locale's grouping character between each three digits of its
// first run of digits (the integer part).
QString GroupCleanNumber(const QString &clean);

// How a number is written: rounded half away from zero to `decimals` places, or without
// `decimals` with just the digits it takes to read back as the same value.
struct NumberLayout {
    std::optional<int> decimals;
    bool grouped = false;
};
QString FormatNumber(long double value, const NumberLayout &layout);

// A display format such as ",0" or ",0.00": a ',' asks for grouping, the '0's after the
// '.' are the decimal places, always shown.
NumberLayout LayoutOfDisplayFormat(const QString &format);
