#include "base/FreedMemory.h"

#include <windows.h>

namespace base {

void GiveFreedMemoryBack()
{
    // The process heap gives large blocks back as they are freed; this gives back the rest.
    HeapCompact(GetProcessHeap(), 0);
}

} // namespace base
