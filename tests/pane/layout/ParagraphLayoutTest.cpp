// A paragraph's lines stand where its format puts them: between its indents, aligned as it
// says, its tabs at its stops counted from the margin, whichever line of it is laid out alone.
#include "pane/store/DocumentBuilder.h"
#include "tests/pane/layout/LaidOut.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using pane::store::ParagraphFormat;
using pane::store::TabStop;
using Alignment = ParagraphFormat::Alignment;

constexpr qreal kWidth = 400;
constexpr qreal kTolerance = 1;

// Each line's place: where its text starts and ends, and where a character of it is.
struct Line {
    qreal start;
    qreal end;
    bool last;
    std::function<qreal(int)> x;
    qreal bullet;   // where its bullet starts; negative for none
};

struct LayoutCase {
    const char *name;
    std::u16string text;
    ParagraphFormat format;
    // Checks the lines of the paragraph, laid out a line at a time.
    std::function<void(const std::vector<Line> &)> check;
};

std::ostream &operator<<(std::ostream &out, const LayoutCase &c) { return out << c.name; }

const std::u16string kLongText = [] {
    std::u16string text;
    for (int n = 2; text.size() < 600; ++n)
        text += std::u16string(u"mot") + char16_t(u'a' + n % 26) + u' ';
    return text;
}();

ParagraphFormat Format(void (*set)(ParagraphFormat &))
{
    ParagraphFormat format;
    set(format);
    return format;
}

// The lines of a paragraph of `text` in `format`, as laid out and drawn.
std::vector<Line> LinesOf(const std::u16string &text, const ParagraphFormat &format)
{
    pane::store::DocumentBuilder builder;
    builder.Append(text, pane::store::FormatTable::kPaneFormat);
    pane::store::Document document = builder.Finish();
    document.SetLastParagraph(pane::store::ParagraphRef(format));
    LaidOut laidOut(document, kWidth);
    pane::layout::LineBreaker &breaker = laidOut.breaker;
    pane::layout::LineLayouts &layouts = laidOut.layouts;
    std::vector<Line> lines;
    breaker.ForEachLine(0, [&](const pane::layout::LineSpan &span) {
        // Its layout is kept for as long as the line's places are asked for.
        const pane::layout::LaidLine line = layouts.Make(span);
        const QTextLine textLine = line.TextLine();
        const qreal start = textLine.cursorToX(0);
        // The drawn end: the trailing space of a wrapped line hangs past it.
        const std::size_t drawn = document.Text(span.start, span.next).find_last_not_of(u' ') + 1;
        lines.push_back(Line{start, textLine.cursorToX(int(drawn)), span.next == document.Length(),
                             [line](int i) { return line.TextLine().cursorToX(i); },
                             line.bullet ? line.bullet->lineAt(0).cursorToX(0) : -1});
        return true;
    });
    return lines;
}

class ParagraphLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(ParagraphLayout, PutsEachLineWhereTheFormatSays)
{
    const std::vector<Line> lines = LinesOf(GetParam().text, GetParam().format);
    ASSERT_FALSE(lines.empty());
    GetParam().check(lines);
}

// Justified lines span the width, but for the last, which ends where its words end, as it does
// aligned to the left.
TEST(ParagraphLayoutJustified, SpansEveryLineButTheLast)
{
    const std::vector<Line> justified = LinesOf(kLongText, Format([](ParagraphFormat &f) { f.alignment = Alignment::Justified; }));
    const std::vector<Line> left = LinesOf(kLongText, {});
    ASSERT_GT(justified.size(), 2u);
    ASSERT_EQ(justified.size(), left.size());
    for (const Line &line : justified) {
        EXPECT_NEAR(line.start, 0, kTolerance);
        if (!line.last) {
            EXPECT_NEAR(line.end, kWidth, kTolerance);
        }
    }
    EXPECT_NEAR(justified.back().end, left.back().end, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ParagraphLayout,
    testing::Values(
        LayoutCase{"LeftAndRightIndents", kLongText, Format([](ParagraphFormat &f) {
                       f.leftIndent = 1440;   // an inch: 96 px
                       f.rightIndent = 720;
                   }),
                   [](const std::vector<Line> &lines) {
                       ASSERT_GT(lines.size(), 2u);
                       for (const Line &line : lines) {
                           EXPECT_NEAR(line.start, 96, kTolerance);
                           EXPECT_LE(line.end, kWidth - 48 + kTolerance);
                       }
                   }},
        LayoutCase{"HangingFirstLine", kLongText, Format([](ParagraphFormat &f) {
                       f.leftIndent = 1440;
                       f.firstLineIndent = -720;
                   }),
                   [](const std::vector<Line> &lines) {
                       ASSERT_GT(lines.size(), 2u);
                       EXPECT_NEAR(lines[0].start, 48, kTolerance);
                       EXPECT_NEAR(lines[1].start, 96, kTolerance);
                   }},
        LayoutCase{"Centred", kLongText, Format([](ParagraphFormat &f) { f.alignment = Alignment::Center; }),
                   [](const std::vector<Line> &lines) {
                       for (const Line &line : lines)
                           EXPECT_NEAR(line.start, kWidth - line.end, 2 * kTolerance);
                   }},
        // Paragraphs that Qt shapes whole (right to left, combining marks) align alike.
        LayoutCase{"CentredRightToLeft", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
                   Format([](ParagraphFormat &f) { f.alignment = Alignment::Center; }),
                   [](const std::vector<Line> &lines) {
                       ASSERT_EQ(lines.size(), 1u);
                       EXPECT_NEAR(lines[0].start, kWidth - lines[0].end, 2 * kTolerance);
                   }},
        LayoutCase{"CentredWithMarks", u"e\u0301te\u0301 na\u0308ive", Format([](ParagraphFormat &f) { f.alignment = Alignment::Center; }),
                   [](const std::vector<Line> &lines) {
                       ASSERT_EQ(lines.size(), 1u);
                       EXPECT_NEAR(lines[0].start, kWidth - lines[0].end, 2 * kTolerance);
                   }},
        LayoutCase{"RightAligned", kLongText, Format([](ParagraphFormat &f) {
                       f.alignment = Alignment::Right;
                       f.rightIndent = 720;
                   }),
                   [](const std::vector<Line> &lines) {
                       for (const Line &line : lines)
                           EXPECT_NEAR(line.end, kWidth - 48, kTolerance);
                   }},
        LayoutCase{"DefaultTabIsHalfAnInch", u"a\tb\tc", {},
                   [](const std::vector<Line> &lines) {
                       EXPECT_NEAR(lines[0].x(2), 48, kTolerance);
                       EXPECT_NEAR(lines[0].x(4), 96, kTolerance);
                   }},
        LayoutCase{"DefaultTabOfTheDocument", u"a\tb", Format([](ParagraphFormat &f) { f.defaultTab = 1134; }),
                   [](const std::vector<Line> &lines) { EXPECT_NEAR(lines[0].x(2), 75.6, kTolerance); }},
        // A bullet hanging in the first-line indent, its text at the indent, as word processors
        // write a list.
        LayoutCase{"BulletHangs", u"\u2022\tpremier point", Format([](ParagraphFormat &f) {
                       f.leftIndent = 709;
                       f.firstLineIndent = -283;
                       f.tabs = {{709}};
                   }),
                   [](const std::vector<Line> &lines) {
                       EXPECT_NEAR(lines[0].start, (709 - 283) / 15.0, kTolerance);
                       EXPECT_NEAR(lines[0].x(2), 709 / 15.0, kTolerance);
                   }},
        // A bullet of the paragraph's own hangs likewise; the text of its first line starts at
        // the indent, past the bullet, and its other lines have none.
        LayoutCase{"BulletOfTheParagraph", kLongText, Format([](ParagraphFormat &f) {
                       f.leftIndent = 720;
                       f.firstLineIndent = -360;
                       f.bullet = u'\u2022';
                   }),
                   [](const std::vector<Line> &lines) {
                       ASSERT_GT(lines.size(), 2u);
                       EXPECT_NEAR(lines[0].bullet, 24, kTolerance);
                       EXPECT_NEAR(lines[0].start, 48, kTolerance);
                       EXPECT_LT(lines[1].bullet, 0);
                       EXPECT_NEAR(lines[1].start, 48, kTolerance);
                   }},
        LayoutCase{"BulletWithoutAHang", u"texte", Format([](ParagraphFormat &f) { f.bullet = u'\u2022'; }),
                   [](const std::vector<Line> &lines) {
                       EXPECT_NEAR(lines[0].bullet, 0, kTolerance);
                       EXPECT_NEAR(lines[0].start, 48, kTolerance);
                   }},
        LayoutCase{"BulletWiderThanItsHang", u"texte", Format([](ParagraphFormat &f) {
                       f.leftIndent = 30;   // 2 px
                       f.firstLineIndent = -30;
                       f.bullet = u'\u2022';
                   }),
                   [](const std::vector<Line> &lines) {
                       EXPECT_NEAR(lines[0].bullet, 0, kTolerance);
                       EXPECT_NEAR(lines[0].start, 48, kTolerance);
                   }},
        // Text after a right, centred or decimal stop near the edge fits on the line, as drawn,
        // where at a left stop it would not.
        LayoutCase{"RightStopNearTheEdge", u"x\tfinale", Format([](ParagraphFormat &f) { f.tabs = {{5850, TabStop::Kind::Right}}; }),
                   [](const std::vector<Line> &lines) {
                       ASSERT_EQ(lines.size(), 1u);
                       EXPECT_NEAR(lines[0].x(8), 390, kTolerance);
                   }},
        LayoutCase{"CentredStopNearTheEdge", u"x\tfinale", Format([](ParagraphFormat &f) { f.tabs = {{5625, TabStop::Kind::Center}}; }),
                   [](const std::vector<Line> &lines) {
                       ASSERT_EQ(lines.size(), 1u);
                       EXPECT_NEAR((lines[0].x(2) + lines[0].x(8)) / 2, 375, kTolerance);
                   }},
        LayoutCase{"DecimalStopNearTheEdge", u"x\t1234,5", Format([](ParagraphFormat &f) { f.tabs = {{5700, TabStop::Kind::Decimal}}; }),
                   [](const std::vector<Line> &lines) {
                       ASSERT_EQ(lines.size(), 1u);
                       EXPECT_NEAR(lines[0].x(6), 380, kTolerance);
                   }},
        // Text too long to stand before its right stop starts at the tab and wraps as usual.
        LayoutCase{"RightStopTooNear", u"x\t" + kLongText.substr(0, 120), Format([](ParagraphFormat &f) { f.tabs = {{1440, TabStop::Kind::Right}}; }),
                   [](const std::vector<Line> &lines) {
                       ASSERT_GT(lines.size(), 1u);
                       EXPECT_LE(lines[0].end, kWidth + kTolerance);
                   }},
        LayoutCase{"StopsOfEachKind", u"a\tb\tcc\t1,5", Format([](ParagraphFormat &f) {
                       f.tabs = {{1440}, {2880, TabStop::Kind::Right}, {4320, TabStop::Kind::Decimal}};
                   }),
                   [](const std::vector<Line> &lines) {
                       EXPECT_NEAR(lines[0].x(2), 96, kTolerance);
                       EXPECT_NEAR(lines[0].x(6), 192, kTolerance);   // the right stop ends "cc"
                       EXPECT_NEAR(lines[0].x(8), 288, kTolerance);   // the decimal stop at the comma
                   }}),
    CaseName());

} // namespace
