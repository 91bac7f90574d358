/*
 * Converts Windows-1252 bytes to UTF-16 and back. Decoding indexes a 256-entry table built at
 * compile time. Encoding searches the 32 exceptions that table was built from, so both directions
 * agree.
 */
#include "base/Windows1252.h"

#include <array>

namespace base {
namespace {

// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::array<char16_t, 256> DecodingTable()
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t(byte);
    return table;
}
constexpr std::array<char16_t, 256> kDecoding = DecodingTable();

} // namespace

char16_t DecodeWindows1252(unsigned char byte)
{
    return kDecoding[byte];
}

void AppendWindows1252(std::string_view bytes, std::u16string &out)
{
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    // Taken after the resize, which may move the buffer.
    char16_t *target = out.data() + start;
    // Where char is signed, 0xE9 would index below the table without the cast.
    for (const char byte : bytes)
        *target++ = kDecoding[static_cast<unsigned char>(byte)];
}

std::u16string FromWindows1252(std::string_view bytes)
{
    std::u16string text;
    AppendWindows1252(bytes, text);
    return text;
}

int EncodeWindows1252(char16_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return character;
    // U+20AC sits at index 0 and gives 0x80; U+0080 is not among the entries and gives -1.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character)
            return int(0x80 + i);
    }
    return -1;
}

} // namespace base
