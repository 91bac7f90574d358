// A save that replaces the results file gives the new one what the old one had (owner, group,
// mode, ACL, the user's attributes), and where it cannot, writes the file in place instead.
#include "platform/files/ResultsFile.h"

#include "tests/platform/ChildProcess.h"
#include "tests/platform/ResultsFileLinuxSupport.h"
#include "tests/platform/ResultsFileTestSupport.h"
#include "tests/support/CaseName.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

namespace {

const QByteArray kNew = "{\\rtf1 2 3 5 7 \\par}";
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
// A group of which the saving user is a member, though not its own group.
constexpr gid_t kSharedGroup = 100;

void Save(const QString &path)
{
    WriteResultsFile(path, [](QIODevice &file) { return file.write(kNew) == kNew.size(); });
}

QByteArray Encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// An ACL in the system's extended-attribute form that lets `user` read.
QByteArray ReadableBy(uid_t user)
{
    constexpr std::uint32_t kVersion = 2;
    constexpr std::uint32_t kNoId = ~0u;
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const Entry entries[] = {{0x01, 6, kNoId}, {0x02, 4, user}, {0x04, 4, kNoId}, {0x10, 4, kNoId}, {0x20, 0, kNoId}};
    QByteArray acl(reinterpret_cast<const char *>(&kVersion), sizeof kVersion);
    acl.append(reinterpret_cast<const char *>(entries), sizeof entries);
    return acl;
}

// The attributes that say who may read the file, or that the user set on it, by name.
std::map<std::string, QByteArray> KeptAttributes(const QString &path)
{
    std::map<std::string, QByteArray> kept;
    char names[4096];
    const ssize_t length = listxattr(Encoded(path).constData(), names, sizeof names);
    for (const char *name = names; length > 0 && name < names + length; name += std::strlen(name) + 1) {
        if (std::strcmp(name, "system.posix_acl_access") != 0 && std::strncmp(name, "user.", 5) != 0)
            continue;
        char value[4096];
        const ssize_t size = getxattr(Encoded(path).constData(), name, value, sizeof value);
        kept[name] = QByteArray(value, qsizetype(std::max<ssize_t>(size, 0)));
    }
    return kept;
}

bool SetAttribute(const QString &path, const char *name, const QByteArray &value)
{
    return setxattr(Encoded(path).constData(), name, value.constData(), std::size_t(value.size()), 0) == 0;
}

// What the file or its folder has that a replacement must keep.
struct AttributesCase {
    const char *name;
    // Gives it; false when this file system cannot.
    bool (*give)(const QString &folder, const QString &file);
};

std::ostream &operator<<(std::ostream &out, const AttributesCase &c) { return out << c.name; }

class ReplacingAFile : public ResultsFileTest, public testing::WithParamInterface<AttributesCase> {};

TEST_P(ReplacingAFile, KeepsWhatItHad)
{
    const QString folder = Path(QStringLiteral("dossier"));
    const QString file = folder + QStringLiteral("/Nombre premier.txt");
    ASSERT_TRUE(QDir().mkdir(folder));
    WriteFile(file, "an old list");
    ASSERT_EQ(chmod(Encoded(file).constData(), 0640), 0);
    if (!GetParam().give(folder, file))
        GTEST_SKIP() << "this file system cannot give it";
    const struct stat before = StatusOf(file);
    const auto attributes = KeptAttributes(file);

    Save(file);
    const struct stat after = StatusOf(file);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced whole";
    EXPECT_EQ(ReadFile(file), kNew);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(KeptAttributes(file), attributes);
    EXPECT_EQ(NamesIn(folder), QStringList{QStringLiteral("Nombre premier.txt")});
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, ReplacingAFile,
    testing::Values(
        AttributesCase{"ItsSetGroupIdBit",
                       [](const QString &, const QString &file) { return chmod(Encoded(file).constData(), 02604) == 0; }},
        AttributesCase{"ItsAcl",
                       [](const QString &, const QString &file) {
                           return SetAttribute(file, "system.posix_acl_access", ReadableBy(kNobody));
                       }},
        // The new file would get the folder's default ACL, which the old one did not have.
        AttributesCase{"NoAclInAFolderWithADefaultOne",
                       [](const QString &folder, const QString &) {
                           return SetAttribute(folder, "system.posix_acl_default", ReadableBy(kNobody));
                       }},
        AttributesCase{"AUserAttribute",
                       [](const QString &, const QString &file) {
                           return SetAttribute(file, "user.xdg.origin.url", "https://exemple.invalid/liste");
                       }}),
    CaseName());

// A file in a shared folder, saved by a user ("nobody") who is a member of the shared group.
struct SharedFolderCase {
    const char *name;
    mode_t folderMode;
    gid_t folderGroup;
    uid_t fileOwner;
    gid_t fileGroup;
    // Whether a new file can have that owner and group: if not, the file is written in place.
    bool replaced;
};

std::ostream &operator<<(std::ostream &out, const SharedFolderCase &c) { return out << c.name; }

class SavingInASharedFolder : public ResultsFileTest, public testing::WithParamInterface<SharedFolderCase> {};

TEST_P(SavingInASharedFolder, KeepsTheOwnerAndGroup)
{
    if (const std::string reason = SkipReason(Runner::Root); !reason.empty())
        GTEST_SKIP() << reason;
    const SharedFolderCase &c = GetParam();
    const QString folder = Path(QStringLiteral("partagé"));
    const QString file = folder + QStringLiteral("/Nombre premier.txt");
    ASSERT_EQ(chmod(Encoded(folder_.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(chown(Encoded(folder).constData(), kNobody, c.folderGroup), 0);
    ASSERT_EQ(chmod(Encoded(folder).constData(), c.folderMode), 0);
    WriteFile(file, "an old list");
    ASSERT_EQ(chown(Encoded(file).constData(), c.fileOwner, c.fileGroup), 0);
    ASSERT_EQ(chmod(Encoded(file).constData(), 0664), 0);
    const struct stat before = StatusOf(file);

    const int status = StatusOfChild([&] {
        const gid_t groups[] = {kSharedGroup};
        if (setgroups(1, groups) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0)
            return 2;
        return ErrorOf([&] { Save(file); }).isEmpty() ? 0 : 1;
    });

    EXPECT_EQ(status, 0) << "the save failed";
    EXPECT_EQ(ReadFile(file), kNew);
    const struct stat after = StatusOf(file);
    EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(NamesIn(folder), QStringList{QStringLiteral("Nombre premier.txt")});
}

INSTANTIATE_TEST_SUITE_P(
    Files, SavingInASharedFolder,
    testing::Values(SharedFolderCase{"InASetGroupIdFolder", 02775, kSharedGroup, kNobody, kSharedGroup, true},
                    SharedFolderCase{"OfAGroupWeAreIn", 0755, kNoGroup, kNobody, kSharedGroup, true},
                    SharedFolderCase{"OfAGroupWeAreNotIn", 0755, kNoGroup, kNobody, 0, false},
                    SharedFolderCase{"OfAnotherOwner", 02775, kSharedGroup, 0, kSharedGroup, false}),
    CaseName());

} // namespace
