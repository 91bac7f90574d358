#pragma once

#include <string>

// The program's text: an 8-bit string in the Windows-1252 code page.
using AnsiString = std::string;
