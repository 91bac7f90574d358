#include "base/FreedMemory.h"

#include "base/Threads.h"

#include <malloc.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>

namespace base {

namespace {

// glibc keeps freed pages in each thread's arena. Giving them back costs a millisecond or so,
// and their pages are touched afresh when memory is taken again: so it is done on a thread of
// its own, once the program has asked nothing for a second (a list searched again and again
// keeps what it uses), once for every ask made meanwhile.
class GivingBack {
public:
    GivingBack()
    {
        StartForTheProgram([this] {
            for (;;) {
                {
                    std::unique_lock lock(mutex_);
                    asked_.wait(lock, [&] { return wanted_; });
                    // Asked again within the quiet second: it starts again.
                    do {
                        wanted_ = false;
                    } while (asked_.wait_for(lock, kQuiet, [&] { return wanted_; }));
                }
                malloc_trim(0);
            }
        });
    }

    void Ask()
    {
        {
            const std::lock_guard lock(mutex_);
            wanted_ = true;
        }
        asked_.notify_one();
    }

private:
    static constexpr std::chrono::seconds kQuiet{1};

    std::mutex mutex_;
    std::condition_variable asked_;
    bool wanted_ = false;
};

} // namespace

void GiveFreedMemoryBack()
{
    try {
        // Never destroyed: its thread serves until the program ends.
        static GivingBack *const givingBack = new GivingBack;
        givingBack->Ask();
    } catch (const std::system_error &) {
        // No thread to be had: the memory stays the program's, for it to use again.
    }
}

} // namespace base
