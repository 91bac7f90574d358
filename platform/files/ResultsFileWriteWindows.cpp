// The results file saved on Windows: the new content written whole beside the file and flushed
// to disk, then put in its place by the system's own replace, which keeps the file's attributes
// and ACL (see WindowsReplace.h). A file with other names (hard links) would lose them to a
// replace: it is refused. A link is followed to the file it names.
#include "platform/files/ResultsFile.h"

#include "platform/files/ResultsFileErrors.h"
#include "platform/files/WindowsFile.h"
#include "platform/files/WindowsReplace.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace {

constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The file a name leads to, past any link, and how many names it has.
struct Identity {
    std::wstring path;
    DWORD names = 0;
};

std::optional<Identity> IdentityOf(const std::wstring &name)
{
    const WindowsHandle file(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.IsOpen() || !GetFileInformationByHandle(file.Get(), &information))
        return std::nullopt;
    const DWORD length = GetFinalPathNameByHandleW(file.Get(), nullptr, 0, FILE_NAME_NORMALIZED);
    if (length == 0)
        return std::nullopt;
    std::vector<wchar_t> path(length + 1);
    if (GetFinalPathNameByHandleW(file.Get(), path.data(), length + 1, FILE_NAME_NORMALIZED) == 0)
        return std::nullopt;
    return Identity{path.data(), information.nNumberOfLinks};
}

} // namespace

void WriteResultsFile(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    const SaveTurn turn(fileName);
    std::wstring target = WideName(fileName);
    FinishInterruptedReplace(target);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND)
        throw CreateError(fileName);
    if (exists) {
        // A folder or a device is never replaced; a read-only file is refused as creating it
        // would be.
        if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY)) != 0)
            throw CreateError(fileName);
        const std::optional<Identity> identity = IdentityOf(target);
        if (!identity || identity->names > 1)
            throw CreateError(fileName);
        target = identity->path;
    }
    const ReplaceNames names = NewReplaceNames(target);
    // The attributes the user set (hidden, archive...) are the old file's, whatever the replace
    // itself carries over.
    const DWORD kept = exists ? attributes & kKeptAttributes : 0;
    WindowsHandle fresh(CreateFileW(names.fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!fresh.IsOpen())
        throw CreateError(fileName);
    HandleWriter device(fresh.Get());
    // Whole and on disk before it takes the file's place.
    const bool whole = write(device) && FlushFileBuffers(fresh.Get()) && fresh.Close();
    if (!whole) {
        if (fresh.IsOpen())
            fresh.Close();
        DeleteFileW(names.fresh.c_str());
        throw SaveError();
    }
    if (!ReplaceWith(target, exists, names))
        throw CreateError(fileName);
}
