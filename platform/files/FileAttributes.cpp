#include "platform/files/FileAttributes.h"

#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

constexpr char kAccessAcl[] = "system.posix_acl_access";

// Attributes that say who may read the list or that the user set on it. Security labels are
// the system's to give, and the trusted namespace is root's own.
bool Kept(const char *name)
{
    return std::strcmp(name, kAccessAcl) == 0 || std::strncmp(name, "user.", 5) == 0;
}

bool Unsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// What a call that asks for the size first then fills a buffer returns; retried should the
// value grow in between.
template <class Call>
std::optional<QByteArray> ReadSized(Call call)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray bytes(qsizetype(size), '\0');
        const ssize_t filled = call(bytes.data(), std::size_t(bytes.size()));
        if (filled >= 0) {
            bytes.resize(qsizetype(filled));
            return bytes;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

bool CopyExtendedAttributes(const QByteArray &path, int descriptor)
{
    const std::optional<QByteArray> names =
        ReadSized([&](char *list, std::size_t size) { return listxattr(path.constData(), list, size); });
    if (!names && !Unsupported(errno))
        return false;
    bool copiedAcl = false;
    for (const char *name = names ? names->constData() : nullptr; name && name < names->constData() + names->size();
         name += std::strlen(name) + 1) {
        if (!Kept(name))
            continue;
        const std::optional<QByteArray> value =
            ReadSized([&](char *bytes, std::size_t size) { return getxattr(path.constData(), name, bytes, size); });
        if (!value || fsetxattr(descriptor, name, value->constData(), std::size_t(value->size()), 0) != 0)
            return false;
        copiedAcl = copiedAcl || std::strcmp(name, kAccessAcl) == 0;
    }
    // A file made in a folder with a default ACL gets that ACL; the old file may not have had it.
    return copiedAcl || fremovexattr(descriptor, kAccessAcl) == 0 || errno == ENODATA || Unsupported(errno);
}

} // namespace

bool GiveAttributesOf(const QByteArray &path, const struct stat &old, int descriptor)
{
    struct stat made {};
    if (fstat(descriptor, &made) != 0)
        return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && fchown(descriptor, old.st_uid, old.st_gid) != 0)
        return false;
    // The mode last: a change of owner clears the set-id bits, and it sets the ACL's mask.
    return CopyExtendedAttributes(path, descriptor) && fchmod(descriptor, old.st_mode & 07777) == 0;
}
