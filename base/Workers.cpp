#include "base/Threads.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace base {
namespace {

// One call's copies of its job, as the workers take them.
struct Call {
    const std::function<void()> *job;
    unsigned unstarted;   // copies no worker took yet
    unsigned running = 0;
    std::exception_ptr failure;
    std::condition_variable ended;
};

class Pool {
public:
    // The workers are never ended: they wait for the next call as long as the program runs.
    static Pool &Shared()
    {
        static Pool *const pool = new Pool;
        return *pool;
    }

    void Run(unsigned count, const std::function<void()> &job)
    {
        const unsigned helpers = std::min(count, CoresGiven()) - std::min(count, 1u);
        const auto call = std::make_shared<Call>();
        call->job = &job;
        {
            std::lock_guard lock(mutex_);
            call->unstarted = std::min(helpers, Started(helpers));
            if (call->unstarted > 0)
                calls_.push_back(call);
        }
        waiting_.notify_all();
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        std::unique_lock lock(mutex_);
        // What no worker took is not run: the job's share is done.
        call->unstarted = 0;
        std::erase(calls_, call);
        call->ended.wait(lock, [&] { return call->running == 0; });
        if (!failure)
            failure = call->failure;
        lock.unlock();
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    // Under the lock: starts workers up to `wanted`, as far as the system gives threads.
    unsigned Started(unsigned wanted)
    {
        while (workers_ < wanted) {
            try {
                std::thread([this] { Work(); }).detach();
            } catch (const std::system_error &) {
                break;
            }
            ++workers_;
        }
        return workers_;
    }

    void Work()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            waiting_.wait(lock, [&] { return !calls_.empty(); });
            const std::shared_ptr<Call> call = calls_.front();
            if (--call->unstarted == 0)
                calls_.pop_front();
            ++call->running;
            lock.unlock();
            std::exception_ptr failure;
            try {
                (*call->job)();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            if (failure && !call->failure)
                call->failure = failure;
            if (--call->running == 0)
                call->ended.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable waiting_;
    std::deque<std::shared_ptr<Call>> calls_;   // with copies left to start
    unsigned workers_ = 0;
};

} // namespace

void RunOnWorkers(unsigned count, const std::function<void()> &job)
{
    Pool::Shared().Run(count, job);
}

} // namespace base
