#include "PlainText.h"

#include "Windows1252.h"

namespace rtf {

RichDocument ReadPlainText(std::string_view bytes)
{
    RichDocument document;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        const std::string_view line = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        document.paragraphs.emplace_back().Append(FromWindows1252(line), CharFormat{});
        if (end == std::string_view::npos)
            break;
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return document;
}

} // namespace rtf
