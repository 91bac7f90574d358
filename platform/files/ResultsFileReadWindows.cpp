// The results file read on Windows: opened shared for reading only, so that no program writes it
// while it is read and one that is writing it keeps it from being read (the system's "in use"),
// mapped, and read. Nothing refers to its bytes once the load is done: they are copied. Keeping
// the file open for as long as the pane showed it would keep every other program from saving
// it (a word processor the user edits it with), and Windows tells no one before a writer comes.
#include "platform/files/ResultsFile.h"

#include "base/MemoryLeft.h"
#include "platform/files/ResultsFileErrors.h"
#include "platform/files/WindowsFile.h"
#include "platform/files/WindowsReplace.h"

#include <windows.h>

void ReadResultsFile(const QString &fileName, const FileBytesUse &use)
{
    const std::wstring name = WideName(fileName);
    {
        // A save killed midway is finished first: the list last saved is whole.
        const SaveTurn turn(fileName);
        FinishInterruptedReplace(name);
    }
    const WindowsHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsOpen())
        throw OpenError(fileName);
    LARGE_INTEGER size{};
    if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.Get(), &size))
        throw LoadError();
    if (size.QuadPart == 0) {
        use({}, nullptr);
        return;
    }
    const WindowsHandle mapping(CreateFileMappingW(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping.IsOpen())
        throw LoadError();
    const void *const view = MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0);
    // A file the address space has no room for is a load refused for want of memory.
    if (view == nullptr)
        throw base::MemoryRefused();
    const struct Unmapped {
        const void *view;
        ~Unmapped() { UnmapViewOfFile(view); }
    } unmapped{view};
    use({static_cast<const char *>(view), std::size_t(size.QuadPart)}, nullptr);
}
