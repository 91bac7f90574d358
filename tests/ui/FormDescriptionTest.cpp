// The window as built: caption, places, sizes, names, tab order and the state at start.
#include "tests/ui/WindowFixture.h"

#include <QMenuBar>

namespace {
using FormDescription = WindowTest;

TEST_F(FormDescription, CaptionPositionAndClientArea)
{
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Quorvane version 1.0 - ")));
    EXPECT_EQ(form->pos(), QPoint(242, 112));
    // The menu bar's height depends on the style and font, so it is measured; the client area
    // starts right below it.
    EXPECT_EQ(form->centralWidget()->geometry(),
              QRect(0, form->menuBar()->height(), 482, 272));
}

TEST_F(FormDescription, EveryControlInItsPlace)
{
    const QWidget *client = form->centralWidget();
    const struct {
        const char *name;
        QWidget *control;
        QRect place;
    } table[] = {
        {"RxLabel1", form->RxLabel1, {216, 0, 249, 57}},
        {"Label1", form->Label1, {384, 24, 17, 17}},
        {"Label2", form->Label2, {75, 64, 398, 13}},
        {"Button1", form->Button1, {16, 8, 75, 25}},
        {"CurrencyEdit1", form->CurrencyEdit1, {104, 8, 97, 18}},
        {"RichEdit1", form->RichEdit1, {0, 80, 482, 192}},
        {"CurrencyEdit2", form->CurrencyEdit2, {80, 40, 97, 18}},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // mapTo gives the place within the client area even for a control nested in another
        // widget, where pos() would be relative to its parent.
        const QRect inClient(row.control->mapTo(client, QPoint(0, 0)), row.control->size());
        EXPECT_EQ(inClient, row.place);
    }
}

// Taller, wider, and shorter than the pane with the controls above it: the pane keeps its
// height on the bottom edge, spanning the width, and covers what is above when there is no room.
TEST_F(FormDescription, ListPaneStaysDockedToTheBottom)
{
    // The pane's top is the client height less 192, so 230, 18, -42 and -92 for these sizes. At
    // the last two it starts above the client area and its upper part is clipped.
    for (const QSize clientSize : {QSize(700, 422), QSize(482, 210), QSize(482, 150), QSize(300, 100)}) {
        // The window's height includes the menu bar, which is added here to get the client height
        // wanted.
        form->resize(clientSize.width(), form->menuBar()->height() + clientSize.height());
        // Lets pending resize and layout events run before the geometry is read.
        QTest::qWait(0);
        const QWidget *client = form->centralWidget();
        // Ends the test if the window did not take the size, since the places expected below are
        // computed from it.
        ASSERT_EQ(client->size(), clientSize);
        EXPECT_EQ(form->RichEdit1->geometry(), QRect(0, clientSize.height() - 192, clientSize.width(), 192))
            << clientSize.height() << " tall";
        EXPECT_EQ(form->Button1->mapTo(client, QPoint(0, 0)), QPoint(16, 8));
    }
}

TEST_F(FormDescription, TextsAndAccessibleNames)
{
    EXPECT_EQ(form->RxLabel1->Caption(),
              QString::fromUtf8("Attention, les nombres premiers vont être calculés\r\n"
                                "jusqu'à la valeur que vous avez entrez. Il y a une\r\n"
                                "valeur au maximum qui sera supérieur à cette\r\n"
                                "valeur à cause d'une optimisation."));
    EXPECT_EQ(form->Label1->Caption(), QStringLiteral("A\r\nB"));
    // Hidden although it has a caption. This says something only while the window itself is shown,
    // as isVisible is false for the children of a hidden window.
    EXPECT_FALSE(form->Label1->isVisible());
    EXPECT_EQ(form->Button1->text(), QStringLiteral("Chercher"));
    EXPECT_EQ(form->CurrencyEdit1->accessibleName(), QStringLiteral("Limite"));
    EXPECT_EQ(form->CurrencyEdit2->accessibleName(), QString::fromUtf8("Nombre à tester"));
    EXPECT_EQ(form->RichEdit1->accessibleName(), QStringLiteral("Liste des nombres premiers"));
}

TEST_F(FormDescription, StartState)
{
    EXPECT_EQ(Focused(), form->CurrencyEdit1);
    EXPECT_EQ(form->CurrencyEdit1->text(), QStringLiteral("20"));
    // The whole text is selected, so the first digit typed replaces the 20.
    EXPECT_EQ(form->CurrencyEdit1->selectedText(), QStringLiteral("20"));
    EXPECT_EQ(form->CurrencyEdit2->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Limit, 20u);
    // Limit already matches its field, but no search has run: even one with limit 0 would leave
    // Candidate at 17 and a list in Results.
    EXPECT_EQ(form->Candidate, 0u);
    EXPECT_EQ(form->TestedNumber, 0);
    EXPECT_TRUE(form->Results.empty());
    EXPECT_TRUE(form->Label2->Caption().isEmpty());
    EXPECT_TRUE(form->RichEdit1->Text().isEmpty());
}

TEST_F(FormDescription, TabWalksTheTabOrder)
{
    form->Button1->setFocus();
    // Starting from Button1, the four steps end on it again, so the order is a closed cycle. Tab
    // also has to leave RichEdit1 rather than be typed into it.
    const QWidget *order[] = {form->CurrencyEdit1, form->RichEdit1, form->CurrencyEdit2,
                              form->Button1};
    for (const QWidget *next : order) {
        PressTab(Focused());
        EXPECT_EQ(Focused(), next) << next->objectName().toStdString();
    }
}
} // namespace
