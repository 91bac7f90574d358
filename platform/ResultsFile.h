#pragma once

#include "Exception.h"

#include <QString>

#include <functional>
#include <string>

class QIODevice;

// The bytes of the results file, both ways, safe against a file that is not what it seems.

// The whole content of a regular file as it stood at one moment: a file that changes while it
// is read is read again. Throws Exception("Impossible d'ouvrir le fichier <name>") when it
// cannot be opened, or LoadError() when it is no regular file, cannot be read or held in
// memory, or keeps changing.
std::string ReadResultsFile(const QString &fileName);

// Exception("Erreur au chargement du flux"): also for a load that runs out of memory once the
// file is read.
Exception LoadError();

// Saves through `write`, which gets the open device and returns false when a write fails. The
// file is replaced atomically where that can be done; it is written in place where replacing
// would change its identity (another owner or group, other hard links) or where its folder
// takes no new files. A symbolic link stays a link, and a target that exists but is no
// regular file (a device, a FIFO, a folder) is left alone. Throws
// Exception("Impossible de créer le fichier <name>") or ("Erreur à l'enregistrement du flux").
void WriteResultsFile(const QString &fileName, const std::function<bool(QIODevice &)> &write);
