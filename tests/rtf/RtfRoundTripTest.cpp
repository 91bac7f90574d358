// What the writer produces, the reader gives back whole: text and formatting.
#include "RtfReader.h"
#include "RtfWriter.h"

#include "RtfTestSupport.h"

#include <gtest/gtest.h>

namespace {

using rtf::CharFormat;
using rtf::Paragraph;
using rtf::RichDocument;

RichDocument OneParagraph(std::u16string text, CharFormat format = {})
{
    RichDocument document;
    // emplace_back returns the new paragraph, so the text goes straight into it.
    document.paragraphs.emplace_back().Append(text, format);
    return document;
}

struct RoundTripCase {
    const char *name;
    RichDocument document;
};

// Lets GoogleTest print a case by its name; it is found through the namespace it shares with
// RoundTripCase.
std::ostream &operator<<(std::ostream &out, const RoundTripCase &c) { return out << c.name; }

// Gives one paragraph per text; an empty text still makes a paragraph, with an empty string
// appended to it.
RichDocument Paragraphs(std::initializer_list<std::u16string> texts)
{
    RichDocument document;
    for (const std::u16string &text : texts)
        document.paragraphs.emplace_back().Append(text, CharFormat{});
    return document;
}

// Mixes formats within a paragraph and across a paragraph break, so that a format leaking from one
// run into the next would show. Sizes are in half points: 20 is 10 pt, and the odd 17 is 8.5 pt,
// which whole points could not carry.
RichDocument Formatted()
{
    const CharFormat plain = FontFormat(u"DejaVu Sans", 20);
    CharFormat bold = plain;
    bold.bold = true;
    CharFormat italicRed{u"Liberation Serif", 28, false, true, false, 0xCC0000u};
    CharFormat underlinedBlue{u"Liberation Serif", 17, true, false, true, 0x0000FFu};
    RichDocument document;
    Paragraph &first = document.paragraphs.emplace_back();
    first.Append(u"2 3 5 ", plain);
    first.Append(u"7 11 ", bold);
    first.Append(u"13 ", italicRed);
    document.paragraphs.emplace_back().Append(u"17 19", underlinedBlue);
    return document;
}

class RtfRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfRoundTrip, ReadsBackWhatWasWritten)
{
    const RichDocument &document = GetParam().document;
    const std::string written = rtf::WriteRtf(document);
    const std::optional<RichDocument> read = rtf::ReadRtf(written);
    // Must stop the test here on failure, since the next line dereferences the optional.
    ASSERT_TRUE(read.has_value()) << written;
    EXPECT_EQ(*read, document) << written;
}

// Several cases aim at one hazard each. U+0081, U+008D, U+008F, U+0090 and U+009D have no
// character in Windows-1252; U+1F600 takes two UTF-16 units; SpecialCharacters is text that looks
// like RTF control words and must come back as text. A document with no paragraph must also stay
// distinct from one with a single empty paragraph.
INSTANTIATE_TEST_SUITE_P(
    Documents, RtfRoundTrip,
    testing::Values(
        RoundTripCase{"AsciiList", OneParagraph(u"2 3 5 7 11 13 17 19 23 ")},
        RoundTripCase{"FrenchAccents", OneParagraph(u"Élève à l'école : où ça ? « Œuvre » ÿ ÇÀÉÈÊËÎÏÔÙÛÜ")},
        RoundTripCase{"Windows1252Controls", OneParagraph(u"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ\u0081\u008D\u008F\u0090\u009D")},
        RoundTripCase{"OutsideWindows1252", OneParagraph(u"Ωπ ЖЯ 中文 \U0001F600 \uFFFD \u2011")},
        RoundTripCase{"SpecialCharacters", OneParagraph(u"{a} \\b; \\par \\'e9 {\\rtf1 }")},
        RoundTripCase{"ControlCharacters", OneParagraph(u"a\tb\u2028c\u0001\u001F\u00A0d")},
        RoundTripCase{"OptionalHyphen", OneParagraph(u"opti\u00ADmal\u00AD")},
        RoundTripCase{"Paragraphs", Paragraphs({u"first", u"", u"third", u""})},
        RoundTripCase{"OneEmptyParagraph", Paragraphs({u""})},
        RoundTripCase{"NoParagraph", RichDocument{}},
        RoundTripCase{"LeadingSpacesAndDigits", OneParagraph(u"  42  ")},
        RoundTripCase{"Formatting", Formatted()},
        RoundTripCase{"FontNameWithSpecials", OneParagraph(u"x", FontFormat(u"A;B{C}\\É中"))}),
    CaseName());

struct EncodingCase {
    std::u16string text;
    const char *expected;
};

class RtfWriterEncoding : public testing::TestWithParam<EncodingCase> {};

// Word processors that read only 8-bit RTF must still see Windows-1252 characters.
TEST_P(RtfWriterEncoding, WritesEachCharacterAsRtfDoes)
{
    const std::string written = rtf::WriteRtf(OneParagraph(GetParam().text));
    // Searches for the expected piece anywhere, because the header and the paragraph's own control
    // words surround it.
    EXPECT_NE(written.find(GetParam().expected), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(Characters, RtfWriterEncoding,
                         testing::Values(EncodingCase{u"é", "\\'e9"}, EncodingCase{u"€", "\\'80"},
                                         EncodingCase{u"Ÿ", "\\'9f"}, EncodingCase{u"中", "\\u20013\\'3f"},
                                         EncodingCase{u"\uFFFD", "\\u-3\\'3f"}, EncodingCase{u"{", "\\{"},
                                         EncodingCase{u"\\", "\\\\"}, EncodingCase{u"\t", "\\tab "},
                                         EncodingCase{u"\u00AD", "\\-"}));

TEST(RtfWriter, WritesAWindows1252DocumentWithAFontTable)
{
    const std::string written = rtf::WriteRtf(OneParagraph(u"2 3 ", FontFormat(u"DejaVu Sans", 20)));
    EXPECT_TRUE(written.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << written;
    EXPECT_NE(written.find("{\\fonttbl{\\f0\\fnil\\fcharset0 DejaVu Sans;}}"), std::string::npos) << written;
    // The space after \fs20 ends the control word and is not text; the one after 3 belongs to the
    // text and must be kept.
    EXPECT_NE(written.find("\\f0\\fs20 2 3 \\par"), std::string::npos) << written;
}

} // namespace
