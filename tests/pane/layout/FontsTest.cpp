// The fonts of a document's formats: one font for the formats that differ only by colour, and
// no more fonts than the limit whatever a file holds, the rest drawn in the nearest one made.
#include "pane/layout/Fonts.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using pane::layout::Fonts;
using pane::store::CharFormat;
using pane::store::FormatTable;

class PaneFonts : public testing::Test {
protected:
    PaneFonts()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(10);
        fonts_.SetBase(font);
        fonts_.SetFormats(&formats_);
    }

    pane::store::FormatId Format(int halfPoints, bool bold = false, std::optional<std::uint32_t> color = {})
    {
        CharFormat format;
        format.halfPoints = halfPoints;
        format.bold = bold;
        format.color = color;
        return formats_.Intern(format);
    }

    FormatTable formats_;
    Fonts fonts_;
};

TEST_F(PaneFonts, FormatsThatDifferOnlyByColourShareOneFontAndKeepTheirColour)
{
    const auto red = Format(30, false, 0xFF0000);
    const auto blue = Format(30, false, 0x0000FF);
    const auto bold = Format(30, true, 0xFF0000);
    EXPECT_EQ(&fonts_.Of(red), &fonts_.Of(blue));
    EXPECT_EQ(&fonts_.Of(red), &fonts_.Of(Format(30)));
    EXPECT_NE(&fonts_.Of(red), &fonts_.Of(bold));
    EXPECT_EQ(fonts_.CharFormatOf(red).foreground().color(), QColor(0xFF, 0, 0));
    EXPECT_EQ(fonts_.CharFormatOf(blue).foreground().color(), QColor(0, 0, 0xFF));
    EXPECT_EQ(fonts_.CharFormatOf(blue).font().pointSizeF(), 15.0);
}

TEST_F(PaneFonts, PastTheLimitAFormatIsDrawnInTheNearestFontMade)
{
    // A file with a size for every character: the first sizes are made, the others borrow.
    std::set<const pane::layout::MeasuredFont *> made{&fonts_.Of(Format(20, true))};
    for (int halfPoints = 1; halfPoints <= int(Fonts::kMaxFonts) * 4; ++halfPoints)
        made.insert(&fonts_.Of(Format(halfPoints)));
    EXPECT_LE(made.size(), Fonts::kMaxFonts);

    const qreal largestMade = (*std::max_element(made.begin(), made.end(), [](auto *a, auto *b) {
                                   return a->Font().pointSizeF() < b->Font().pointSizeF();
                               }))->Font().pointSizeF();
    EXPECT_EQ(fonts_.Of(Format(32767)).Font().pointSizeF(), largestMade);
    EXPECT_EQ(fonts_.Of(Format(7)).Font().pointSizeF(), 3.5) << "a size made is its own";
    EXPECT_TRUE(fonts_.Of(Format(5000, true)).Font().bold()) << "the style counts before the size";
    EXPECT_EQ(fonts_.Of(Format(0)).Font().pointSizeF(), 10.0) << "the pane's own font is always made";
}

} // namespace
