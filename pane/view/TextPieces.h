#pragma once

#include "base/Threads.h"
#include "pane/formats/Format.h"
#include "pane/store/Document.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string_view>

namespace pane::view {

// A copied fragment's text in a format (its plain text, UTF-8, on X11) handed over a piece at a
// time, as another program asks for it: the text is made on a worker (its list on every core,
// ahead of the reader), and each piece is given where it was made, so that however long the
// text, only the pieces being made take memory, and that memory serves again for the next ones.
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

private:
    void Make();

    store::Fragment fragment_;
    formats::Format format_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string_view piece_;
    bool offered_ = false;    // piece_ waits to be taken
    bool taken_ = false;      // the reader has taken the piece offered last
    bool over_ = false;       // the maker has ended
    bool stopping_ = false;   // the reader wants no more
    bool whole_ = false;
    std::exception_ptr failure_;
    base::Thread maker_;
};

} // namespace pane::view
