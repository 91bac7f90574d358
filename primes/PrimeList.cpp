#include "primes/PrimeList.h"

#include "primes/BlockQueue.h"

#include <algorithm>
#include <exception>
#include <thread>

unsigned TSieveWork::DefaultWorkers()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

namespace {

// One list's blocks: block b holds the numbers from first + b * width, up to last.
struct TBlocks {
    std::uint64_t First;
    std::uint64_t Last;
    std::uint64_t Width;

    std::uint64_t Count() const { return (Last - First) / Width + 1; }
    std::uint64_t Start(std::uint64_t block) const { return First + block * Width; }
    std::uint64_t End(std::uint64_t block) const { return std::min(Start(block) + Width - 1, Last); }
};

// Takes blocks until none is left. A failure stops every worker and is kept for the caller.
void RunWorker(TBlockWriter &writer, const TBlocks &blocks, TBlockQueue &queue, AnsiString &list,
               std::exception_ptr &failure)
{
    try {
        std::uint64_t block = 0;
        TBlockText *text = nullptr;
        while (queue.Take(block, text)) {
            writer.Write(blocks.Start(block), blocks.End(block), *text);
            queue.Finish(block, *text, list);
        }
    } catch (...) {
        failure = std::current_exception();
        queue.GiveUp();
    }
}

} // namespace

TPrimeListWriter::TPrimeListWriter(const TSieveWork &work)
    : Work(work), Writers(std::max(work.Workers, 1u)), Texts(Writers.size() == 1 ? 1 : Writers.size() + 1)
{
}

void TPrimeListWriter::Append(AnsiString &text, std::uint32_t first, std::uint32_t last)
{
    if (first > last)
        return;
    const TBlocks blocks{first, last, Work.BlockWidth};
    const auto workers = static_cast<unsigned>(std::min<std::uint64_t>(Writers.size(), blocks.Count()));
    TBlockQueue queue(blocks.Count(), Texts);
    std::vector<std::exception_ptr> failures(workers);
    {
        std::vector<std::jthread> helpers;
        try {
            for (unsigned worker = 1; worker < workers; ++worker)
                helpers.emplace_back(RunWorker, std::ref(Writers[worker]), std::cref(blocks), std::ref(queue),
                                     std::ref(text), std::ref(failures[worker]));
        } catch (...) {
            // The helpers already started would otherwise write the whole list for nothing.
            queue.GiveUp();
            throw;
        }
        RunWorker(Writers[0], blocks, queue, text, failures[0]);
    }
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}
