#include "platform/files/PlantedLinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {

// As many links as the system follows in one path.
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rule the system applies before it follows a link.
bool Planted(const struct stat &link, const struct stat &folder)
{
    const bool openToAll = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return openToAll && link.st_uid != geteuid() && link.st_uid != folder.st_uid;
}

} // namespace

bool CrossesPlantedLink(const QByteArray &path)
{
    std::string at = path.toStdString();
    for (int followed = 0; followed < kMostLinks; ++followed) {
        struct stat link {};
        if (lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return false;
        const std::string folder = FolderOf(at);
        struct stat folderStatus {};
        if (stat(folder.c_str(), &folderStatus) != 0)
            return false;
        if (Planted(link, folderStatus))
            return true;
        char target[PATH_MAX];
        const ssize_t length = readlink(at.c_str(), target, sizeof target);
        if (length <= 0 || std::size_t(length) == sizeof target)
            return false;
        const std::string next(target, std::size_t(length));
        at = next.front() == '/' ? next : folder + "/" + next;
    }
    return false;
}
