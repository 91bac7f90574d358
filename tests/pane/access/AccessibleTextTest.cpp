// What a screen reader is told of a document: int offsets, answers cut to the limit, and the
// units it reads by.
#include "pane/access/AccessibleText.h"
#include "pane/store/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using pane::access::kAccessibleTextLimit;
using pane::Position;
using pane::access::TextRange;
using pane::access::TextUnit;

pane::store::Document DocumentOf(std::u16string_view text)
{
    pane::store::DocumentBuilder builder;
    builder.Append(text, pane::store::FormatTable::kPaneFormat);
    return builder.Finish();
}

// One paragraph of digits and spaces, as long as asked, with a character outside the Basic
// Multilingual Plane (two UTF-16 units) across each place a piece would end.
pane::store::Document LongParagraph(Position length)
{
    std::u16string text;
    text.reserve(std::size_t(length));
    while (Position(text.size()) < length)
        text += u"1234567 ";
    text.resize(std::size_t(length));
    for (Position at = kAccessibleTextLimit; at < length; at += kAccessibleTextLimit) {
        text[std::size_t(at - 1)] = 0xD83D;
        text[std::size_t(at)] = 0xDE00;
    }
    return DocumentOf(text);
}

TEST(AccessibleOffsets, PositionsPastAnIntReadAsTheEnd)
{
    EXPECT_EQ(pane::access::ToOffset(0), 0);
    EXPECT_EQ(pane::access::ToOffset(-3), 0);
    EXPECT_EQ(pane::access::ToOffset(INT_MAX - 1), INT_MAX - 1);
    EXPECT_EQ(pane::access::ToOffset(INT_MAX), INT_MAX);
    EXPECT_EQ(pane::access::ToOffset(2178719347), INT_MAX);   // the end of the longest list

    const pane::store::Document document = DocumentOf(u"2 3 5 7 ");
    EXPECT_EQ(pane::access::FromOffset(document, -1), 0);
    EXPECT_EQ(pane::access::FromOffset(document, 3), 3);
    EXPECT_EQ(pane::access::FromOffset(document, 9), 8);
    EXPECT_EQ(pane::access::FromOffset(document, INT_MAX), 8);
}

TEST(AccessibleText, IsCutToTheLimitBeforeASurrogatePair)
{
    const pane::store::Document document = LongParagraph(kAccessibleTextLimit + 100);
    const QString whole = pane::access::AccessibleText(document, 0, document.Length());
    // The pair at the limit would be split: the answer stops before it.
    EXPECT_EQ(whole.size(), kAccessibleTextLimit - 1);
    EXPECT_FALSE(whole.back().isHighSurrogate());
    EXPECT_EQ(pane::access::AccessibleText(document, 10, document.Length()).size(), kAccessibleTextLimit);
    EXPECT_EQ(pane::access::AccessibleText(document, 5, 12), QStringLiteral("67 1234"));
    EXPECT_EQ(pane::access::AccessibleText(document, 12, 5), QString());
}

struct UnitCase {
    Position at;
    TextUnit unit;
    const char16_t *expected;
};

TEST(AccessibleUnits, CoverTheTextWithoutGaps)
{
    const std::u16string text = u"Deux nombres. Trois ici!\n2 3 5\nfin";
    const pane::store::Document document = DocumentOf(text);
    const Position end = document.Length();
    const UnitCase cases[] = {
        {0, TextUnit::Character, u"D"},
        {end, TextUnit::Character, u""},
        {0, TextUnit::Word, u"Deux "},
        {4, TextUnit::Word, u"Deux "},                  // a space belongs to the word before it
        {12, TextUnit::Word, u"nombres. "},             // nor does punctuation
        {25, TextUnit::Word, u"2 "},
        {end, TextUnit::Word, u""},
        {3, TextUnit::Sentence, u"Deux nombres. "},
        {14, TextUnit::Sentence, u"Trois ici!\n"},
        {26, TextUnit::Sentence, u"2 3 5\n"},
        {7, TextUnit::Paragraph, u"Deux nombres. Trois ici!\n"},
        {24, TextUnit::Paragraph, u"Deux nombres. Trois ici!\n"},   // the break ends its paragraph
        {25, TextUnit::Paragraph, u"2 3 5\n"},
        {end, TextUnit::Paragraph, u"fin"},
        {9, TextUnit::Whole, text.c_str()},
    };
    for (const UnitCase &unit : cases) {
        const TextRange range = pane::access::UnitAround(document, unit.at, unit.unit);
        EXPECT_EQ(document.Text(range.from, range.to), std::u16string(unit.expected))
            << "at " << unit.at << ", unit " << int(unit.unit);
    }
}

TEST(AccessibleUnits, AnEmptyLastParagraphAfterABreak)
{
    const pane::store::Document document = DocumentOf(u"2 3\n");
    EXPECT_EQ(pane::access::UnitAround(document, 4, TextUnit::Paragraph), (TextRange{4, 4}));
    EXPECT_EQ(pane::access::UnitAround(document, 3, TextUnit::Paragraph), (TextRange{0, 4}));
}

TEST(AccessibleUnits, CharacterIsAWholeGraphemeWherePositionFallsInside)
{
    // "e" with a combining acute accent, then a pair of surrogates.
    const pane::store::Document document = DocumentOf(u"e\u0301\U0001F600!");
    EXPECT_EQ(pane::access::UnitAround(document, 1, TextUnit::Character), (TextRange{0, 2}));
    EXPECT_EQ(pane::access::UnitAround(document, 3, TextUnit::Character), (TextRange{2, 4}));
}

TEST(AccessibleUnits, ALongParagraphComesInPiecesAtFixedPlaces)
{
    // A list is one paragraph: reading it by paragraphs, sentences or as a whole goes piece by
    // piece, each piece starting where the one before ended, never inside a surrogate pair.
    const Position length = 2 * kAccessibleTextLimit + 1000;
    const pane::store::Document document = LongParagraph(length);
    const Position second = kAccessibleTextLimit - 1;   // moved back before the pair
    const Position third = 2 * kAccessibleTextLimit - 1;
    for (const TextUnit unit : {TextUnit::Paragraph, TextUnit::Sentence, TextUnit::Whole}) {
        SCOPED_TRACE(int(unit));
        EXPECT_EQ(pane::access::UnitAround(document, 0, unit), (TextRange{0, second}));
        EXPECT_EQ(pane::access::UnitAround(document, second - 1, unit), (TextRange{0, second}));
        EXPECT_EQ(pane::access::UnitAround(document, second, unit), (TextRange{second, third}));
        EXPECT_EQ(pane::access::UnitAround(document, second + 1, unit), (TextRange{second, third}));
        EXPECT_EQ(pane::access::UnitAround(document, length - 1, unit), (TextRange{third, length}));
    }
    EXPECT_EQ(pane::access::UnitAround(document, length, TextUnit::Whole), (TextRange{third, length}));
}

} // namespace
