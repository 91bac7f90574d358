// RTF as other programs write it reads as its text.
#include "pane/formats/FileFormat.h"
#include "pane/rtf/PlainText.h"
#include "pane/rtf/RtfReader.h"

#include "tests/pane/rtf/RtfTestSupport.h"
#include "tests/support/Wine.h"

#include <gtest/gtest.h>

namespace {

// Checks what bytes become once read: the document's text, its runs with their formats, and the
// font family a run ends up with. Most suites are tables of cases fed to one short test body, so a
// new case is usually one more row. Cases about text alone go through TextOf, which reads as for a
// file of unknown format, so input that is not RTF comes out as plain text instead of failing.
// Tests that look at formats call ReadRtf themselves and have to check its optional before using
// the document. The tests share only constants, so they can run in any order.
std::string Repeat(std::string_view unit, int times)
{
    std::string repeated;
    // A count of zero or less gives an empty string.
    for (int i = 0; i < times; ++i)
        repeated += unit;
    return repeated;
}

// Takes the path that picks the format from the bytes, not ReadRtf. That is why the NotRtf case
// can expect its bytes back as Windows-1252 text, and why the document too deeply nested to read
// as RTF is expected as its own source, backslashes and braces included.
std::u16string TextOf(std::string_view rtfText)
{
    return pane::formats::ReadFile(rtfText).Text();
}

// A file's bytes and the text they read as.
struct TextCase {
    const char *name;
    // A std::string and not a C string, so that a case can hold a zero byte if it is built with an
    // explicit length.
    std::string bytes;
    // Paragraphs are parted by '\n', and a line break within a paragraph is U+2028. The \\par that
    // ends the last paragraph adds no '\n': "abc\\par}" reads as "abc".
    std::u16string text;
};

// Lets GoogleTest print a failing case by its name. Without it the parameter would be dumped as
// raw bytes, which for the deep or long cases says nothing.
std::ostream &operator<<(std::ostream &out, const TextCase &c) { return out << c.name; }

class RtfReaderText : public testing::TestWithParam<TextCase> {};

TEST_P(RtfReaderText, ReadsTheText)
{
    EXPECT_EQ(TextOf(GetParam().bytes), GetParam().text);
}

// Leaves its outermost group open, so whatever is appended has to bring the closing brace. The
// three fonts differ in charset: the same byte \\'c6 is Æ under \\f0 and Ж under \\f1, and \\f2
// takes two bytes a character. None of the names and titles in these tables may show up in the
// text.
const std::string kHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                            "{\\f1\\fnil\\fcharset204 Arial Cyr;}{\\f2\\fnil\\fcharset128 MS Gothic;}}"
                            "{\\colortbl;\\red255\\green0\\blue0;}"
                            "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}\n";

INSTANTIATE_TEST_SUITE_P(
    Documents, RtfReaderText,
    testing::Values(
        TextCase{"Tables", kHeader + "abc\\par}", u"abc"},
        TextCase{"Paragraphs", kHeader + "a\\par\nb\\par\\par c}", u"a\nb\n\nc"},
        TextCase{"LastParagraphWithoutPar", "{\\rtf1 a\\par b}", u"a\nb"},
        TextCase{"HexWindows1252", kHeader + "\\'e9t\\'e9 \\'80\\'9c}", u"été €œ"},
        TextCase{"AnsiCodePage", "{\\rtf1\\ansi\\ansicpg1251 \\'c6\\'e8}", u"Жи"},
        TextCase{"FontCharset", kHeader + "\\f1 \\'c6\\f0 \\'c6}", u"ЖÆ"},
        TextCase{"DoubleByteCharset", kHeader + "\\f2 \\'93\\'fa\\'96\\'7b}", u"日本"},
        TextCase{"Utf8CodePage", "{\\rtf1\\ansi\\ansicpg65001 caf\\'c3\\'a9 \\'e2\\'82\\'ac}", u"café €"},
        TextCase{"IsoCodePage", "{\\rtf1\\ansi\\ansicpg28592 \\'b1\\'e6}", u"ąć"},
        TextCase{"VietnameseCodePage", "{\\rtf1\\ansi\\ansicpg1258 Vi\\'eat {\\b Nam}\\'81!}", u"Viêt Nam\uFFFD!"},
        TextCase{"UnicodeWithFallback", "{\\rtf1\\uc1 \\u20013?\\u-3\\'3f!}", u"中\uFFFD!"},
        TextCase{"UnicodeSkipCounts", "{\\rtf1\\uc2 \\u233 xy\\uc0 \\u233 z}", u"ééz"},
        TextCase{"FallbackEndsWithGroup", "{\\rtf1{\\uc3 \\u233 a}b}", u"éb"},
        TextCase{"HighUnicodePositive", "{\\rtf1\\uc1 \\u55357?\\u56832?}", u"\U0001F600"},
        TextCase{"Symbols", "{\\rtf1 a\\tab b\\line c\\~d\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}",
                   u"a\tb\u2028c\u00A0d—–‘’“”•"},
        TextCase{"OptionalHyphen", "{\\rtf1 opti\\-mal \\'ad}", u"opti\u00ADmal \u00AD"},
        TextCase{"EscapedSpecials", "{\\rtf1 \\{x\\}\\\\}", u"{x}\\"},
        TextCase{"IgnorableDestination", "{\\rtf1 a{\\*\\unknown hidden {nested}}b}", u"ab"},
        TextCase{"UnknownWordsIgnored", "{\\rtf1\\pard\\sa200\\sl276\\slmult1\\lang12 text}", u"text"},
        TextCase{"Field", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", u"link"},
        TextCase{"Picture", "{\\rtf1 a{\\pict\\pngblip 89504e47{}}b}", u"ab"},
        TextCase{"Binary", std::string("{\\rtf1 a{\\*\\blob\\bin4 }{\\\x80}b}"), u"ab"},
        TextCase{"BinaryPastTheEnd", "{\\rtf1 a\\bin999999 xyz", u"a"},
        TextCase{"HiddenText", "{\\rtf1 a\\v hidden\\v0 b}", u"ahiddenb"},
        TextCase{"CarriageReturnsIgnored", "{\\rtf1 a\r\nb\\\r\nc}", u"ab\nc"},
        TextCase{"EscapeSplitByALineEnd", "{\\rtf1 caf\\'e\r\n9 \\'\ne9 \\'e\n}", u"café é e"},
        TextCase{"TruncatedDocument", "{\\rtf1 abc{\\b def", u"abcdef"},
        TextCase{"TextAfterTheDocument", "{\\rtf1 abc}def", u"abc"},
        TextCase{"CutInsideAnEscape", "{\\rtf1 ab\\'e", u"abe"},
        TextCase{"CutAfterABackslash", "{\\rtf1 ab\\", u"ab"},
        TextCase{"HugeParameter", "{\\rtf1\\uc99999999999999 \\u99999999999999 a}", u"\uFFFD"},
        TextCase{"NotRtf", "2 3 5 \xe9", u"2 3 5 é"},
        TextCase{"DeepPastWhatTheFileMayCost", "{\\rtf1" + Repeat("{\\i{\\i0 ", 20000) + "x",
                 u"{\\rtf1" + pane::rtf::ReadPlainText(Repeat("{\\i{\\i0 ", 20000)).Text() + u"x"},
        TextCase{"DeepButChangingNothing", "{\\rtf1" + std::string(1000000, '{') + "x", u"x"},
        // Each group changes what it inherits; nesting deep is rare, though a word processor's
        // HTML turned into RTF (Outlook's) nests thousands of groups.
        TextCase{"DeepBoldOff", "{\\rtf1\\ansi Start " + Repeat("{\\b0 ", 600) + "deep" + Repeat("}", 600) + " end\\par}",
                 u"Start deep end"},
        TextCase{"DeepChanges", "{\\rtf1 a" + Repeat("{\\b{\\i{\\b0{\\i0{\\fs20 ", 600) + "deep" + Repeat("}", 3000) + "z}",
                 u"adeepz"},
        // \\* marks a destination right after a group's brace only.
        TextCase{"StarInsideAGroup", "{\\rtf1 {\\b0\\*\\cs7 The quick brown fox}}", u"The quick brown fox"},
        TextCase{"StarAfterALineEnd", "{\\rtf1 a{\r\n\\*\\unknown b}c}", u"ac"},
        // A nested table's cells are cells of the row they stand in; what readers that know no
        // nested tables read instead is left out.
        TextCase{"NestedTable",
                 "{\\rtf1 \\trowd\\cellx6000\\pard\\intbl Before\\par\\pard\\intbl\\itap2 Deep A\\nestcell Deep B\\nestcell"
                 "{\\*\\nesttableprops\\trowd\\cellx2000\\cellx4000\\nestrow}{\\nonesttables FALLBACK\\par}"
                 "\\pard\\intbl\\itap1 After\\cell\\row}",
                 u"Before\u2028Deep A\tDeep B\tAfter"},
        // A footnote's mark shows as its number, its text after it.
        TextCase{"Footnote", "{\\rtf1 Text{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} The note.} more}",
                 u"Text1 The note. more"},
        TextCase{"FootnoteOfTwoParagraphs", "{\\rtf1 a{\\chftn}{\\footnote\\pard One\\par Two\\par}b\\par c{\\chftn}{\\footnote x}}",
                 u"a1One\u2028Two\u2028b\nc2x"},
        TextCase{"SectionAfterAParagraph", "{\\rtf1 One\\par\\sect Two\\par\\sect}", u"One\nTwo"},
        TextCase{"SectionEndsAParagraph", "{\\rtf1 One\\sect Two}", u"One\nTwo"},
        // A label's byte that is no character of its font's double-byte code page.
        TextCase{"ListLabelOfALoneLeadByte", kHeader + "{\\listtext\\f2 \\'96\\tab}\\f2 Item\\par}", u"Item"},
        // Control characters other than tab and the breaks, escaped, literal, or a broken list's.
        TextCase{"ControlCharacters", std::string("{\\rtf1 a\\'00\\'1f\\'7f\x01 b\\'0d\\u1?c}"), u"a bc"},
        TextCase{"ListOutsideTheListTable",
                 "{\\rtf1 a{\\list\\listtemplateid1{\\listlevel{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}}b}", u"ab"},
        TextCase{"LeveltextAlone", "{\\rtf1 a{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}b}", u"ab"}),
    CaseName());

// The Mac's code pages: those glibc has through iconv, the others by a table, or the
// converter of the standard they extend; by \\ansicpg or by a font's charset.
INSTANTIATE_TEST_SUITE_P(
    MacCodePages, RtfReaderText,
    testing::Values(
        TextCase{"Japanese", "{\\rtf1\\mac\\ansicpg10001{\\fonttbl\\f0\\fnil\\fcharset78 HiraKakuPro-W3;}\\f0 "
                             "\\'82\\'cd\\'82\\'b6\\'82\\'df\\'82\\'c9\\par}",
                 u"はじめに"},
        TextCase{"JapaneseByCharset", "{\\rtf1\\mac{\\fonttbl\\f0\\fnil\\fcharset78 Osaka;}\\f0 \\'93\\'fa\\'96\\'7b}", u"日本"},
        TextCase{"TraditionalChinese", "{\\rtf1\\mac\\ansicpg10002 \\'a4\\'a4}", u"中"},
        TextCase{"Korean", "{\\rtf1\\mac\\ansicpg10003 \\'c7\\'d1}", u"한"},
        TextCase{"SimplifiedChinese", "{\\rtf1\\mac\\ansicpg10008 \\'d6\\'d0}", u"中"},
        TextCase{"Greek", "{\\rtf1\\mac\\ansicpg10006 \\'e1\\'a1}", u"αΓ"},
        TextCase{"GreekByCharset", "{\\rtf1\\mac{\\fonttbl\\f0\\fcharset85 Helvetica;}\\f0 \\'e1}", u"α"},
        TextCase{"CentralEuropean", "{\\rtf1\\mac\\ansicpg10029 \\'88\\'ce}", u"ąő"},
        TextCase{"CentralEuropeanByCharset", "{\\rtf1\\mac{\\fonttbl\\f0\\fcharset88 Geneva CE;}\\f0 \\'88}", u"ą"},
        TextCase{"CyrillicByCharset", "{\\rtf1\\mac{\\fonttbl\\f0\\fcharset89 Geneva CY;}\\f0 \\'86}", u"Ж"},
        TextCase{"Roman", "{\\rtf1\\mac \\'8e\\'a5}", u"é•"}),
    CaseName());

// The upper half of each single-byte Mac code page that is read by a table of ours or by iconv
// (the lower is ASCII), as Apple's tables give it: every system reads it the same.
struct UpperHalfCase {
    const char *name;
    // Written into the file as the parameter of \\ansicpg.
    int codePage;
    // One UTF-16 unit for each byte from 0x80 to 0xFF, in order, so the place in the string is the
    // byte less 0x80. In the Greek one, Γ stands at place 33, for byte 0xA1.
    std::u16string upper;
};

std::ostream &operator<<(std::ostream &out, const UpperHalfCase &c) { return out << c.name; }

class MacUpperHalf : public testing::TestWithParam<UpperHalfCase> {};

TEST_P(MacUpperHalf, ReadsAsTheMacWroteIt)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string rtf = "{\\rtf1\\mac\\ansicpg" + std::to_string(GetParam().codePage) + " ";
    // The counter is an int because an unsigned char could never exceed 0xFF and the loop would
    // not end. Each byte becomes a hex escape from its two halves: 0xA1 gives kHex[10] and
    // kHex[1], so \\'a1.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        rtf += std::string("\\'") + kHex[byte >> 4] + kHex[byte & 0xF];
    EXPECT_EQ(TextOf(rtf + "}"), GetParam().upper);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, MacUpperHalf,
    testing::Values(
        UpperHalfCase{"Greek", 10006,
                      u"Ä¹²É³ÖÜ΅àâä΄¨çéèêë£™îï•½‰ôö¦€ùûü†ΓΔΘΛΞΠß®©ΣΪ§≠°·Α±≤≥¥ΒΕΖΗΙΚΜΦΫΨΩ"
                      u"άΝ¬ΟΡ≈Τ«»…\u00A0ΥΧΆΈœ–―“”‘’÷ΉΊΌΎέήίόΏύαβψδεφγηιξκλμνοπώρστθωςχυζϊϋΐΰ\u00AD"},
        UpperHalfCase{"Turkish", 10081,
                      u"ÄÅÇÉÑÖÜáàâäãåçéèêëíìîïñóòôöõúùûü†°¢£§•¶ß®©™´¨≠ÆØ∞±≤≥¥µ∂∑∏π∫ªºΩæø"
                      u"¿¡¬√ƒ≈∆«»…\u00A0ÀÃÕŒœ–—“”‘’÷◊ÿŸĞğİıŞş‡·‚„‰ÂÊÁËÈÍÎÏÌÓÔ\uF8FFÒÚÛÙ\uF8A0ˆ˜¯˘˙˚¸˝˛ˇ"},
        UpperHalfCase{"CentralEuropean", 10029,
                      u"ÄĀāÉĄÖÜáąČäčĆćéŹźĎíďĒēĖóėôöõúĚěü†°Ę£§•¶ß®©™ę¨≠ģĮįĪ≤≥īĶ∂∑łĻļĽľĹĺŅ"
                      u"ņŃ¬√ńŇ∆«»…\u00A0ňŐÕőŌ–—“”‘’÷◊ōŔŕŘ‹›řŖŗŠ‚„šŚśÁŤťÍŽžŪÓÔūŮÚůŰűŲųÝýķŻŁżĢˇ"},
        UpperHalfCase{"Cyrillic", 10007,
                      u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ†°Ґ£§•¶І®©™Ђђ≠Ѓѓ∞±≤≥іµґЈЄєЇїЉљЊњ"
                      u"јЅ¬√ƒ≈∆«»…\u00A0ЋћЌќѕ–—“”‘’÷„ЎўЏџ№Ёёяабвгдежзийклмнопрстуфхцчшщъыьэю€"}),
    CaseName());

// A run far longer than the reader decodes at a time, in code pages whose characters take
// several bytes or wait for an accent: wherever a piece ends, each character comes out whole.
struct LongRunCase {
    const char *name;
    int codePage;
    // The bytes of one character in that code page, put into the file raw and not as hex escapes.
    // None of the units below holds a brace, a backslash or a line end, which would mean something
    // to RTF itself.
    std::string unit;
    // May be two UTF-16 units, as for U+1F600, or a single character made of two bytes that are
    // each a character, as for the accented a.
    std::u16string unitText;
};

std::ostream &operator<<(std::ostream &out, const LongRunCase &c) { return out << c.name; }

class RtfReaderLongRun : public testing::TestWithParam<LongRunCase> {};

TEST_P(RtfReaderLongRun, ReadsEveryCharacterWhole)
{
    // Skipping leaves the test body at once, and only for this code page; the other long runs
    // still have to pass under Wine.
    if (GetParam().codePage == 54936 && RunsUnderWine())
        GTEST_SKIP() << "Wine's converter lacks GB18030's four-byte characters; Windows' has them";
    constexpr int kUnits = 100000;
    // One to three bytes ahead, so that the pieces end at every place within a character.
    for (const std::string head : {"", "x", "xy"}) {
        // The space ends the control word and belongs to it, so the expected text does not have
        // it.
        std::string rtf = "{\\rtf1\\ansi\\ansicpg" + std::to_string(GetParam().codePage) + " " + head;
        // Widens byte by byte, which is right only because the heads are ASCII.
        std::u16string text(head.begin(), head.end());
        for (int i = 0; i < kUnits; ++i) {
            rtf += GetParam().unit;
            text += GetParam().unitText;
        }
        // The check does not stop the loop, so the length of the head tells which of the three
        // runs failed.
        EXPECT_EQ(TextOf(rtf + "}"), text) << "after " << head.size() << " bytes";
    }
}

// In the Vietnamese case byte 0xEC is a combining acute that joins the letter before it: "a\xec"
// has to come out as the one character á. An 'a' at the end of a piece can therefore not be
// settled until the next byte is known.
INSTANTIATE_TEST_SUITE_P(
    CodePages, RtfReaderLongRun,
    testing::Values(LongRunCase{"ShiftJis", 932, "\x93\xfa", u"日"},
                    LongRunCase{"Utf8", 65001, "\xe2\x82\xac", u"€"},
                    LongRunCase{"Utf8BeyondTheBmp", 65001, "\xf0\x9f\x98\x80", u"\U0001F600"},
                    LongRunCase{"Gb18030FourBytes", 54936, "\x81\x30\x81\x30", u"\u0080"},
                    LongRunCase{"VietnameseAccent", 1258, "a\xec", u"á"}),
    CaseName());

// Past 255 characters the rest of a font name is dropped, however long it goes on.
TEST(RtfReader, KeepsTheStartOfAnEndlessFontName)
{
    std::string name;
    // Two bytes for each 日, so 200000 bytes of name. The 255 characters kept are the first 510
    // bytes, and the cut has to fall between characters, not within one.
    for (int i = 0; i < 100000; ++i)
        name += "\x93\xfa";
    // \\fcharset128 stands before the name because the name's own bytes are read by the charset of
    // its entry.
    const std::optional<pane::store::Document> document =
        pane::rtf::ReadRtf("{\\rtf1{\\fonttbl{\\f0\\fcharset128 " + name + ";}}\\f0 x}");
    // An assertion and not an expectation, since the next line uses the document and an empty
    // optional must end the test here.
    ASSERT_TRUE(document.has_value());
    // A position gives only a key to a format; the document's format table turns it into the
    // format itself.
    EXPECT_EQ(document->Formats().Get(document->FormatAt(0)).family.Name(), std::u16string(255, u'日'));
}

// The text and family a font number gives, after font tables that say it more than once.
struct FontNumberCase {
    const char *name;
    std::string bytes;
    // Shows which charset won: the byte \\'c6 is Ж by charset 204 and Æ by Windows-1252.
    std::u16string text;
    // Shows which name won. Text and family are both checked because an entry could replace the
    // name and still leave the older charset in force.
    std::u16string family;
};

std::ostream &operator<<(std::ostream &out, const FontNumberCase &c) { return out << c.name; }

class RtfReaderFontNumber : public testing::TestWithParam<FontNumberCase> {};

TEST_P(RtfReaderFontNumber, TakesItsLastEntry)
{
    const std::optional<pane::store::Document> document = pane::rtf::ReadRtf(GetParam().bytes);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->Text(), GetParam().text);
    EXPECT_EQ(document->Formats().Get(document->FormatAt(0)).family.Name(), GetParam().family);
}

// A later entry replaces the earlier one whole. In LaterEntry the second \\f1 names no charset,
// and the 204 of the first does not carry over, so the byte reads as Æ. An entry with no name
// likewise leaves the family empty, and a number that has no entry, \\f2, gets nothing from \\f1.
INSTANTIATE_TEST_SUITE_P(
    Tables, RtfReaderFontNumber,
    testing::Values(
        FontNumberCase{"LaterEntry", "{\\rtf1{\\fonttbl{\\f1\\fcharset204 A;}{\\f1 B;}}\\f1 \\'c6}", u"Æ", u"B"},
        FontNumberCase{"LaterTable", "{\\rtf1{\\fonttbl{\\f1 A;}}{\\fonttbl{\\f1\\fcharset204 B;}}\\f1 \\'c6}", u"Ж", u"B"},
        FontNumberCase{"EmptyEntryAfterANamedOne", "{\\rtf1{\\fonttbl{\\f1\\fcharset204 A;}}{\\fonttbl{\\f1;}}\\f1 \\'c6}", u"Æ", u""},
        FontNumberCase{"NumberWithoutAnEntry", "{\\rtf1{\\fonttbl{\\f1\\fcharset204 A;}}\\f2 \\'c6}", u"Æ", u""}),
    CaseName());

TEST(RtfReader, AppliesCharacterFormatting)
{
    // One letter for each run, each after a change of format. The braces around f limit \\cf0 to
    // that letter, and \\plain then resets everything for g.
    const std::optional<pane::store::Document> document = pane::rtf::ReadRtf(
        kHeader + "\\f0\\fs28 a\\b b\\b0\\i c\\i0\\ul d\\ulnone\\cf1 e{\\cf0 f}\\plain g}");
    ASSERT_TRUE(document.has_value());
    const Paragraphs paragraphs = ParagraphsOf(*document);
    ASSERT_EQ(paragraphs.size(), 1u);
    const Paragraph &runs = paragraphs[0];
    // Checked before any run is indexed, as fewer runs would make the lines below read past the
    // end.
    ASSERT_EQ(runs.size(), 7u);
    // Sets only family and size, so comparing a whole format with it also proves that nothing
    // else, such as bold or a colour, was left on. Sizes are in half points: 28 is 14 points.
    const pane::store::CharFormat arial = FontFormat(u"Arial", 28);
    EXPECT_EQ(runs[0].format, arial);
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_TRUE(runs[2].format.italic);
    // \\b0 has to end the bold before \\i begins, or c would be both.
    EXPECT_FALSE(runs[2].format.bold);
    EXPECT_TRUE(runs[3].format.underline);
    // The colour table in kHeader opens with a bare ';', which makes entry 0 the automatic colour
    // and the red one entry 1. Colours are held as 0xRRGGBB.
    EXPECT_EQ(runs[4].format.color, 0xFF0000u);
    // \\cf0 goes back to having no colour of its own, so f equals the first run again.
    EXPECT_EQ(runs[5].format, arial);
    // \\plain drops the 28 half points for 24, while the font stays Arial because \\deff0 makes it
    // the default.
    EXPECT_EQ(runs[6].format, FontFormat(u"Arial", 24)) << "RTF's default size";
}

// Hidden text and a footnote's mark and text keep what they are, so that a save writes them
// back as they were.
TEST(RtfReader, KeepsHiddenTextAndFootnotesAsFormats)
{
    // Five runs come of this: a, the hidden b, the mark, the note's text, and d.
    const std::optional<pane::store::Document> document =
        pane::rtf::ReadRtf("{\\rtf1 a{\\v b}{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} c}d}");
    ASSERT_TRUE(document.has_value());
    const Paragraphs paragraphs = ParagraphsOf(*document);
    ASSERT_EQ(paragraphs.size(), 1u);
    ASSERT_EQ(paragraphs[0].size(), 5u);
    EXPECT_TRUE(paragraphs[0][1].format.hidden);
    EXPECT_EQ(paragraphs[0][2].text, u"1");
    EXPECT_EQ(paragraphs[0][2].format.note, pane::store::CharFormat::Note::Mark);
    EXPECT_EQ(paragraphs[0][2].format.script, pane::store::CharFormat::Script::Super);
    // The \\chftn inside the note repeats its mark and adds no text, so the run is " c" and not "1
    // c". The space is text here, since it follows a closing brace and not a control word.
    EXPECT_EQ(paragraphs[0][3].text, u" c");
    // The \\plain inside the footnote resets character formatting but must not end the run's being
    // a note.
    EXPECT_EQ(paragraphs[0][3].format.note, pane::store::CharFormat::Note::Text);
    // The end of the footnote's group also ends the note, so d is ordinary text again.
    EXPECT_EQ(paragraphs[0][4].format.note, pane::store::CharFormat::Note::None);
}

// Reuses TextCase but calls the plain text reader directly, so nothing here depends on how a
// file's format is recognised.
class PlainTextRead : public testing::TestWithParam<TextCase> {};

TEST_P(PlainTextRead, ReadsWindows1252Lines)
{
    EXPECT_EQ(pane::rtf::ReadPlainText(GetParam().bytes).Text(), GetParam().text);
}

// CR LF, a lone LF and a lone CR each end one line, so "\n\r" ends two. Only the last line end is
// dropped: "b\r\n\r\n" keeps one '\n'. Byte 0x81, which Windows-1252 leaves unassigned, reads as
// U+0081. The 10 in ControlCharacters is the count of bytes, needed because a C string would stop
// at the zero byte before c.
INSTANTIATE_TEST_SUITE_P(
    Files, PlainTextRead,
    testing::Values(TextCase{"LineEnds", "a\r\nb\nc\rd", u"a\nb\nc\nd"},
                    TextCase{"FinalLineEnd", "a\r\n", u"a"},
                    TextCase{"EmptyLines", "a\r\n\r\n\n\rb\r\n\r\n", u"a\n\n\n\nb\n"},
                    TextCase{"Windows1252", "\x80\x9c\xe9\xff\x81", u"€œéÿ\u0081"},
                    TextCase{"ControlCharacters", std::string("a\x01\x1f\x7f\tb\0c\r\n", 10), u"a\tbc"},
                    TextCase{"Empty", "", u""}),
    CaseName());

} // namespace
