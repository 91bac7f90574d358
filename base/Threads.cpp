/*
 * Hands a function to a detached thread.
 */
#include "base/Threads.h"

namespace base {

void StartForTheProgram(std::function<void()> run)
{
    // An exception that escapes `run` terminates the program.
    std::thread(std::move(run)).detach();
}

} // namespace base
