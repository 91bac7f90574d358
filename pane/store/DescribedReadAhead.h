#pragma once

#include "base/DescribedText.h"
#include "base/Threads.h"

#include <condition_variable>
#include <exception>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pane::store {

// The described stretches that a walk over much of a document (a save, a copy) will read, in
// order, written out ahead of it on other threads in long pieces, so that making the text of a
// list overlaps with what the walk does with it, and takes every core rather than one.
class DescribedReadAhead {
public:
    struct Stretch {
        std::shared_ptr<const base::DescribedText> text;
        std::int64_t from = 0;
        std::int64_t length = 0;
    };

    explicit DescribedReadAhead(std::vector<Stretch> stretches);
    ~DescribedReadAhead();
    DescribedReadAhead(const DescribedReadAhead &) = delete;
    DescribedReadAhead &operator=(const DescribedReadAhead &) = delete;

    // The next bytes of the stretches, `most` at the most and at least one while any is left;
    // valid until the next call. What failed while they were made (memory) is thrown here.
    std::string_view Next(std::size_t most);

    // Bytes a piece: long enough for each core's sieve to go on through a row of a list's
    // blocks where cores are few (on 2 cores the top list takes 0.57 s in pieces of 8 MB, 0.72 s
    // in pieces of 4 MB), short enough that the pieces ahead cost little memory; where cores
    // are many, pieces of 4 MB are still made faster than any reader or disk takes them (0.26 s
    // on 14 cores) and the two of them cost 8 MB less.
    static std::size_t PieceLength();

private:
    static constexpr std::size_t kPieces = 2;   // one read, one written
    static constexpr unsigned kManyCores = 8;

    void Produce();
    void ProduceAll();

    std::vector<Stretch> stretches_;
    std::vector<std::string> pieces_;
    std::vector<std::size_t> lengths_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t written_ = 0;   // pieces written so far
    std::size_t read_ = 0;      // pieces the walk has taken
    bool stopping_ = false;
    bool produced_ = false;     // the producer has ended
    std::exception_ptr failure_;
    std::size_t within_ = 0;    // how far the walk is into the piece it reads
    base::Thread producer_;
};

} // namespace pane::store
