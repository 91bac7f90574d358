// What the writer produces, the reader gives back whole: text and formatting.
#include "pane/rtf/ControlCharacters.h"
#include "pane/rtf/RtfReader.h"
#include "pane/rtf/RtfWriter.h"
#include "tests/support/DocumentChecks.h"

#include "tests/pane/rtf/RtfTestSupport.h"

#include <gtest/gtest.h>

namespace {

using pane::store::CharFormat;

// The default format has no font name and no size, so cases that leave it out are about text
// alone.
Paragraphs OneParagraph(std::u16string text, CharFormat format = {})
{
    return {{TextRun{std::move(text), std::move(format)}}};
}

struct RoundTripCase {
    const char *name;
    Paragraphs document;
};

std::ostream &operator<<(std::ostream &out, const RoundTripCase &c) { return out << c.name; }

// An empty text becomes a paragraph without runs, not one with an empty run. ParagraphsOf yields
// the same shape, and the comparison after the round trip would fail on anything else.
Paragraphs PlainParagraphs(std::initializer_list<std::u16string> texts)
{
    Paragraphs document;
    for (const std::u16string &text : texts) {
        document.emplace_back();
        if (!text.empty())
            document.back().push_back(TextRun{text, CharFormat{}});
    }
    return document;
}

Paragraphs Formatted()
{
    const CharFormat plain = FontFormat(u"DejaVu Sans", 20);
    CharFormat bold = plain;
    bold.bold = true;
    CharFormat italicRed = FontFormat(u"Liberation Serif", 28);
    italicRed.italic = true;
    italicRed.color = 0xCC0000u;
    CharFormat underlinedBlue = FontFormat(u"Liberation Serif", 17);
    underlinedBlue.bold = underlinedBlue.underline = true;
    underlinedBlue.color = 0x0000FFu;
    return {{{u"2 3 5 ", plain}, {u"7 11 ", bold}, {u"13 ", italicRed}}, {{u"17 19", underlinedBlue}}};
}

class RtfRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// The writer looks at long runs sixteen bytes a step: a byte that needs an escape is escaped
// wherever in such a step it falls, and the plain bytes around it stay as they are.
TEST(RtfRoundTripOfLongRuns, EscapesEachByteThatNeedsItWhereverItFalls)
{
    for (const char16_t special : {u'\\', u'{', u'}', u';', u'\t', u'\x7f', u'\x80', u'é', u'ÿ', u'€', u'\x01'}) {
        // As the writer escapes it in a run too short to be looked at sixteen bytes a step.
        const std::string alone = pane::rtf::WriteRtf(DocumentOf(OneParagraph(std::u16string(u"A") + special + u"B")));
        const std::string escaped = alone.substr(alone.find('A') + 1, alone.find('B') - alone.find('A') - 1);
        for (std::size_t at = 0; at < 40; ++at) {
            std::u16string text(40, u'7');
            text[at] = special;
            const std::string written = pane::rtf::WriteRtf(DocumentOf(OneParagraph(text)));
            EXPECT_NE(written.find(std::string(at, '7') + escaped + std::string(39 - at, '7')), std::string::npos) << written;
            const std::optional<pane::store::Document> read = pane::rtf::ReadRtf(written);
            ASSERT_TRUE(read.has_value()) << written;
            // A control character other than a tab is written, but never read into the pane.
            if (pane::rtf::IsUnshownControl(special))
                text.erase(at, 1);
            ASSERT_EQ(ParagraphsOf(*read), OneParagraph(text)) << int(special) << " at " << at << ": " << written;
        }
    }
}

// What the pane holds of control characters (pasted) is written, escaped, as it is; a file's
// never enter the pane, ours neither.
TEST(RtfRoundTripOfControlCharacters, WritesThemButReadsThemNot)
{
    const std::string written = pane::rtf::WriteRtf(DocumentOf(OneParagraph(u"a\tb\u2028c\u0001\u001F\u007Fd")));
    EXPECT_NE(written.find("c\\'01\\'1f\\'7fd"), std::string::npos) << written;
    const std::optional<pane::store::Document> read = pane::rtf::ReadRtf(written);
    ASSERT_TRUE(read.has_value()) << written;
    EXPECT_EQ(ParagraphsOf(*read), OneParagraph(u"a\tb\u2028cd")) << written;
}

// A file's own control bytes, not escaped, in a run of any length: left out wherever they fall.
TEST(RtfRoundTripOfControlCharacters, AFilesOwnAreLeftOutOfARunOfAnyLength)
{
    for (const std::size_t length : {std::size_t(40), std::size_t(9) << 20}) {
        for (const std::size_t first : {std::size_t(3), length / 3 * 2}) {
            std::string run(length, '7');
            std::u16string shown(length, u'7');
            for (std::size_t at = first; at < length; at += length / 5 + 1) {
                run[at] = at % 2 ? '\x01' : '\x7F';
                shown[at] = u'x';
            }
            std::erase(shown, u'x');
            const std::optional<pane::store::Document> read = pane::rtf::ReadRtf("{\\rtf1 " + run + "}");
            ASSERT_TRUE(read.has_value());
            const Paragraphs paragraphs = ParagraphsOf(*read);
            ASSERT_EQ(paragraphs.size(), 1u);
            std::u16string text;
            for (const TextRun &textRun : paragraphs.front())
                text += textRun.text;
            EXPECT_TRUE(text == shown) << length << " from " << first;
        }
    }
}

TEST_P(RtfRoundTrip, ReadsBackWhatWasWritten)
{
    const Paragraphs &document = GetParam().document;
    const std::string written = pane::rtf::WriteRtf(DocumentOf(document));
    const std::optional<pane::store::Document> read = pane::rtf::ReadRtf(written);
    // The written RTF goes into each failure message, which helps to tell a writer's mistake from
    // a reader's.
    ASSERT_TRUE(read.has_value()) << written;
    EXPECT_EQ(ParagraphsOf(*read), document) << written;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RtfRoundTrip,
    testing::Values(
        RoundTripCase{"AsciiList", OneParagraph(u"2 3 5 7 11 13 17 19 23 ")},
        RoundTripCase{"FrenchAccents", OneParagraph(u"Élève à l'école : où ça ? « Œuvre » ÿ ÇÀÉÈÊËÎÏÔÙÛÜ")},
        RoundTripCase{"Windows1252Controls", OneParagraph(u"€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ\u0081\u008D\u008F\u0090\u009D")},
        RoundTripCase{"OutsideWindows1252", OneParagraph(u"Ωπ ЖЯ 中文 \U0001F600 \uFFFD \u2011")},
        RoundTripCase{"RunsOutsideWindows1252", OneParagraph(u"ЖЯ1 ЮЭ 2Ωπ中文\U0001F600\U0001F601 é ő-3 \uFFFD\u2011")},
        RoundTripCase{"SpecialCharacters", OneParagraph(u"{a} \\b; \\par \\'e9 {\\rtf1 }")},
        RoundTripCase{"TabAndLineBreak", OneParagraph(u"a\tb\u2028c\u00A0d")},
        RoundTripCase{"OptionalHyphen", OneParagraph(u"opti\u00ADmal\u00AD")},
        RoundTripCase{"Paragraphs", PlainParagraphs({u"first", u"", u"third", u""})},
        RoundTripCase{"Empty", PlainParagraphs({u""})},
        RoundTripCase{"LeadingSpacesAndDigits", OneParagraph(u"  42  ")},
        RoundTripCase{"Formatting", Formatted()},
        RoundTripCase{"FontNameWithSpecials", OneParagraph(u"x", FontFormat(u"A;B{C}\\É中", 24))},
        RoundTripCase{"FontNameWithControls", OneParagraph(u"x", FontFormat(u"A\nB\tC\rD\u2028E\u00AD\u0001 Ωπ", 24))}),
    CaseName());

// What the reader keeps of other programs' files and the pane does not show as they do (hidden
// text, footnotes) is written back as it was, and reads the same again.
struct KeptCase {
    const char *name;
    std::string file;
    std::string written;   // a part of what is written back
};

std::ostream &operator<<(std::ostream &out, const KeptCase &c) { return out << c.name; }

class RtfWriterKeeps : public testing::TestWithParam<KeptCase> {};

TEST_P(RtfWriterKeeps, WhatTheReaderKept)
{
    const std::optional<pane::store::Document> read = pane::rtf::ReadRtf(GetParam().file);
    ASSERT_TRUE(read.has_value());
    const std::string written = pane::rtf::WriteRtf(*read);
    EXPECT_NE(written.find(GetParam().written), std::string::npos) << written;
    const std::optional<pane::store::Document> again = pane::rtf::ReadRtf(written);
    ASSERT_TRUE(again.has_value()) << written;
    EXPECT_TRUE(pane::store::SameContent(*again, *read)) << written;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RtfWriterKeeps,
    testing::Values(
        KeptCase{"HiddenText", "{\\rtf1 a{\\v hidden}b}", "\\v hidden"},
        KeptCase{"Footnote", "{\\rtf1 Text{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} The note.} more}",
                 "{\\plain\\f0\\fs24\\super \\chftn }{\\footnote\\plain\\f0\\fs24  The note.}\\plain\\f0\\fs24  more"},
        // A note of its own formats and lines is one note still.
        KeptCase{"FormattedNote", "{\\rtf1 a{\\chftn}{\\footnote One {\\b bold}\\par {\\super 2}}b}", "{\\footnote"},
        // Marks with no note between them, one run: each is a mark again.
        KeptCase{"MarksInARow", "{\\rtf1 a{\\chftn}{\\footnote}{\\chftn}{\\footnote}b}", "\\chftn \\chftn "},
        KeptCase{"TenthMark", "{\\rtf1 " + [] {
                     std::string notes;
                     for (int i = 0; i < 10; ++i)
                         notes += "{\\chftn}{\\footnote n}";
                     return notes;
                 }() + "}", "\\chftn "},
        KeptCase{"NoteInACell", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell{\\chftn}{\\footnote x\\cell y}b\\cell\\row}",
                 "{\\footnote"}),
    CaseName());

struct EncodingCase {
    std::u16string text;
    // Looked for anywhere in the output, so the header and font table around it do not matter.
    const char *expected;
};

class RtfWriterEncoding : public testing::TestWithParam<EncodingCase> {};

// Word processors that read only 8-bit RTF must still see Windows-1252 characters.
TEST_P(RtfWriterEncoding, WritesEachCharacterAsRtfDoes)
{
    const std::string written = pane::rtf::WriteRtf(DocumentOf(OneParagraph(GetParam().text)));
    EXPECT_NE(written.find(GetParam().expected), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(Characters, RtfWriterEncoding,
                         testing::Values(EncodingCase{u"é", "\\'e9"}, EncodingCase{u"€", "\\'80"},
                                         EncodingCase{u"Ÿ", "\\'9f"}, EncodingCase{u"中", "\\u20013\\'3f"},
                                         EncodingCase{u"\uFFFD", "\\u-3\\'3f"}, EncodingCase{u"{", "\\{"},
                                         EncodingCase{u"ЖЯ", "{\\uc0\\u1046\\u1071}"},
                                         EncodingCase{u"ЖЯ1 Ю", "{\\uc0\\u1046\\u1071 1 \\u1070}"},
                                         EncodingCase{u"ЖЯ-Ю.", "{\\uc0\\u1046\\u1071 -\\u1070 .}"},
                                         EncodingCase{u"中文", "{\\uc0\\u20013\\u25991}"},
                                         EncodingCase{u"\U0001F600", "{\\uc0\\u-10179\\u-8704}"},
                                         EncodingCase{u"\\", "\\\\"}, EncodingCase{u"\t", "\\tab "},
                                         EncodingCase{u"\u00AD", "\\-"}));

TEST(RtfWriter, WritesAWindows1252DocumentWithAFontTable)
{
    const std::string written = pane::rtf::WriteRtf(DocumentOf(OneParagraph(u"2 3 ", FontFormat(u"DejaVu Sans", 20))));
    EXPECT_TRUE(written.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << written;
    EXPECT_NE(written.find("{\\fonttbl{\\f0\\fnil\\fcharset0 DejaVu Sans;}}"), std::string::npos) << written;
    // The space after \fs20 only ends the control word. The one before \par belongs to the text "2
    // 3 ".
    EXPECT_NE(written.find("\\f0\\fs20 2 3 \\par"), std::string::npos) << written;
}

// In the font table ';' ends an entry and \\par stands for nothing: what cannot stand there as
// it is goes as a byte of the entry's Windows-1252.
TEST(RtfWriter, EscapesWhatCannotStandInAFontName)
{
    const std::string written = pane::rtf::WriteRtf(DocumentOf(OneParagraph(u"x", FontFormat(u"A\nB;\tЖ"))));
    EXPECT_NE(written.find("{\\f0\\fnil\\fcharset0 A\\'0aB\\'3b\\'09\\u1046\\'3f;}"), std::string::npos) << written;
}

} // namespace
