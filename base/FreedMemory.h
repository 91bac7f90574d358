#pragma once

namespace base {

// Gives the system back what the allocator keeps of memory freed, after work that took much
// of it and let it go (a list's document replaced, a save's or a copy's pieces): the allocator
// otherwise keeps it for the program, in every thread's own pool, until the program ends.
// Returns at once: the giving back is done beside the caller, once it has been quiet a while
// (memory given back is touched afresh when it is taken again).
void GiveFreedMemoryBack();

} // namespace base
