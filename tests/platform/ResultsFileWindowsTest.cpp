// The results file on Windows: saved whole through the system's replace, keeping the file's
// attributes, never over a file another program holds, a read-only one, one with other names
// or a folder; read shared for reading only; a save killed at any moment leaves the old file or
// the new one whole, and the next load puts back an old one that a killed replace moved aside;
// a full disk keeps the old one; a folder named in any script works.
#include "platform/files/ResultsFile.h"

#include "tests/platform/ResultsFileTestSupport.h"
#include "tests/support/CaseName.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

const QByteArray kOld(192 << 10, 'o');
const QByteArray kNew(128 << 10, 'n');
const QString kCreateError = QStringLiteral("Impossible de créer le fichier %1");

std::wstring Wide(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString Save(const QString &path, const QByteArray &bytes = kNew)
{
    return ErrorOf([&] { WriteResultsFile(path, [&](QIODevice &file) { return WriteInPieces(file, bytes); }); });
}

// Another program's hold on the file: what it may do, and what it lets others do.
HANDLE Hold(const QString &path, DWORD access, DWORD sharing)
{
    return CreateFileW(Wide(path).c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

using ResultsFileWindows = ResultsFileTest;

TEST_F(ResultsFileWindows, ASaveMakesOrReplacesTheFileAndALoadReadsIt)
{
    EXPECT_EQ(Save(ResultsPath(), kOld), QString());
    EXPECT_TRUE(Loaded(ResultsPath()) == kOld);
    EXPECT_EQ(Save(ResultsPath()), QString());
    EXPECT_TRUE(Loaded(ResultsPath()) == kNew);
    EXPECT_EQ(NamesIn(folder_.path()), QStringList{QStringLiteral("Nombre premier.txt")}) << "nothing is left beside it";
}

TEST_F(ResultsFileWindows, AReplacedFileKeepsItsAttributes)
{
    WriteFile(ResultsPath(), kOld);
    ASSERT_TRUE(SetFileAttributesW(Wide(ResultsPath()).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(Save(ResultsPath()), QString());
    EXPECT_TRUE(ReadFile(ResultsPath()) == kNew);
    EXPECT_NE(GetFileAttributesW(Wide(ResultsPath()).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// What another program's hold lets a save and a load do: the file stays as it was where it
// refuses them.
struct HoldCase {
    const char *name;
    DWORD access;
    DWORD sharing;
    bool saves;
    bool loads;
};

std::ostream &operator<<(std::ostream &out, const HoldCase &c) { return out << c.name; }

class HeldElsewhere : public ResultsFileTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(HeldElsewhere, ASaveOrALoadGoesAsTheHoldAllows)
{
    const HoldCase &c = GetParam();
    WriteFile(ResultsPath(), kOld);
    const HANDLE held = Hold(ResultsPath(), c.access, c.sharing);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const QString loadError = ErrorOf([&] { ReadResultsFile(ResultsPath(), [](std::string_view, const auto &) {}); });
    const QString saveError = Save(ResultsPath());
    CloseHandle(held);
    EXPECT_EQ(loadError, c.loads ? QString() : QStringLiteral("Impossible d'ouvrir le fichier %1").arg(ResultsPath()));
    EXPECT_EQ(saveError, c.saves ? QString() : kCreateError.arg(ResultsPath()));
    EXPECT_TRUE(ReadFile(ResultsPath()) == (c.saves ? kNew : kOld));
    EXPECT_EQ(NamesIn(folder_.path()), QStringList{QStringLiteral("Nombre premier.txt")});
}

INSTANTIATE_TEST_SUITE_P(
    Holds, HeldElsewhere,
    testing::Values(HoldCase{"OpenWithoutSharing", GENERIC_READ, 0, false, false},
                    HoldCase{"BeingWritten", GENERIC_WRITE, FILE_SHARE_READ, false, false},
                    HoldCase{"ReadSharingAll", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true,
                             true}),
    CaseName());

// What a save never replaces: the file stays, and nothing is left beside it.
struct RefusedCase {
    const char *name;
    void (*make)(const QString &path);
};

std::ostream &operator<<(std::ostream &out, const RefusedCase &c) { return out << c.name; }

class RefusedSave : public ResultsFileTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSave, GivesTheCreateErrorAndLeavesTheFile)
{
    GetParam().make(ResultsPath());
    const QStringList names = NamesIn(folder_.path());
    const QByteArray before = ReadFile(ResultsPath());
    EXPECT_EQ(Save(ResultsPath()), kCreateError.arg(ResultsPath()));
    EXPECT_TRUE(ReadFile(ResultsPath()) == before);
    EXPECT_EQ(NamesIn(folder_.path()), names);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedSave,
    testing::Values(RefusedCase{"ReadOnly",
                                [](const QString &path) {
                                    WriteFile(path, kOld);
                                    SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY);
                                }},
                    // A replace would leave the other name with the old list.
                    RefusedCase{"AnotherHardLink",
                                [](const QString &path) {
                                    WriteFile(path, kOld);
                                    ASSERT_TRUE(CreateHardLinkW(Wide(path + QStringLiteral(".lien")).c_str(),
                                                                Wide(path).c_str(), nullptr));
                                }},
                    RefusedCase{"AFolder", [](const QString &path) { ASSERT_TRUE(QDir().mkdir(path)); }}),
    CaseName());

TEST_F(ResultsFileWindows, AWriteThatFailsGivesTheStreamErrorAndKeepsTheOldFile)
{
    WriteFile(ResultsPath(), kOld);
    EXPECT_EQ(ErrorOf([&] { WriteResultsFile(ResultsPath(), [](QIODevice &) { return false; }); }),
              QStringLiteral("Erreur à l'enregistrement du flux"));
    EXPECT_TRUE(ReadFile(ResultsPath()) == kOld);
    EXPECT_EQ(NamesIn(folder_.path()), QStringList{QStringLiteral("Nombre premier.txt")});
}

TEST_F(ResultsFileWindows, AFolderNamedInAnyScriptHoldsTheFile)
{
    const QString folder = Path(QStringLiteral("Élève Ωμέγα 中文"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/Nombre premier.txt");
    EXPECT_EQ(Save(path), QString());
    EXPECT_TRUE(Loaded(path) == kNew);
}

// A save killed between the replace's two renames leaves the old file moved aside and the new
// content beside it: the next load puts the old one back, whole, and clears the rest; a save
// killed before it leaves only the new content, which goes.
struct KilledCase {
    const char *name;
    bool targetLeft;
    QByteArray loaded;
};

std::ostream &operator<<(std::ostream &out, const KilledCase &c) { return out << c.name; }

class KilledReplace : public ResultsFileTest, public testing::WithParamInterface<KilledCase> {};

TEST_P(KilledReplace, TheNextLoadFindsTheOldFileWhole)
{
    const QString stem = ResultsPath() + QStringLiteral(".quorvane-0123456789abcdef");
    WriteFile(stem + QStringLiteral(".nouveau"), kNew);
    WriteFile(GetParam().targetLeft ? ResultsPath() : stem + QStringLiteral(".ancien"), kOld);
    EXPECT_TRUE(Loaded(ResultsPath()) == GetParam().loaded);
    EXPECT_EQ(NamesIn(folder_.path()), QStringList{QStringLiteral("Nombre premier.txt")});
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledReplace,
                         testing::Values(KilledCase{"BeforeTheReplace", true, kOld},
                                         KilledCase{"BetweenItsRenames", false, kOld}),
                         CaseName());

// This program again, as another program saving slowly, killed partway by TerminateProcess.
constexpr char kSaverVariable[] = "QUORVANE_SLOW_SAVER";

TEST(SlowSaver, SavesOnlyWhenAskedTo)
{
    const QString path = qEnvironmentVariable(kSaverVariable);   // as Windows gives it
    if (path.isEmpty())
        GTEST_SKIP() << "run by KilledSave as another program";
    WriteResultsFile(path, [](QIODevice &file) {
        return WriteInPieces(file, kNew, [](qsizetype) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    });
}

TEST_F(ResultsFileWindows, ASaveKilledMidwayLeavesTheOldFileWhole)
{
    WriteFile(ResultsPath(), kOld);
    // In the environment the child inherits, which is Windows', not the C library's.
    const std::wstring variable = QString::fromLatin1(kSaverVariable).toStdWString();
    ASSERT_TRUE(SetEnvironmentVariableW(variable.c_str(), Wide(ResultsPath()).c_str()));
    wchar_t self[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=SlowSaver.SavesOnlyWhenAskedTo";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION saver{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &saver));
    SetEnvironmentVariableW(variable.c_str(), nullptr);
    // Killed once its new content is partly written beside the file.
    for (int waited = 0; waited < 1000 && NamesIn(folder_.path()).size() < 2; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool midway = NamesIn(folder_.path()).size() == 2;
    TerminateProcess(saver.hProcess, 9);
    WaitForSingleObject(saver.hProcess, INFINITE);
    CloseHandle(saver.hProcess);
    CloseHandle(saver.hThread);
    ASSERT_TRUE(midway) << "the other program never began its save";
    EXPECT_TRUE(Loaded(ResultsPath()) == kOld);
    EXPECT_EQ(NamesIn(folder_.path()), QStringList{QStringLiteral("Nombre premier.txt")});
}

// A disk that fills up during a save (a file system of 4 MiB that on_small_disk.sh mounts for
// this test alone): the stream error, and the old list whole with nothing left beside it.
TEST(SmallDisk, AFullDiskGivesTheStreamErrorAndKeepsTheOldList)
{
    const QString disk = qEnvironmentVariable("QUORVANE_SMALL_DISK");
    if (disk.isEmpty())
        GTEST_SKIP() << "no small disk was given: on_small_disk.sh mounts one when run as root";
    const QString results = disk + QStringLiteral("/Nombre premier.txt");
    // The new list and the old one do not fit together.
    const QByteArray oldList(3 << 19, 'o');
    const QByteArray newList(3 << 20, 'n');
    WriteFile(results, oldList);
    EXPECT_EQ(Save(results, newList), QStringLiteral("Erreur à l'enregistrement du flux"));
    EXPECT_TRUE(ReadFile(results) == oldList);
    EXPECT_EQ(NamesIn(disk), QStringList{QStringLiteral("Nombre premier.txt")}) << "something was left beside the file";
}

} // namespace
