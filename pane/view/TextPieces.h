#pragma once

#include "base/Threads.h"
#include "pane/formats/Format.h"
#include "pane/store/Document.h"

#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>

namespace pane::view {

// A copied fragment's text in a format (its plain text, UTF-8, on X11) handed over a piece at a
// time, as another program asks for it: the text is made on a worker (its list on every core,
// ahead of the reader), into two pieces that take turns: the reader holds one while the next is
// made, so that making never waits for a turn of the transfer, and however long the text, only
// those two pieces take memory.
class TextPieces {
public:
    // Throws std::system_error where no thread can be had.
    TextPieces(store::Fragment fragment, formats::Format format);
    ~TextPieces();
    TextPieces(const TextPieces &) = delete;
    TextPieces &operator=(const TextPieces &) = delete;

    // The next piece, valid until the next call; empty once the text is over. What failed
    // while it was made (memory) is thrown here.
    std::string_view Next();
    // Once Next() gave an empty piece: whether what was given is the copied text, whole (text
    // kept elsewhere may have been lost meanwhile).
    bool Whole() const { return whole_; }

    // A piece is at least this long, but the last (the writer's are a megabyte): each piece is
    // a turn of the transfer, whose cost is the turn's, not the bytes'.
    static constexpr std::size_t kPieceLength = std::size_t(2) << 20;

private:
    enum class Slot { Free, Ready, Held };

    void Make();
    // Hands the piece made over and goes on in the other one once the reader lets it go;
    // false once the reader wants no more.
    bool Offer();

    store::Fragment fragment_;
    formats::Format format_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::array<std::string, 2> pieces_;
    std::array<Slot, 2> slots_{Slot::Free, Slot::Free};
    std::size_t making_ = 0;   // the maker's piece, Free while it is made
    std::size_t taking_ = 0;   // the reader's next piece
    bool over_ = false;        // the maker has ended
    bool stopping_ = false;    // the reader wants no more
    bool whole_ = false;
    std::exception_ptr failure_;
    base::Thread maker_;
};

} // namespace pane::view
