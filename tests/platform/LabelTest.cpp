// The labels: their caption, and the shadow label's drawing.
#include "tests/platform/PlatformTestSupport.h"

#include "platform/Label.h"

#include <QImage>

#include <algorithm>
#include <climits>

namespace {

TEST(Label, KeepsItsCaptionExactlyAndBreaksLinesOnCarriageReturnLineFeed)
{
    TLabel label;
    label.SetCaption(QStringLiteral("A\r\nB"));
    EXPECT_EQ(label.Caption(), QStringLiteral("A\r\nB"));
    EXPECT_EQ(label.Caption()[1], QChar(13));
    // The caption keeps both characters of the line break, while the text Qt draws has the line
    // feed alone.
    EXPECT_EQ(label.text(), QStringLiteral("A\nB"));
    EXPECT_FALSE(label.wordWrap());
}

// Where the pixels of one colour lie in a picture of the label.
struct Ink {
    // The extremes lose to the first pixel found; a bottom still at -1 means that the colour was
    // never drawn.
    int left = INT_MAX;
    int top = INT_MAX;
    int bottom = -1;
};

class RxLabelDrawing : public ::testing::Test {
protected:
    RxLabelDrawing()
    {
        // Three colours far apart in their red, green and blue parts, so that Draw can tell text,
        // shadow and background by thresholds.
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::blue);
        palette.setColor(QPalette::Light, Qt::red);
        label.setPalette(palette);
        label.setAutoFillBackground(true);
    }
    // The ink of the text (blue) and of its shadow (red), anti-aliasing aside.
    void Draw(Ink &text, Ink &shadow)
    {
        const QImage image = label.grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pure blue (0, 0, 255) is text and pure red (255, 0, 0) is shadow. White fails
                // both tests, and so does a half-blended edge such as (128, 128, 255), since its
                // red is not below 60.
                Ink *ink = c.blue() > 200 && c.red() < 60 ? &text : c.red() > 200 && c.blue() < 60 && c.green() < 60 ? &shadow : nullptr;
                if (ink) {
                    ink->left = std::min(ink->left, x);
                    ink->top = std::min(ink->top, y);
                    ink->bottom = std::max(ink->bottom, y);
                }
            }
    }
    TRxLabel label;
};

TEST_F(RxLabelDrawing, ShadowLiesOnePixelUpAndLeftInTheLightColour)
{
    label.resize(249, 57);
    label.SetCaption(QStringLiteral("Attention"));
    Ink text, shadow;
    Draw(text, shadow);
    ASSERT_GE(text.bottom, 0) << "no text drawn";
    ASSERT_GE(shadow.bottom, 0) << "no shadow drawn";
    // Compares the edges where a shadow lying up and left juts out past the text.
    EXPECT_EQ(shadow.left, text.left - 1);
    EXPECT_EQ(shadow.top, text.top - 1);
    EXPECT_GE(shadow.left, 0) << "the shadow stays inside the label";
}

TEST_F(RxLabelDrawing, LongLinesAreClippedNotWrapped)
{
    // Far too narrow for the caption, so wrapping would put ink on further lines and push
    // text.bottom down.
    label.resize(60, 57);
    label.SetCaption(QStringLiteral("jusqu'à la valeur que vous avez entrez. Il y a une"));
    Ink text, shadow;
    Draw(text, shadow);
    ASSERT_GE(text.bottom, 0);
    EXPECT_LT(text.bottom, label.fontMetrics().height() + 2) << "one line only";
}

} // namespace
