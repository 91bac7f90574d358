/*
 * Builds the exceptions that end a failed load or save; each function only returns its exception,
 * so the caller must throw it.
 */
#include "platform/files/ResultsFileErrors.h"

#include "platform/files/ResultsFile.h"

Exception OpenError(const QString &fileName)
{
    return Exception(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(fileName));
}

Exception LoadError()
{
    return Exception(QStringLiteral("Erreur au chargement du flux"));
}

Exception CreateError(const QString &fileName)
{
    // Callers pass the name they were given, not the link's target.
    return Exception(QStringLiteral("Impossible de créer le fichier %1").arg(fileName));
}

Exception SaveError()
{
    return Exception(QStringLiteral("Erreur à l'enregistrement du flux"));
}
