#pragma once

#include "base/KeptBytes.h"
#include "platform/files/MappedFile.h"

#include <memory>

// The bytes of a file mapped under a read lease, as text that a document may refer to for as
// long as it likes once their Reserve() has taken room on disk for a copy: when the lease
// breaks they become the program's own, in place, before anyone may change the file. Nothing
// where the system grants no lease, or where its file system lets writers go unheard (FUSE,
// overlay, network file systems); the bytes are then to be copied.
std::shared_ptr<const base::KeptBytes> KeepMapped(std::shared_ptr<const MappedFile> mapped, int descriptor);
