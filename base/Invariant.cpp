/*
 * Names the broken condition on stderr, then aborts, running no destructors or exit handlers.
 */
#include "base/Invariant.h"

#include <cstdio>
#include <cstdlib>

namespace base {

void InvariantBroken(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace base
