#pragma once

#include "base/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// A save that writes the results file in place first puts the whole new content beside it, on
// disk, under a name that tells which file it is for and that no one else can guess:
// "<name>.nouveau-<inode number>-<random>". Only then is the file overwritten, and the journal
// removed once the file holds the new content whole. A save killed in between leaves the
// journal, and the file old, half new or new: the next load or save of the file finishes the
// copy first, so the user meets the list last saved, whole. A save that fails before the file
// is touched removes its journal: the file stays as it was, then and later.

// A fresh journal name for the file `fileName` names, whose status is `target`; empty for a
// missing file.
QString NewJournalPath(const QString &fileName, const struct stat &target);

// The very file `target` describes, open for writing, once no other save of it runs (an
// advisory lock that every save and every finishing of one takes). Not open when it cannot be
// had; the open cannot block should a FIFO be swapped in meanwhile.
base::FileDescriptor OpenLocked(const QByteArray &path, const struct stat &target);

// What copying new content over a file came to: the file untouched (still old), whole and on
// disk, or written in part (neither old nor new).
enum class Copied { Untouched, Whole, Partly };

// Copies the first `size` bytes of `from` over `to`, cuts `to` to that length and waits until it
// is on disk; a copy that fails is made once more from the start.
Copied CopyOver(int from, off_t size, int to);

// Overwrites the locked `file` with the journal, then removes the journal. A journal that is no
// regular file, or that neither we nor root made, is not ours and is never applied. Where the
// file is left untouched or in part, the journal stays.
Copied ApplyJournal(const QString &journalPath, const base::FileDescriptor &file);

// Removes a journal whose save failed before it touched the file.
void RemoveJournal(const QString &journalPath);

// Finishes a save of `fileName` that was killed while it overwrote the file. False when there
// was one and it cannot be finished now: the file, which may be half rewritten, is left as it
// is, with its journal, for a later try.
bool FinishInterruptedSave(const QString &fileName);
