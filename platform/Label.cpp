#include "platform/Label.h"

#include "base/LineEnds.h"
#include "platform/Announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>

namespace {

// A label as Qt's own labels are met (named by its text) and, when it answers a control, with
// the relation to it: the control is its controller (AT-SPI's controlled-by), as a verdict is
// the answer of its field. Qt 6.4 has no described-by relation, and labelled-by would give the
// field the verdict as its name. Every label has it from its creation: Qt keeps the first
// interface it makes for an object, and a label tells of its text before it is tied to anything.
class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(TLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        const auto *label = static_cast<const TLabel *>(widget());
        if (kind == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(kind);
    }

    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        QWidget *const control = static_cast<const TLabel *>(widget())->AnswerOf();
        if (control && (match & QAccessible::Controller))
            if (QAccessibleInterface *const controller = QAccessible::queryAccessibleInterface(control))
                found.append({controller, QAccessible::Controller});
        return found;
    }
};

QAccessibleInterface *LabelFactory(const QString &, QObject *object)
{
    auto *label = dynamic_cast<TLabel *>(object);
    return label ? new LabelAccessible(label) : nullptr;
}

QString WithLineFeeds(const QString &caption)
{
    return QString::fromStdU16String(base::WithLineFeeds(caption.toStdU16String()));
}
} // namespace

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(LabelFactory), true);
    (void)factoryInstalled;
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
    if (answerOf_)
        Announce(this, text());
}

void TLabel::SetAnswerOf(QWidget *control)
{
    answerOf_ = control;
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
