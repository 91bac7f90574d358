#include "PrimeList.h"

#include "BlockOrder.h"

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

// Worker `worker` of `workers` writes blocks worker, worker + workers, ... and appends each
// in its turn. A failure stops every worker and is kept for the caller.
void RunWorker(unsigned worker, unsigned workers, const TBlocks &blocks, TBlockText &workspace, TBlockOrder &order,
               AnsiString &text, std::exception_ptr &failure)
{
    try {
        for (std::uint64_t b = worker; b < blocks.Count(); b += workers) {
            workspace.Write(blocks.Start(b), blocks.End(b));
            if (!order.WaitForTurn(b))
                return;
            text.append(workspace.Text());
            order.Done(b);
        }
    } catch (...) {
        failure = std::current_exception();
        order.GiveUp();
    }
}

} // namespace

TPrimeListWriter::TPrimeListWriter(const TSieveWork &work) : Work(work), Workspaces(std::max(work.Workers, 1u)) {}

void TPrimeListWriter::Append(AnsiString &text, std::uint32_t first, std::uint32_t last)
{
    if (first > last)
        return;
    const TBlocks blocks{first, last, Work.BlockWidth};
    const auto workers = static_cast<unsigned>(std::min<std::uint64_t>(Workspaces.size(), blocks.Count()));
    TBlockOrder order;
    std::vector<std::exception_ptr> failures(workers);
    {
        std::vector<std::jthread> helpers;
        try {
            for (unsigned worker = 1; worker < workers; ++worker)
                helpers.emplace_back(RunWorker, worker, workers, std::cref(blocks), std::ref(Workspaces[worker]),
                                     std::ref(order), std::ref(text), std::ref(failures[worker]));
        } catch (...) {
            // The helpers already started would wait for blocks that nobody writes.
            order.GiveUp();
            throw;
        }
        RunWorker(0, workers, blocks, Workspaces[0], order, text, failures[0]);
    }
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}
