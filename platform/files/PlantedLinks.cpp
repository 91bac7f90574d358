#include "platform/files/PlantedLinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <functional>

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

// Follows the links from `at`, each shown to `follow` with its folder's status before it is
// followed; empty when `follow` refuses one or the walk fails.
std::string Walk(std::string at, const std::function<bool(const struct stat &, const struct stat &)> &follow)
{
    for (int followed = 0; followed <= kMostLinks; ++followed) {
        struct stat link {};
        if (lstat(at.c_str(), &link) != 0)
            return errno == ENOENT ? at : std::string();
        if (!S_ISLNK(link.st_mode))
            return at;
        const std::string folder = FolderOf(at);
        struct stat folderStatus {};
        if (stat(folder.c_str(), &folderStatus) != 0 || !follow(link, folderStatus))
            return {};
        char target[PATH_MAX];
        const ssize_t length = readlink(at.c_str(), target, sizeof target);
        if (length <= 0 || std::size_t(length) == sizeof target)
            return {};
        const std::string next(target, std::size_t(length));
        at = next.front() == '/' ? next : folder + "/" + next;
    }
    return {};
}

} // namespace

std::string LinkTarget(const QByteArray &path)
{
    return Walk(path.toStdString(), [](const struct stat &, const struct stat &) { return true; });
}

bool CrossesPlantedLink(const QByteArray &path)
{
    bool planted = false;
    Walk(path.toStdString(), [&](const struct stat &link, const struct stat &folder) {
        planted = Planted(link, folder);
        return !planted;
    });
    return planted;
}
