#pragma once

#include "base/KeptBytes.h"
#include "platform/Exception.h"

#include <QString>

#include <functional>
#include <memory>
#include <string_view>

class QIODevice;

// The bytes of the results file, both ways, safe against a file that is not what it seems.

// Hands `use` the whole content of a regular file, mapped, not copied; `use` is done with the
// bytes when it returns. Where the system will tell us before anyone changes the file, `kept`
// is the same bytes as a text that stays readable, and as read, for as long as anything holds
// it (once its Reserve() has said so): what `use` makes may refer to it rather than copy;
// elsewhere it is null. Should the file
// change while `use` reads it, it is read again, and `use` called again with the file as it then
// stands: what `use` made of the earlier bytes is to be dropped. Throws
// Exception("Impossible d'ouvrir le fichier <name>") when it cannot be opened, LoadError() when
// it is no regular file or keeps changing, or base::MemoryRefused when the address space has no
// room to map it.
using FileBytesUse = std::function<void(std::string_view bytes, const std::shared_ptr<const base::KeptBytes> &kept)>;
void ReadResultsFile(const QString &fileName, const FileBytesUse &use);

// Exception("Erreur au chargement du flux"): also for a load that runs out of memory once the
// file is read.
Exception LoadError();

// Saves through `write`, which gets the open device and returns false when a write fails. The
// file is replaced atomically where the new file can keep the old one's owner, group, mode, ACL
// and user attributes. It is written in place where it has other hard links, or where that
// cannot be kept or its folder takes no new files; there the new content is first written whole
// beside it as a journal (see SaveJournal.h), and one save of a file at a time writes it. A
// symbolic link stays a link, and a target that exists but is no regular file (a device, a
// FIFO, a folder) is left alone. A save that fails leaves the file as it was; one killed leaves
// it old or new, whole, once the next load or save has finished it. Throws
// Exception("Impossible de créer le fichier <name>") or ("Erreur à l'enregistrement du flux").
void WriteResultsFile(const QString &fileName, const std::function<bool(QIODevice &)> &write);
