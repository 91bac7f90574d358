#pragma once

#include "platform/Exception.h"

#include <QString>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QIODevice;

// The bytes of the results file, both ways, safe against a file that is not what it seems.

// A file's bytes, in memory taken for them alone: not filled before the file is read into it,
// and on Linux asked for in large pages, since a results file can be gigabytes and the time
// to load it is mostly the memory's first touch.
class FileBytes {
public:
    // Throws LoadError() when that much memory cannot be had.
    explicit FileBytes(std::size_t capacity);

    char *Data() { return data_.get(); }
    std::size_t Size() const { return size_; }
    void SetSize(std::size_t size) { size_ = size; }
    std::string_view View() const { return {data_.get(), size_}; }

private:
    struct Free {
        void operator()(char *bytes) const { std::free(bytes); }
    };
    std::unique_ptr<char, Free> data_;
    std::size_t size_ = 0;
};

// The whole content of a regular file as it stood at one moment: a file that changes while it
// is read is read again. Throws Exception("Impossible d'ouvrir le fichier <name>") when it
// cannot be opened, or LoadError() when it is no regular file, cannot be read or held in
// memory, or keeps changing.
FileBytes ReadResultsFile(const QString &fileName);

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
