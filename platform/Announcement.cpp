#include "platform/Announcement.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QObject>
#include <QWidget>

// Why a notification. Debian 12's Orca (43) speaks nothing that changes away from the focus:
// neither a label's new name nor a description (it fails on Qt 6.4's description event), nor
// text inserted into a control the focus is not in; Qt 6.4 has no announcement event (6.8's
// QAccessibleAnnouncementEvent, AT-SPI's object:announcement). What Orca speaks wherever the
// focus is, is a notification being shown (AT-SPI's object:state-changed:showing of an object
// with role notification), which it also keeps in its list of notifications; that is what
// desktop notifications send, so a reader that follows the standards hears it too. So each
// control that announces has one notification of its own, an accessible object only (no
// widget, nothing painted), a child of the control on the bus, shown again with each text.
namespace {

const char kNoticeName[] = "quorvane-notice";

AnnouncementSink sink = nullptr;

class Notice : public QObject {
public:
    explicit Notice(QWidget *source) : QObject(source) { setObjectName(QLatin1String(kNoticeName)); }
    QString text;
};

class NoticeAccessible : public QAccessibleObject {
public:
    explicit NoticeAccessible(Notice *notice) : QAccessibleObject(notice) {}

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? static_cast<Notice *>(object())->text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
    QRect rect() const override
    {
        const auto *source = static_cast<QWidget *>(object()->parent());
        return QRect(source->mapToGlobal(QPoint(0, 0)), source->size());
    }
};

} // namespace

void AnnounceLongWork(QWidget *window, bool busy)
{
    Announce(window, busy ? QString::fromUtf8("Occupé, veuillez patienter.") : QString::fromUtf8("Terminé."));
}

void Announce(QWidget *source, const QString &text)
{
    if (text.isEmpty() || (!sink && !QAccessible::isActive()))
        return;
    auto *notice = source->findChild<Notice *>(QLatin1String(kNoticeName), Qt::FindDirectChildrenOnly);
    if (!notice) {
        notice = new Notice(source);
        QAccessible::registerAccessibleInterface(new NoticeAccessible(notice));
    }
    notice->text = text;
    QAccessibleInterface *const accessible = QAccessible::queryAccessibleInterface(notice);
    QAccessibleEvent shown(accessible, QAccessible::ObjectShow);
    if (sink)
        sink(&shown);
    else
        QAccessible::updateAccessibility(&shown);
}

void SetAnnouncementSink(AnnouncementSink newSink)
{
    sink = newSink;
}
