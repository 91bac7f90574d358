#include "ui/ApplicationIdentity.h"

#include "ui/quorvane.xpm"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QIcon>
#include <QPixmap>
#include <QTranslator>

namespace {
// Qt's translations for the user's locale, where Qt keeps them; a locale without one keeps
// Qt's English texts.
void InstallQtTranslations()
{
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
} // namespace

void InstallApplicationIdentity()
{
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    // The installed desktop entry's name, so that docks match the window with its entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVANE_APP_ID));
    QApplication::setWindowIcon(QIcon(QPixmap(quorvane_xpm)));
    InstallQtTranslations();
}
