#pragma once

#include <bitset>
#include <map>
#include <string>
#include <string_view>

namespace pane::rtf {

inline constexpr int kWindows1252 = 1252;

// The Windows code page that an RTF \fcharset value stands for; 0 for the charsets that mean
// "the document's own" and those we do not know.
int CodePageOfCharset(int charset);

// Decodes 8-bit text of any Windows code page into UTF-16, through glibc's iconv for all but
// Windows-1252. Bytes that the code page does not map become U+FFFD. A run of text may come in
// pieces, so that a long run is never held whole: the converter's state carries from one piece
// to the next, and a character cut at the end of a piece waits for it.
class CodePageDecoder {
public:
    CodePageDecoder() = default;
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;
    ~CodePageDecoder();

    // A piece of a run that goes on: returns how many of the bytes it used, all but those of a
    // character cut at the end.
    std::size_t AppendPiece(int codePage, std::string_view bytes, std::u16string &out);
    // A whole run, or the last piece of one: every byte is used, and what the converter held
    // back comes out.
    void AppendLast(int codePage, std::string_view bytes, std::u16string &out);

private:
    std::size_t Decode(int codePage, std::string_view bytes, std::u16string &out, bool last);
    void *ConverterFor(int codePage);   // an iconv_t, or nullptr when iconv lacks the page
    std::map<int, void *> converters_;
    // Windows code pages are 16-bit numbers; one that iconv lacks is asked for once, so that a
    // file naming thousands of them costs no more than a bit each.
    std::bitset<65536> missing_;
    void *runConverter_ = nullptr;   // the converter a run is under way in
};

} // namespace pane::rtf
