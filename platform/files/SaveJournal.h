#pragma once

#include "platform/files/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// A save that writes the results file in place first puts the whole new content beside it, on
// disk, under a name that tells which file it is for: "<name>.nouveau-<inode number>". Only then
// is the file overwritten, and the journal removed once the file holds the new content whole.
// A save killed in between leaves the journal, and the file old, half new or new: the next load
// or save of the file finishes the copy first, so the user meets the list last saved, whole.

// The journal of the file `fileName` names, whose status is `target`; empty for a missing file.
QString JournalPath(const QString &fileName, const struct stat &target);

// The very file `target` describes, open for writing, once no other save of it runs (an
// advisory lock that every save and every finishing of one takes). Not open when it cannot be
// had; the open cannot block should a FIFO be swapped in meanwhile.
FileDescriptor OpenLocked(const QByteArray &path, const struct stat &target);

// Copies the first `size` bytes of `from` over `to`, cuts `to` to that length and waits until it
// is on disk.
bool CopyOver(int from, off_t size, int to);

// Overwrites the locked `file` with the journal, then removes the journal. A journal that is no
// regular file, or that neither we nor root made, is not ours and is never applied. False when
// it is not applied; it then stays.
bool ApplyJournal(const QString &journalPath, const FileDescriptor &file);

// Finishes a save of `fileName` that was killed while it overwrote the file; nothing when there
// is none, or when it cannot be finished (the file is then left as it is, with its journal).
void FinishInterruptedSave(const QString &fileName);
