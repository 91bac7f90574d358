#pragma once

#include "platform/Exception.h"

#include <QString>

// The two messages a save can end with.

inline Exception CreateError(const QString &fileName)
{
    return Exception(QStringLiteral("Impossible de créer le fichier %1").arg(fileName));
}

inline Exception SaveError()
{
    return Exception(QStringLiteral("Erreur à l'enregistrement du flux"));
}
