#include "icons/WindowsIcon.h"

#include <QBuffer>
#include <QDataStream>
#include <QList>

#include <stdexcept>

namespace {
constexpr int kPaletteSize = 16;
constexpr int kHeaderSize = 6 + 16; // the file's header and its one directory entry
constexpr int kBitmapHeaderSize = 40;

// Black first, then the image's other opaque colours. Transparent pixels take black, which
// the mask turns into see-through.
QList<QRgb> PaletteOf(const QImage &image)
{
    QList<QRgb> palette{qRgb(0, 0, 0)};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) != 0 && qAlpha(pixel) != 255)
                throw std::invalid_argument("a 16-colour icon has no partial transparency");
            if (qAlpha(pixel) == 255 && !palette.contains(pixel))
                palette.append(pixel);
        }
    }
    if (palette.size() > kPaletteSize)
        throw std::invalid_argument("the image has more than 16 colours with black");
    while (palette.size() < kPaletteSize)
        palette.append(qRgb(0, 0, 0));
    return palette;
}
} // namespace

QByteArray WindowsIcon16Colours(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    if (width < 1 || height < 1 || width > 256 || height > 256)
        throw std::invalid_argument("an icon is 1 to 256 pixels wide and high");
    const QList<QRgb> palette = PaletteOf(image);
    const int colourRowBytes = ((width * 4 + 31) / 32) * 4; // rows are padded to 32 bits
    const int maskRowBytes = ((width + 31) / 32) * 4;
    const int bitmapSize =
        kBitmapHeaderSize + kPaletteSize * 4 + (colourRowBytes + maskRowBytes) * height;

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The file's header and the directory entry of its one image (256 is written as 0).
    out << quint16(0) << quint16(1) << quint16(1);
    out << quint8(width % 256) << quint8(height % 256) << quint8(kPaletteSize) << quint8(0)
        << quint16(1) << quint16(4) << quint32(bitmapSize) << quint32(kHeaderSize);
    // The bitmap's header; its height counts the colour rows and the mask's rows.
    out << quint32(kBitmapHeaderSize) << qint32(width) << qint32(2 * height) << quint16(1)
        << quint16(4) << quint32(0) << quint32((colourRowBytes + maskRowBytes) * height)
        << qint32(0) << qint32(0) << quint32(kPaletteSize) << quint32(0);
    for (const QRgb colour : palette)
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
    // Colour indices, two pixels a byte, then the mask (1: transparent); both bottom row first.
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(colourRowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int index = qAlpha(pixel) ? static_cast<int>(palette.indexOf(pixel)) : 0;
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 ? index : index << 4));
        }
        out.writeRawData(row.constData(), static_cast<int>(row.size()));
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskRowBytes, '\0');
        for (int x = 0; x < width; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        out.writeRawData(row.constData(), static_cast<int>(row.size()));
    }
    return file;
}
