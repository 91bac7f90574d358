#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

// Whether the test runs under Wine rather than on Windows itself: where Wine's own converters
// or file systems fall short of Windows', a test of what Windows does says so and passes.
inline bool RunsUnderWine()
{
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
