#pragma once

#include <cerrno>

namespace base {

// Makes a system call again for as long as a signal interrupts it: a save must not fail, nor a
// sync to disk be skipped, because a signal came meanwhile.
template <class Call> auto Uninterrupted(Call call)
{
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

} // namespace base
