#include "base/FreedMemory.h"

#include "base/Threads.h"

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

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
            for (std::uint64_t givenBackAt = 0;;) {   // the asks answered by the last giving back
                std::uint64_t seen = 0;
                {
                    std::unique_lock lock(mutex_);
                    asked_.wait(lock, [&] { return asks_ != givenBackAt; });
                    seen = asks_;
                }
                // Asked again within the quiet second: it starts again.
                for (;;) {
                    std::this_thread::sleep_for(kQuiet);
                    if (asks_ == seen)
                        break;
                    seen = asks_;
                }
                malloc_trim(0);
                givenBackAt = seen;
            }
        });
    }

    void Ask()
    {
        {
            // Under the lock, so that an ask made as the thread starts to wait is not missed.
            const std::lock_guard lock(mutex_);
            ++asks_;
        }
        asked_.notify_one();
    }

private:
    static constexpr std::chrono::seconds kQuiet{1};

    std::mutex mutex_;
    std::condition_variable asked_;
    std::atomic<std::uint64_t> asks_{0};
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
