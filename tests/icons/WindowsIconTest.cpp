// The Windows executable's icon file holds the window's picture in 16 colours.
#include "icons/WindowIconImage.h"
#include "icons/WindowsIcon.h"

#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Builds the icon file in memory, checks its header fields byte by byte, then reads it back
// through Qt's ICO support to compare pixels. Word joins two bytes, low byte first as the format
// stores them, and goes through quint8 so that a byte above 127 is not sign-extended. Row makes
// small pictures that probe the limit on colours.
quint16 Word(const QByteArray &bytes, int at)
{
    return static_cast<quint16>(static_cast<quint8>(bytes[at]) | static_cast<quint8>(bytes[at + 1]) << 8);
}

TEST(WindowsIcon, HoldsTheWindowPictureIn16Colours)
{
    const QImage window = WindowIconImage().convertToFormat(QImage::Format_ARGB32);
    const QByteArray file = WindowsIcon16Colours(window);

    EXPECT_EQ(Word(file, 4), 1) << "images in the file";
    EXPECT_EQ(static_cast<quint8>(file[6]), 32) << "width";
    EXPECT_EQ(static_cast<quint8>(file[7]), 32) << "height";
    EXPECT_EQ(static_cast<quint8>(file[8]), 16) << "colours";
    // The file header takes 6 bytes and the single directory entry 16, so the bitmap header starts
    // at 22 and holds its bit count 14 bytes in.
    EXPECT_EQ(Word(file, 22 + 14), 4) << "bits per pixel";

    const QImage read = QImage::fromData(file, "ICO").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read, window);
}

// One row of pixels: black or not, then count other opaque colours, then see-through or not.
QImage Row(bool black, int others, bool seeThrough)
{
    QImage image(black + others + seeThrough, 1, QImage::Format_ARGB32);
    int x = 0;
    if (black)
        image.setPixel(x++, 0, qRgb(0, 0, 0));
    for (int i = 0; i < others; ++i)
        image.setPixel(x++, 0, qRgb(10 + i * 15, 200 - i * 10, 5));
    if (seeThrough)
        image.setPixel(x, 0, qRgba(0, 0, 0, 0));
    return image;
}

TEST(WindowsIcon, SixteenColoursWithBlackFitAndMoreDoNot)
{
    // Fifteen other colours fit with or without black, and a see-through pixel takes no place from
    // them. Sixteen are refused even when black is absent.
    for (const QImage &fits : {Row(true, 15, true), Row(false, 15, true), Row(true, 15, false)})
        EXPECT_EQ(QImage::fromData(WindowsIcon16Colours(fits), "ICO").convertToFormat(QImage::Format_ARGB32), fits)
            << fits.width() << " pixels";
    EXPECT_THROW(WindowsIcon16Colours(Row(false, 16, false)), std::invalid_argument);

    QImage halfSeeThrough = Row(true, 1, false);
    // Same colour as before with only the alpha changed, so the refusal can come from nothing but
    // the partial transparency.
    halfSeeThrough.setPixel(1, 0, qRgba(10, 200, 5, 128));
    EXPECT_THROW(WindowsIcon16Colours(halfSeeThrough), std::invalid_argument);
}
} // namespace
