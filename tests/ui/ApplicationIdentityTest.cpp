// What the desktop shows of the program: version, icon, and Qt's own texts in French.
#include "ui/ApplicationIdentity.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {
TEST(ApplicationIdentity, VersionIconAndQtTextsInTheUsersLanguage)
{
    // Must come before the field is made, so that its menu is built with the French texts in
    // place.
    InstallApplicationIdentity();
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0.0"));
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});

    QLineEdit field;
    // The caller owns this menu. Declared after the field, it is destroyed first, before the field
    // could delete it as its child.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList captions;
    // Keeps the part before the tab, which drops the shortcut, then removes the mnemonic mark.
    for (const QAction *action : menu->actions()) // "&Copier\tCtrl+C"
        captions << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    EXPECT_TRUE(captions.contains(QStringLiteral("Copier")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Coller")));
    EXPECT_TRUE(captions.contains(QString::fromUtf8("Tout sélectionner")));
}
} // namespace
