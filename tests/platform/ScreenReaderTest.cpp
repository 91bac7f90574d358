// What screen readers are told away from the focus: a label that answers a control announces
// each new caption as a notification and names that control as its controller; long work
// announces that it is busy once the busy pointer shows, and that it is done; a short task says
// nothing. The end-to-end test hears Orca say each of these, and the fields' names on Tab.
#include "platform/Announcement.h"
#include "platform/CurrencyEdit.h"
#include "platform/Label.h"
#include "platform/LongWork.h"

#include "tests/platform/PlatformTestSupport.h"

#include <QAccessible>
#include <QMainWindow>
#include <QMenuBar>

#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One accessibility event as a screen reader's bridge would get it.
struct Told {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
    QObject *object;
};

std::vector<Told> *told = nullptr;

void Record(QAccessibleEvent *event)
{
    QAccessibleInterface *const accessible = event->accessibleInterface();
    told->push_back({event->type(), accessible ? accessible->role() : QAccessible::NoRole,
                     accessible ? accessible->text(QAccessible::Name) : QString(), event->object()});
}

// Every announcement of the test, in order.
class ScreenReader : public ::testing::Test {
protected:
    ScreenReader()
    {
        told = &events;
        SetAnnouncementSink(Record);
    }
    ~ScreenReader() override
    {
        SetAnnouncementSink(nullptr);
        told = nullptr;
    }

    std::vector<QString> Notifications() const
    {
        std::vector<QString> texts;
        for (const Told &event : events)
            if (event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification)
                texts.push_back(event.name);
        return texts;
    }

    std::vector<Told> events;
};

TEST_F(ScreenReader, AnAnswerLabelAnnouncesEachCaptionAndNamesItsControl)
{
    QWidget window;
    auto *field = new TCurrencyEdit(&window);
    auto *label = new TLabel(&window);
    auto *other = new TLabel(&window);
    // Qt keeps the interface it makes first: one made before the label is tied holds the tie.
    ASSERT_NE(QAccessible::queryAccessibleInterface(label), nullptr);
    label->SetAnswerOf(field);
    label->SetCaption(QStringLiteral("97 est un nombre premier."));
    label->SetCaption(QStringLiteral("98 n'est pas un nombre premier."));
    other->SetCaption(QStringLiteral("dit sans notification"));
    EXPECT_EQ(Notifications(), (std::vector<QString>{QStringLiteral("97 est un nombre premier."),
                                                      QStringLiteral("98 n'est pas un nombre premier.")}));

    QAccessibleInterface *const accessible = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("98 n'est pas un nombre premier."));
    const auto relations = accessible->relations(QAccessible::Controller);
    ASSERT_EQ(relations.size(), 1);
    EXPECT_EQ(relations[0].first->object(), field);
    EXPECT_EQ(relations[0].second, QAccessible::Controller);
    // The notification is on the bus under the label, and shows nothing on screen.
    QAccessibleInterface *const notice = QAccessible::queryAccessibleInterface(
        label->findChild<QObject *>(QString(), Qt::FindDirectChildrenOnly));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->parent()->object(), label);
    EXPECT_TRUE(label->findChildren<QWidget *>().isEmpty());
}

TEST_F(ScreenReader, LongWorkIsAnnouncedBusyThenDoneAndShortWorkNot)
{
    ListenToLongWork(AnnounceLongWork);
    QMainWindow window;
    window.setMenuBar(new QMenuBar);
    window.resize(300, 200);
    window.show();
    RunLongWork(&window, [](WorkProgress &) { std::this_thread::sleep_for(20ms); });
    EXPECT_TRUE(Notifications().empty());
    RunLongWork(&window, [](WorkProgress &) { std::this_thread::sleep_for(600ms); });
    EXPECT_EQ(Notifications(), (std::vector<QString>{QString::fromUtf8("Occupé, veuillez patienter."),
                                                      QString::fromUtf8("Terminé.")}));
    ListenToLongWork(nullptr);
}

} // namespace
