/*
 * Writes a picture as SVG text, one rect element for each shape in the order they are stored,
 * since SVG too paints later elements over earlier ones. Rect formats both the visible shapes and
 * the clip areas.
 */
#include "icons/IconSvg.h"

#include <QColor>
#include <QString>

namespace {
QString Number(double value)
{
    // Ten significant digits without trailing zeros: 4 is written as "4" and 5.5 as "5.5".
    return QString::number(value, 'g', 10);
}

QString Rect(const IconArea &area, const QString &attributes)
{
    QString rect = QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                       .arg(Number(area.x), Number(area.y), Number(area.width), Number(area.height));
    if (area.radius > 0)
        rect += QStringLiteral(" rx=\"%1\"").arg(Number(area.radius));
    return rect + attributes + QStringLiteral("/>");
}
} // namespace

QByteArray SvgIcon(const IconPicture &picture)
{
    const QString size = QString::number(picture.size);
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                                 "viewBox=\"0 0 %1 %1\">\n")
                      .arg(size);
    int clips = 0;
    for (const IconShape &shape : picture.shapes) {
        QString attributes = QStringLiteral(" fill=\"%1\"").arg(QColor(shape.colour).name());
        if (shape.clip) {
            // Each clipped shape gets its own numbered id, clip1 onwards, because its fill refers
            // to the clip by that name.
            const QString id = QStringLiteral("clip%1").arg(++clips);
            svg += QStringLiteral("  <clipPath id=\"%1\">%2</clipPath>\n").arg(id, Rect(*shape.clip, {}));
            attributes += QStringLiteral(" clip-path=\"url(#%1)\"").arg(id);
        }
        svg += QStringLiteral("  ") + Rect(shape.area, attributes) + QLatin1Char('\n');
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}
