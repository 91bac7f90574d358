#pragma once

#include <string>
#include <string_view>

// Windows-1252, the program's 8-bit code page. Its five unassigned bytes map to the C1
// controls of the same value, so every byte decodes and encodes back to itself.
namespace base {

char16_t DecodeWindows1252(unsigned char byte);
void AppendWindows1252(std::string_view bytes, std::u16string &out);
std::u16string FromWindows1252(std::string_view bytes);

// The byte for a character, or -1 when Windows-1252 has no such character.
int EncodeWindows1252(char16_t character);

} // namespace base
