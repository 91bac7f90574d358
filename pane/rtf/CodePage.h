#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace pane::rtf {

inline constexpr int kWindows1252 = 1252;

// The Windows code page that an RTF \fcharset value stands for; 0 for the charsets that mean
// "the document's own" and those we do not know.
int CodePageOfCharset(int charset);

// Decodes 8-bit text of any Windows code page into UTF-16, through the system's converters for
// all but Windows-1252 (glibc's iconv, or Windows' own), the same text either way; the Mac code
// pages that glibc lacks by tables of ours, or by the converter of the standard they extend. Bytes that the
// code page does not map become U+FFFD. A run of text may come in pieces, so that a long run is
// never held whole: a character cut at the end of a piece waits for the next, and so does a
// letter that an accent in the next piece may still join.
class CodePageDecoder {
public:
    CodePageDecoder();
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;
    ~CodePageDecoder();

    // A piece of a run that goes on: returns how many of the bytes it used, all but those of a
    // character cut at the end.
    std::size_t AppendPiece(int codePage, std::string_view bytes, std::u16string &out);
    // A whole run, or the last piece of one: every byte is used, and what the converter held
    // back comes out.
    void AppendLast(int codePage, std::string_view bytes, std::u16string &out);

    // The system's converters, one for each code page in use (CodePageIconv.cpp,
    // CodePageWindows.cpp).
    struct Converters;

private:
    std::size_t Decode(int codePage, std::string_view bytes, std::u16string &out, bool last);
    std::unique_ptr<Converters> converters_;
};

} // namespace pane::rtf
