/*
 * Labels keep the caption as given and hand Qt a copy with its line ends made line feeds. The fit
 * test and the shadowed painting both take their area from TextRect, so they agree.
 */
#include "platform/Label.h"

#include "base/LineEnds.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
QString WithLineFeeds(const QString &caption)
{
    return QString::fromStdU16String(base::WithLineFeeds(caption.toStdU16String()));
}
} // namespace

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QString TLabel::Caption() const
{
    return caption_;
}

void TLabel::SetCaption(const QString &caption)
{
    caption_ = caption;
    setText(WithLineFeeds(caption));
}

bool TLabel::ShowsWhole(const QString &text, const QFont &font) const
{
    // Without the single-line flag, line feeds break the text, so the height covers every line.
    const QSize needed = QFontMetrics(font).size(0, WithLineFeeds(text));
    const QRect room = TextRect();
    return needed.width() <= room.width() && needed.height() <= room.height();
}

QRect TLabel::TextRect() const
{
    return contentsRect();
}

TRxLabel::TRxLabel(QWidget *parent) : TLabel(parent) {}

// With no margins, a 100 by 20 label leaves 99 by 19 for the text, and ShowsWhole measures against
// that.
QRect TRxLabel::TextRect() const
{
    // The text sits one pixel right and down so that its shadow, one pixel up and left,
    // stays inside the label.
    return contentsRect().adjusted(1, 1, 0, 0);
}

void TRxLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect textRect = TextRect();
    const int flags = int(alignment());
    // The shadow goes first so that the text covers it where they overlap.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(textRect.translated(-1, -1), flags, text());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(textRect, flags, text());
}
