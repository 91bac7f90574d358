#pragma once

#include <QString>

// Waits until what was written to the open file `descriptor` is on disk; a signal meanwhile does
// not cut the wait short.
bool SyncToDisk(int descriptor);

// The same for the names in the folder holding `path`: a file just named, renamed or removed
// stays so after a power cut. A file system whose folders cannot be synced counts as synced.
bool SyncFolderOf(const QString &path);
