#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pane::rtf {

inline constexpr int kWindows1252 = 1252;

// The Windows code page that an RTF \fcharset value stands for; 0 for the charsets that mean
// "the document's own" and those we do not know.
int CodePageOfCharset(int charset);

// Decodes 8-bit text of any Windows code page into UTF-16, through glibc's iconv for all but
// Windows-1252. Bytes that the code page does not map become U+FFFD.
class CodePageDecoder {
public:
    CodePageDecoder() = default;
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;
    ~CodePageDecoder();

    void Append(int codePage, std::string_view bytes, std::u16string &out);

private:
    void *ConverterFor(int codePage);   // an iconv_t, or nullptr when iconv lacks the page
    std::map<int, void *> converters_;
};

} // namespace pane::rtf
