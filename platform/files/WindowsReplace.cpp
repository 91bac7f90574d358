/*
 * Swaps a finished new file into the target's place by renames, and tidies up after a swap that
 * was cut short. NewReplaceNames and FinishInterruptedReplace share the mark, the digit count and
 * the endings: what the first builds, the second must recognise through IsLeftBy, so a change to
 * one of these constants changes which leftovers are found. ReplaceWith and the recovery touch the
 * same names, which is why both belong inside one SaveTurn.
 */
#include "platform/files/WindowsReplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>

#include <windows.h>

#include <vector>

namespace {

constexpr wchar_t kMark[] = L".quorvane-";
constexpr wchar_t kFresh[] = L".nouveau";
constexpr wchar_t kOld[] = L".ancien";
constexpr std::size_t kRandomDigits = 16;

std::wstring Hex(quint64 value)
{
    // Padded with zeros to the full width, as IsLeftBy counts on exactly 16 digits: 255 becomes
    // 00000000000000ff.
    return QStringLiteral("%1").arg(value, int(kRandomDigits), 16, QLatin1Char('0')).toStdWString();
}

std::wstring FolderOf(const std::wstring &path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    // The slash is left out, so "C:\list" gives "C:"; the caller must add a backslash again before
    // a name.
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

std::wstring NameOf(const std::wstring &path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool EndsWith(const std::wstring &text, const std::wstring &ending)
{
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Whether `name`, in the file's folder, is one a save of `base` leaves: the mark, the random
// digits, and an ending.
bool IsLeftBy(const std::wstring &name, const std::wstring &base)
{
    const std::wstring prefix = base + kMark;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::wstring rest = name.substr(prefix.size());
    // The first character that is no hex digit must be at index 16, right after the random digits;
    // a shorter or longer run of digits is refused.
    return rest.size() > kRandomDigits && (EndsWith(rest, kFresh) || EndsWith(rest, kOld))
        && rest.find_first_not_of(L"0123456789abcdef") == kRandomDigits;
}

bool Exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

SaveTurn::SaveTurn(const QString &fileName)
{
    // One name in the session for one file, whichever way it is named.
    const QByteArray path = QDir::cleanPath(QDir(fileName).absolutePath()).toCaseFolded().toUtf8();
    // The path is hashed because a mutex name may hold no backslash after its "Local\" prefix and
    // is limited in length.
    const QString name = QStringLiteral("Local\\quorvane-save-")
        + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex());
    mutex_ = CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t *>(name.utf16()));
    // Abandoned by a save that was killed: the turn is ours all the same.
    if (mutex_ != nullptr)
        WaitForSingleObject(mutex_, INFINITE);
}

SaveTurn::~SaveTurn()
{
    if (mutex_ == nullptr)
        return;
    // Windows lets only the thread that owns a mutex release it, so a SaveTurn must end on the
    // thread that made it.
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
}

ReplaceNames NewReplaceNames(const std::wstring &target)
{
    const std::wstring stem = target + kMark + Hex(QRandomGenerator::system()->generate64());
    return {stem + kFresh, stem + kOld};
}

bool ReplaceWith(const std::wstring &target, bool exists, const ReplaceNames &names)
{
    if (!exists) {
        // Without MOVEFILE_REPLACE_EXISTING the move fails if a file has taken the name meanwhile,
        // rather than overwriting it.
        if (MoveFileExW(names.fresh.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
            return true;
        DeleteFileW(names.fresh.c_str());
        return false;
    }
    if (ReplaceFileW(target.c_str(), names.fresh.c_str(), names.old.c_str(), 0, nullptr, nullptr)) {
        DeleteFileW(names.old.c_str());
        return true;
    }
    // The old file moved aside and the new one refused its place: the old goes back.
    if (GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        MoveFileExW(names.old.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    DeleteFileW(names.fresh.c_str());
    return false;
}

void FinishInterruptedReplace(const std::wstring &target)
{
    const std::wstring folder = FolderOf(target);
    const std::wstring base = NameOf(target);
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((target + kMark + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::wstring> left;
    std::wstring newestOld;
    FILETIME newestTime{};
    do {
        const std::wstring name = found.cFileName;
        // The wildcard accepts anything after the mark, so the full pattern is checked before a
        // name is listed for deletion.
        if (!IsLeftBy(name, base))
            continue;
        left.push_back(folder + L"\\" + name);
        // Several killed saves may each have left an old file; the one written last wins.
        if (EndsWith(name, kOld) && (newestOld.empty() || CompareFileTime(&found.ftLastWriteTime, &newestTime) > 0)) {
            newestOld = left.back();
            newestTime = found.ftLastWriteTime;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // Killed between the two renames of a replace: the old file, whole, goes back.
    if (!Exists(target) && GetLastError() == ERROR_FILE_NOT_FOUND && !newestOld.empty())
        MoveFileExW(newestOld.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    for (const std::wstring &name : left)
        DeleteFileW(name.c_str());
}
