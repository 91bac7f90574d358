#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <functional>

class QIODevice;

// Writes the new content into the very file `target` describes, so that it stays the same file
// (its other names, its owner and group), and never loses the old content to a failure: the new
// content is written whole and on disk elsewhere first, the space it needs in the file is
// reserved, and a second save of the file waits for this one. Where the file's folder takes no
// new file, the new content waits in the temporary folder instead, and a crash while it is
// copied over the file leaves the file half rewritten. Throws
// Exception("Impossible de créer le fichier <name>") or ("Erreur à l'enregistrement du flux").
void WriteInPlace(const QByteArray &path, const struct stat &target, const QString &fileName,
                  const std::function<bool(QIODevice &)> &write);
