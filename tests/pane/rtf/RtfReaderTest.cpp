// RTF as other programs write it reads as its text.
#include "pane/rtf/PlainText.h"
#include "pane/rtf/RtfReader.h"

#include "tests/pane/rtf/RtfTestSupport.h"
#include "tests/support/Wine.h"

#include <gtest/gtest.h>

namespace {

std::u16string TextOf(std::string_view rtfText)
{
    return pane::rtf::ReadRichText(rtfText).Text();
}

// A file's bytes and the text they read as.
struct TextCase {
    const char *name;
    std::string bytes;
    std::u16string text;
};

std::ostream &operator<<(std::ostream &out, const TextCase &c) { return out << c.name; }

class RtfReaderText : public testing::TestWithParam<TextCase> {};

TEST_P(RtfReaderText, ReadsTheText)
{
    EXPECT_EQ(TextOf(GetParam().bytes), GetParam().text);
}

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
        TextCase{"HiddenText", "{\\rtf1 a\\v hidden\\v0 b}", u"ab"},
        TextCase{"CarriageReturnsIgnored", "{\\rtf1 a\r\nb\\\r\nc}", u"ab\nc"},
        TextCase{"EscapeSplitByALineEnd", "{\\rtf1 caf\\'e\r\n9 \\'\ne9 \\'e\n}", u"café é e"},
        TextCase{"TruncatedDocument", "{\\rtf1 abc{\\b def", u"abcdef"},
        TextCase{"TextAfterTheDocument", "{\\rtf1 abc}def", u"abc"},
        TextCase{"CutInsideAnEscape", "{\\rtf1 ab\\'e", u"abe"},
        TextCase{"CutAfterABackslash", "{\\rtf1 ab\\", u"ab"},
        TextCase{"HugeParameter", "{\\rtf1\\uc99999999999999 \\u99999999999999 a}", u"\uFFFD"},
        TextCase{"NotRtf", "2 3 5 \xe9", u"2 3 5 é"},
        TextCase{"TooDeep", "{\\rtf1" + std::string(100000, '{') + "x", u"{\\rtf1" + std::u16string(100000, u'{') + u"x"}),
    CaseName());

// A run far longer than the reader decodes at a time, in code pages whose characters take
// several bytes or wait for an accent: wherever a piece ends, each character comes out whole.
struct LongRunCase {
    const char *name;
    int codePage;
    std::string unit;
    std::u16string unitText;
};

std::ostream &operator<<(std::ostream &out, const LongRunCase &c) { return out << c.name; }

class RtfReaderLongRun : public testing::TestWithParam<LongRunCase> {};

TEST_P(RtfReaderLongRun, ReadsEveryCharacterWhole)
{
    if (GetParam().codePage == 54936 && RunsUnderWine())
        GTEST_SKIP() << "Wine's converter lacks GB18030's four-byte characters; Windows' has them";
    constexpr int kUnits = 100000;
    // One to three bytes ahead, so that the pieces end at every place within a character.
    for (const std::string head : {"", "x", "xy"}) {
        std::string rtf = "{\\rtf1\\ansi\\ansicpg" + std::to_string(GetParam().codePage) + " " + head;
        std::u16string text(head.begin(), head.end());
        for (int i = 0; i < kUnits; ++i) {
            rtf += GetParam().unit;
            text += GetParam().unitText;
        }
        EXPECT_EQ(TextOf(rtf + "}"), text) << "after " << head.size() << " bytes";
    }
}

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
    for (int i = 0; i < 100000; ++i)
        name += "\x93\xfa";
    const std::optional<pane::store::Document> document =
        pane::rtf::ReadRtf("{\\rtf1{\\fonttbl{\\f0\\fcharset128 " + name + ";}}\\f0 x}");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->Formats().Get(document->FormatAt(0)).family.Name(), std::u16string(255, u'日'));
}

// The text and family a font number gives, after font tables that say it more than once.
struct FontNumberCase {
    const char *name;
    std::string bytes;
    std::u16string text;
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
    const std::optional<pane::store::Document> document = pane::rtf::ReadRtf(
        kHeader + "\\f0\\fs28 a\\b b\\b0\\i c\\i0\\ul d\\ulnone\\cf1 e{\\cf0 f}\\plain g}");
    ASSERT_TRUE(document.has_value());
    const Paragraphs paragraphs = ParagraphsOf(*document);
    ASSERT_EQ(paragraphs.size(), 1u);
    const Paragraph &runs = paragraphs[0];
    ASSERT_EQ(runs.size(), 7u);
    const pane::store::CharFormat arial = FontFormat(u"Arial", 28);
    EXPECT_EQ(runs[0].format, arial);
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_TRUE(runs[2].format.italic);
    EXPECT_FALSE(runs[2].format.bold);
    EXPECT_TRUE(runs[3].format.underline);
    EXPECT_EQ(runs[4].format.color, 0xFF0000u);
    EXPECT_EQ(runs[5].format, arial);
    EXPECT_EQ(runs[6].format, FontFormat(u"Arial"));
}

class PlainTextRead : public testing::TestWithParam<TextCase> {};

TEST_P(PlainTextRead, ReadsWindows1252Lines)
{
    EXPECT_EQ(pane::rtf::ReadPlainText(GetParam().bytes).Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlainTextRead,
    testing::Values(TextCase{"LineEnds", "a\r\nb\nc\rd", u"a\nb\nc\nd"},
                    TextCase{"FinalLineEnd", "a\r\n", u"a"},
                    TextCase{"EmptyLines", "a\r\n\r\n\n\rb\r\n\r\n", u"a\n\n\n\nb\n"},
                    TextCase{"Windows1252", "\x80\x9c\xe9\xff\x81", u"€œéÿ\u0081"},
                    TextCase{"Empty", "", u""}),
    CaseName());

} // namespace
