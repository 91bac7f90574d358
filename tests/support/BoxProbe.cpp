/*
 * Answers a message box from inside the event loop that the box itself runs, since the code that
 * opened it is blocked until it closes. A timer calls Poll until a box is up; Poll copies its
 * contents into `seen`, then clicks it away. ExpectBox later compares that copy, as the box may be
 * gone.
 */
#include "tests/support/BoxProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

BoxProbe::BoxProbe()
{
    connect(&timer_, &QTimer::timeout, this, &BoxProbe::Poll);
    timer_.start(0);
}

void BoxProbe::Poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr)
        return;
    timer_.stop();
    SeenBox shown{box->windowTitle(), box->text(), box->icon(), {}, QApplication::overrideCursor() != nullptr};
    for (QAbstractButton *button : box->buttons())
        shown.buttons << button->text();
    seen = shown;
    QAbstractButton *closer = box->defaultButton();
    // value(0) gives null for a box without buttons, which is then rejected instead.
    if (closer == nullptr)
        closer = box->buttons().value(0);
    if (closer != nullptr)
        closer->click();
    else
        box->reject();
}

void ExpectBox(const std::optional<SeenBox> &seen, const QString &caption, QMessageBox::Icon icon,
               const QString &text)
{
    ASSERT_TRUE(seen.has_value()) << "no message box";
    EXPECT_EQ(seen->caption, caption);
    EXPECT_EQ(seen->icon, icon);
    EXPECT_EQ(seen->text, text);
    EXPECT_EQ(seen->buttons, QStringList{QStringLiteral("OK")});
}
