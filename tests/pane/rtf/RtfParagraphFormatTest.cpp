// Paragraph formats, the character formats beyond fonts, tables and the pane's own font, as
// other programs write them and as the pane writes them back.
#include "pane/rtf/ListLabel.h"
#include "pane/rtf/RtfReader.h"
#include "pane/rtf/RtfWriter.h"
#include "pane/store/DocumentBuilder.h"

#include "tests/pane/rtf/RtfTestSupport.h"
#include "tests/support/DocumentChecks.h"

#include <gtest/gtest.h>

namespace {

using pane::store::CharFormat;
using pane::store::ParagraphFormat;
using pane::store::TabStop;
using Alignment = ParagraphFormat::Alignment;

ParagraphFormat Aligned(Alignment alignment)
{
    ParagraphFormat format;
    format.alignment = alignment;
    return format;
}

ParagraphFormat Indented(int left, int first, int right = 0)
{
    ParagraphFormat format;
    format.leftIndent = left;
    format.firstLineIndent = first;
    format.rightIndent = right;
    return format;
}

ParagraphFormat WithTabs(std::vector<TabStop> tabs, int defaultTab = pane::store::kDefaultTabWidth)
{
    ParagraphFormat format;
    format.tabs = std::move(tabs);
    format.defaultTab = defaultTab;
    return format;
}

ParagraphFormat Spaced(int before, int after, int line, bool multiple)
{
    ParagraphFormat format;
    format.spaceBefore = before;
    format.spaceAfter = after;
    format.lineSpacing = line;
    format.lineMultiple = multiple;
    return format;
}

ParagraphFormat Bulleted(char16_t bullet, ParagraphFormat format = {})
{
    format.bullet = bullet;
    return format;
}

struct ParagraphCase {
    const char *name;
    std::string bytes;
    std::u16string text;
    std::vector<ParagraphFormat> formats;
};

std::ostream &operator<<(std::ostream &out, const ParagraphCase &c) { return out << c.name; }

class RtfParagraphFormats : public testing::TestWithParam<ParagraphCase> {};

TEST_P(RtfParagraphFormats, ReadsEachParagraphsFormat)
{
    const std::optional<pane::store::Document> document = pane::rtf::ReadRtf(GetParam().bytes);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->Text(), GetParam().text);
    EXPECT_EQ(ParagraphFormatsOf(*document), GetParam().formats);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RtfParagraphFormats,
    testing::Values(
        ParagraphCase{"Alignments", "{\\rtf1\\pard\\qc a\\par\\pard\\qr b\\par\\pard\\qj c\\par\\pard\\ql d\\par}", u"a\nb\nc\nd",
                      {Aligned(Alignment::Center), Aligned(Alignment::Right), Aligned(Alignment::Justified), {}}},
        ParagraphCase{"PropertiesLastUntilPard", "{\\rtf1\\pard\\qc a\\par b\\par\\pard c}", u"a\nb\nc",
                      {Aligned(Alignment::Center), Aligned(Alignment::Center), {}}},
        ParagraphCase{"GroupsScopeThem", "{\\rtf1{\\pard\\qr a\\par}b}", u"a\nb", {Aligned(Alignment::Right), {}}},
        ParagraphCase{"LastParagraphWithoutPar", "{\\rtf1\\pard\\li1134\\fi-283\\ri567 a}", u"a", {Indented(1134, -283, 567)}},
        ParagraphCase{"LastParagraphsBreakDropped", "{\\rtf1 a\\par\\pard\\qc b\\par}", u"a\nb", {{}, Aligned(Alignment::Center)}},
        ParagraphCase{"Spacing", "{\\rtf1\\pard\\sb120\\sa240\\sl360\\slmult1 a\\par\\pard\\sl-300 b}", u"a\nb",
                      {Spaced(120, 240, 360, true), Spaced(0, 0, -300, false)}},
        ParagraphCase{"TabStopsSortedWithKinds", "{\\rtf1\\pard\\tqr\\tx5000\\tx1000\\tqc\\tqdec\\tx3000 a}", u"a",
                      {WithTabs({{1000}, {3000, TabStop::Kind::Decimal}, {5000, TabStop::Kind::Right}})}},
        ParagraphCase{"DefaultTab", "{\\rtf1\\deftab1134 a\\par\\pard\\qc b}", u"a\nb",
                      {WithTabs({}, 1134), [] { ParagraphFormat f = Aligned(Alignment::Center); f.defaultTab = 1134; return f; }()}},
        // One default tab a document, as a file holds one: set in a group at the head, it holds
        // past the group; one after the text began is too late for the paragraphs before it.
        ParagraphCase{"DefaultTabFromTheHeadOnly", "{\\rtf1{\\deftab1134\\par}b\\par\\deftab567 c}", u"\nb\nc",
                      {WithTabs({}, 1134), WithTabs({}, 1134), WithTabs({}, 1134)}},
        // A line feed as a character ends its paragraph as \\par does: the paragraph keeps its
        // format, the document's default tab included.
        ParagraphCase{"LineFeedCharactersEndParagraphs", "{\\rtf1\\deftab1134\\qc a\\'0ab\\u10?c}", u"a\nb\nc",
                      {[] { ParagraphFormat f = Aligned(Alignment::Center); f.defaultTab = 1134; return f; }(),
                       [] { ParagraphFormat f = Aligned(Alignment::Center); f.defaultTab = 1134; return f; }(),
                       [] { ParagraphFormat f = Aligned(Alignment::Center); f.defaultTab = 1134; return f; }()}},
        ParagraphCase{"NoiseBounded", "{\\rtf1\\pard\\li99999999\\sb-5 a}", u"a", {Indented(31680, 0)}},
        // As pandoc writes a bullet list: the bullet is text hanging in the first-line indent.
        ParagraphCase{"PandocBullet", "{\\rtf1{\\pard \\ql \\f0 \\sa0 \\li360 \\fi-360 \\bullet \\tx360\\tab one\\par}}",
                      u"\u2022\tone", {[] { ParagraphFormat f = Indented(360, -360); f.tabs = {{360}}; return f; }()}},
        // As LibreOffice writes one: the list's label before the paragraph's own text; the
        // bullet is the paragraph's.
        ParagraphCase{"LibreOfficeBullet",
                      "{\\rtf1\\uc1\\pard\\plain \\s28\\sb0\\sa283{\\listtext\\pard\\plain \\u8226\\'95\\tab}\\ilvl0\\ls1 "
                      "\\li0\\ri0\\lin0\\rin0\\fi-283\\ql\\tx709\\li709\\ri0\\lin709\\rin0\\fi-283\\sb0\\sa0\\ltrpar{\\loch one}\\par}",
                      u"one", {Bulleted(u'\u2022', [] { ParagraphFormat f = Indented(709, -283); f.tabs = {{709}}; return f; }())}},
        // As older word processors write one: the label before \\pard, in Symbol, whose bullet
        // reads as a middle dot; the bullet is the next paragraph's only.
        ParagraphCase{"SymbolBulletBeforePard",
                      "{\\rtf1{\\fonttbl{\\f3\\fcharset2 Symbol;}}{\\pntext\\pard\\plain\\f3 \\'b7\\tab}\\pard\\plain\\fi-360\\li720"
                      "{\\*\\pn\\pnlvlblt\\pnf3\\pnindent360{\\pntxtb\\'b7}}one\\par two}",
                      u"one\ntwo", {Bulleted(u'\u2022', Indented(720, -360)), Indented(720, -360)}},
        // An old-style list of bullets with no label for other readers: the bullet is its
        // definition's; numbers are no bullet.
        ParagraphCase{"LegacyBulletWithoutALabel",
                      "{\\rtf1{\\fonttbl{\\f1 Symbol;}}\\pard\\fi-567\\li1134{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb \\'B7}}"
                      "{hello}\\par\\pard two}",
                      u"hello\ntwo", {Bulleted(u'\u2022', Indented(1134, -567)), {}}},
        ParagraphCase{"LegacyNumbersAreNoBullet", "{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}one}", u"one", {{}}},
        // Labels that are numbers, or too long for a bullet, stay the paragraph's text.
        ParagraphCase{"NumberedLabelIsText", "{\\rtf1{\\listtext 1.\\tab}one\\par{\\pntext Chapitre premier\\tab}two}",
                      u"1.\tone\nChapitre premier\ttwo", {{}, {}}},
        // A table as pandoc writes it: one paragraph a row, its cells at stops on their edges.
        ParagraphCase{"PandocTable",
                      "{\\rtf1{\\trowd \\trgaph120\\cellx4320\\cellx8640\\trkeep\\intbl{{{\\pard\\intbl \\ql \\sa0 Col A\\par}\\cell}"
                      "{{\\pard\\intbl \\ql \\sa0 Col B\\par}\\cell}}\\intbl\\row}"
                      "{\\trowd \\trgaph120\\cellx4320\\cellx8640\\trkeep\\intbl{{{\\pard\\intbl a1\\par}\\cell}"
                      "{{\\pard\\intbl b1\\par more\\par}\\cell}}\\intbl\\row}{\\pard after\\par}}",
                      u"Col A\tCol B\na1\tb1\u2028more\nafter", {WithTabs({{4320}}), WithTabs({{4320}}), {}}},
        ParagraphCase{"TableWithEmptyCells", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl\\cell b\\cell\\cell\\row}",
                      u"\tb", {WithTabs({{1000}, {2000}})}}),
    CaseName());

// A format as a file that gives no size has it: RTF's 12 points.
CharFormat Characters(void (*set)(CharFormat &))
{
    CharFormat format;
    format.halfPoints = 24;
    set(format);
    return format;
}

struct CharacterCase {
    const char *name;
    std::string bytes;
    Paragraph runs;
};

std::ostream &operator<<(std::ostream &out, const CharacterCase &c) { return out << c.name; }

class RtfCharacterFormats : public testing::TestWithParam<CharacterCase> {};

TEST_P(RtfCharacterFormats, ReadsTheRunsFormats)
{
    const std::optional<pane::store::Document> document = pane::rtf::ReadRtf(GetParam().bytes);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(ParagraphsOf(*document), Paragraphs{GetParam().runs});
}

const CharFormat kTwelvePoints = Characters([](CharFormat &) {});
const CharFormat kStrike = Characters([](CharFormat &f) { f.strike = true; });
const CharFormat kSuper = Characters([](CharFormat &f) { f.script = CharFormat::Script::Super; });
const CharFormat kSub = Characters([](CharFormat &f) { f.script = CharFormat::Script::Sub; });
const CharFormat kUp8 = Characters([](CharFormat &f) { f.raise = 8; });
const CharFormat kDown6 = Characters([](CharFormat &f) { f.raise = -6; });
const CharFormat kYellow = Characters([](CharFormat &f) { f.highlight = 0xFFFF00u; });

INSTANTIATE_TEST_SUITE_P(
    Files, RtfCharacterFormats,
    testing::Values(
        CharacterCase{"Strike", "{\\rtf1 a\\strike b\\strike0 c{\\striked1 d}}", {{u"a", kTwelvePoints}, {u"b", kStrike}, {u"c", kTwelvePoints}, {u"d", kStrike}}},
        CharacterCase{"SuperAndSub", "{\\rtf1 x{\\super 2}{\\sub i}\\super 3\\nosupersub 4}",
                      {{u"x", kTwelvePoints}, {u"2", kSuper}, {u"i", kSub}, {u"3", kSuper}, {u"4", kTwelvePoints}}},
        CharacterCase{"UpAndDown", "{\\rtf1 {\\up8 a}{\\dn b}{\\up0 c}}", {{u"a", kUp8}, {u"b", kDown6}, {u"c", kTwelvePoints}}},
        CharacterCase{"Highlight", "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}{\\highlight1 a}{\\chcbpat1 b}\\highlight0 c}",
                      {{u"ab", kYellow}, {u"c", kTwelvePoints}}},
        CharacterCase{"PlainResetsThem", "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}\\strike\\super\\up4\\highlight1 a\\plain b}",
                      {{u"a", Characters([](CharFormat &f) {
                            f.strike = true;
                            f.script = CharFormat::Script::Super;
                            f.raise = 4;
                            f.highlight = 0xFFFF00u;
                        })},
                       {u"b", kTwelvePoints}}}),
    CaseName());

// What the pane holds, written and read back, is what it held: paragraph by paragraph, run
// by run, the last paragraph's format included.
struct RoundTripCase {
    const char *name;
    std::vector<std::pair<Paragraph, ParagraphFormat>> paragraphs;
};

std::ostream &operator<<(std::ostream &out, const RoundTripCase &c) { return out << c.name; }

pane::store::Document DocumentOf(const std::vector<std::pair<Paragraph, ParagraphFormat>> &paragraphs)
{
    pane::store::DocumentBuilder builder;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        for (const TextRun &run : paragraphs[i].first)
            builder.Append(run.text, builder.Intern(run.format));
        if (i + 1 < paragraphs.size()) {
            CharFormat mark;
            mark.paragraph = pane::store::ParagraphRef(paragraphs[i].second);
            builder.AppendParagraphBreak(builder.Intern(mark));
        }
    }
    pane::store::Document document = builder.Finish();
    document.SetLastParagraph(pane::store::ParagraphRef(paragraphs.back().second));
    return document;
}

class RtfFormatsRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfFormatsRoundTrip, ReadsBackWhatWasWritten)
{
    const pane::store::Document original = DocumentOf(GetParam().paragraphs);
    const std::string written = pane::rtf::WriteRtf(original);
    const std::optional<pane::store::Document> read = pane::rtf::ReadRtf(written);
    ASSERT_TRUE(read.has_value()) << written;
    EXPECT_EQ(ParagraphsOf(*read), ParagraphsOf(original)) << written;
    EXPECT_EQ(ParagraphFormatsOf(*read), ParagraphFormatsOf(original)) << written;
    EXPECT_TRUE(pane::store::SameContent(*read, original)) << written;
}

ParagraphFormat Everything()
{
    ParagraphFormat format = Spaced(60, 120, 480, true);
    format.alignment = Alignment::Justified;
    format.leftIndent = 1134;
    format.rightIndent = 567;
    format.firstLineIndent = -283;
    format.tabs = {{709}, {2000, TabStop::Kind::Center}, {4000, TabStop::Kind::Right}, {6000, TabStop::Kind::Decimal}};
    return format;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RtfFormatsRoundTrip,
    testing::Values(
        RoundTripCase{"EveryParagraphFormat",
                      {{{{u"centred", {}}}, Aligned(Alignment::Center)},
                       {{{u"\u2022\tall of it", {}}}, Everything()},
                       {{}, Indented(2268, 0)},
                       {{{u"right", {}}}, Aligned(Alignment::Right)}}},
        RoundTripCase{"EveryCharacterFormat",
                      {{{{u"barr\u00e9 ", kStrike}, {u"x", {}}, {u"2", kSuper}, {u"i", kSub}, {u"up", kUp8}, {u"dn", kDown6},
                         {u"lit", kYellow}, {u"both", Characters([](CharFormat &f) {
                              f.highlight = 0x00FF00u;
                              f.color = 0x00FF00u;
                              f.strike = true;
                          })}},
                        {}}}},
        RoundTripCase{"WideTextBeforeAFormattedParagraph",
                      {{{{u"\u0416\u042F", {}}}, {}}, {{{u"\u0416\u042F", {}}}, Aligned(Alignment::Center)}}},
        RoundTripCase{"Bullets",
                      {{{{u"un", {}}}, Bulleted(u'\u2022', Indented(720, -360))},
                       {{{u"deux", {}}}, Bulleted(u'-')},
                       {{{u"trois", kStrike}}, Bulleted(u'\u25AA', Aligned(Alignment::Center))},
                       {{}, Bulleted(u'\u2022', Indented(720, -360))}}},
        RoundTripCase{"DefaultTabOfTheDocument", {{{{u"a\tb", {}}}, WithTabs({}, 1134)}, {{{u"c", {}}}, WithTabs({{100}}, 1134)}}}),
    CaseName());

// The file names the pane's font and size, for other programs, and reads back as the pane's own.
TEST(RtfWriterPaneFont, NamesThePanesFontAndReadsBackAsThePanesOwn)
{
    pane::store::DocumentBuilder builder;
    builder.Append(u"2 3 ", pane::store::FormatTable::kPaneFormat);
    builder.Append(u"5", builder.Intern(FontFormat(u"DejaVu Sans", 20)));
    const pane::store::Document original = builder.Finish();
    const std::string written = pane::rtf::WriteRtf(original, pane::rtf::PaneFont{u"DejaVu Sans", 0, 20});
    EXPECT_NE(written.find("{\\f0\\fnil\\fcharset0 DejaVu Sans;}{\\f1\\fnil\\fcharset0 DejaVu Sans;}"), std::string::npos)
        << written;
    EXPECT_NE(written.find("{\\*\\defchp\\f0\\fs20}"), std::string::npos) << written;
    EXPECT_NE(written.find("\\plain\\f0\\fs20 2 3 \\plain\\f1\\fs20 5"), std::string::npos) << written;
    const std::optional<pane::store::Document> read = pane::rtf::ReadRtf(written);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(pane::store::SameContent(*read, original)) << written;
}

// Text in a font of its own stays in it, though no text shows in the pane's.
TEST(RtfWriterPaneFont, AFontOfItsOwnStaysWhenNoTextIsInThePanesFont)
{
    pane::store::DocumentBuilder builder;
    builder.Append(u"2 3", builder.Intern(FontFormat(u"Liberation Serif", 17)));
    const pane::store::Document original = builder.Finish();
    const std::string written = pane::rtf::WriteRtf(original, pane::rtf::PaneFont{u"DejaVu Sans", 0, 17});
    const std::optional<pane::store::Document> read = pane::rtf::ReadRtf(written);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(pane::store::SameContent(*read, original)) << written;
}

// Another program's default characters are its own font, not the pane's.
TEST(RtfWriterPaneFont, AnotherProgramsDefaultCharactersKeepTheirFont)
{
    const std::optional<pane::store::Document> read = pane::rtf::ReadRtf(
        "{\\rtf1\\deff0{\\fonttbl{\\f0 Times;}{\\f1 Calibri;}}{\\*\\defchp\\f1\\fs22}\\f1\\fs22 a}");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Formats().Get(read->FormatAt(0)), FontFormat(u"Calibri", 22));
}

// A superscript run stands in a group of its own, which the next paragraph's format never falls
// in: LibreOffice takes what follows \super up to its group's end as a footnote's mark. A raised
// paragraph break ends in the group, which keeps it raised, and the group closes at once.
TEST(RtfWriterScripts, WritesARaisedRunInAGroupOfItsOwn)
{
    pane::store::DocumentBuilder builder;
    builder.Append(u"x", pane::store::FormatTable::kPaneFormat);
    CharFormat super;   // in the pane's own font and size
    super.script = CharFormat::Script::Super;
    builder.Append(u"2\n3", builder.Intern(super));
    builder.Append(u" y", pane::store::FormatTable::kPaneFormat);
    const std::string written = pane::rtf::WriteRtf(builder.Finish());
    EXPECT_NE(written.find("x{\\plain\\f0\\super 2\\par}\n\\pard {\\plain\\f0\\super 3}\\plain\\f0  y"), std::string::npos)
        << written;
}

} // namespace

// What a list's label says: a bullet of the paragraph, or text.
TEST(RtfListLabels, OnlyALoneMarkIsABullet)
{
    const std::pair<std::u16string_view, char16_t> cases[] = {
        {u"\u2022\t", u'\u2022'}, {u" \u00B7\t", u'\u2022'}, {u"\uF0A7\t", u'\u25AA'}, {u"\u2013", u'\u2013'},
        {u"-\t", u'-'}, {u"\u27A2\t", u'\u27A2'},
        {u"1.\t", 0}, {u"1\t", 0}, {u"o\t", 0}, {u"\u2460\t", 0}, {u"\u2160\t", 0}, {u"\u2022\u2022\t", 0}, {u"\t", 0}, {u"", 0},
        {u"\u2028\t", 0}, {u"\u202E\t", 0}, {u"\u2060\t", 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(pane::rtf::BulletOfLabel(cases[i].first), cases[i].second) << "case " << i;
}
