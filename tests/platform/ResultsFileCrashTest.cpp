// A save killed with `kill -9` at each of its moments, replaced whole and written in place: the
// results file is then the old list or the new one, whole, as the next load reads it; and a
// second program saving the same file meanwhile waits its turn.
#include "platform/files/ResultsFile.h"
#include "platform/files/SaveJournal.h"

#include "tests/platform/ChildProcess.h"
#include "tests/platform/KillPoint.h"
#include "tests/platform/ResultsFileLinuxSupport.h"
#include "tests/platform/ResultsFileTestSupport.h"
#include "tests/support/CaseName.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// The new list shorter than the old one, so that a file overwritten but not yet cut shows.
const QByteArray kOld(3 << 20, 'o');
const QByteArray kNew(2 << 20, 'n');

enum class After { OldList, NewList };

struct KillCase {
    const char *name;
    // Another hard link, so that the save writes the file in place.
    bool linked;
    // Where the save is killed: after this many bytes of the list, or, once the list is all
    // written, as it next enters one of `calls`.
    qsizetype written;
    std::vector<long> calls;
    After after;
    // Replacing the file names the new one beside it for an instant.
    bool mayLeaveNewListBeside = false;
};

std::ostream &operator<<(std::ostream &out, const KillCase &c) { return out << c.name; }

constexpr qsizetype kAll = -1;
const std::vector<long> kNaming{SYS_link, SYS_linkat};
const std::vector<long> kRenaming{SYS_rename, SYS_renameat, SYS_renameat2};
const std::vector<long> kCopying{SYS_sendfile};
const std::vector<long> kCutting{SYS_ftruncate};
const std::vector<long> kRemoving{SYS_unlink, SYS_unlinkat};

// Saves `list` in a child process that is killed at the case's moment; its wait status.
int SaveKilled(const QString &path, const QByteArray &list, const KillCase &c)
{
    return StatusOfChild([&] {
        WriteResultsFile(path, [&](QIODevice &file) {
            if (c.written == 0)
                kill(getpid(), SIGKILL);
            const bool whole = WriteInPieces(file, list, [&](qsizetype written) {
                if (written >= c.written && c.written != kAll)
                    kill(getpid(), SIGKILL);
            });
            if (!c.calls.empty())
                KillAtNextCall(c.calls);
            return whole;
        });
        return 0;
    });
}

class KilledSave : public ResultsFileTest, public testing::WithParamInterface<KillCase> {
protected:
    QString OtherName() const { return Path(QStringLiteral("autre nom.txt")); }
};

TEST_P(KilledSave, LeavesTheOldListOrTheNewOneWhole)
{
    const KillCase &c = GetParam();
    WriteFile(ResultsPath(), kOld);
    QStringList names{ResultsPath()};
    if (c.linked) {
        HardLink(ResultsPath(), OtherName());
        names << OtherName();
    }

    const int status = SaveKilled(ResultsPath(), kNew, c);
    ASSERT_TRUE(Killed(status)) << "the save did not reach its kill point: status " << status;

    const QByteArray expected = c.after == After::NewList ? kNew : kOld;
    EXPECT_TRUE(Loaded(ResultsPath()) == expected) << "the load found a list neither old nor new";
    for (const QString &name : names)
        EXPECT_TRUE(ReadFile(name) == expected) << name.toStdString();
    QStringList left = NamesIn(folder_.path());
    for (const QString &name : names)
        left.removeOne(QFileInfo(name).fileName());
    if (c.mayLeaveNewListBeside && left.size() == 1) {
        EXPECT_TRUE(ReadFile(Path(left.takeFirst())) == kNew);
    }
    EXPECT_EQ(left, QStringList()) << "nothing else is left beside the file once it is loaded";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, KilledSave,
    testing::Values(
        // Replaced whole.
        KillCase{"ReplacingBeforeWriting", false, 0, {}, After::OldList},
        KillCase{"ReplacingMidWrite", false, kNew.size() / 2, {}, After::OldList},
        KillCase{"ReplacingBeforeNaming", false, kAll, kNaming, After::OldList},
        KillCase{"ReplacingBeforeRenaming", false, kAll, kRenaming, After::OldList, true},
        // Written in place.
        KillCase{"InPlaceBeforeWriting", true, 0, {}, After::OldList},
        KillCase{"InPlaceMidWrite", true, kNew.size() / 2, {}, After::OldList},
        KillCase{"InPlaceBeforeTheJournal", true, kAll, kNaming, After::OldList},
        KillCase{"InPlaceBeforeCopying", true, kAll, kCopying, After::NewList},
        KillCase{"InPlaceBeforeCutting", true, kAll, kCutting, After::NewList},
        KillCase{"InPlaceBeforeRemovingTheJournal", true, kAll, kRemoving, After::NewList}),
    CaseName());

TEST_F(KilledSave, TheNextSaveFinishesItFirst)
{
    const QByteArray third(1 << 20, 't');
    WriteFile(ResultsPath(), kOld);
    HardLink(ResultsPath(), OtherName());
    ASSERT_TRUE(Killed(SaveKilled(ResultsPath(), kNew, {"", true, kAll, kCutting, After::NewList})));

    EXPECT_EQ(ErrorOf([&] { WriteResultsFile(ResultsPath(), [&](QIODevice &file) { return WriteInPieces(file, third); }); }),
              QString());
    EXPECT_TRUE(ReadFile(OtherName()) == third);
    EXPECT_EQ(NamesIn(folder_.path()), QStringList({QStringLiteral("Nombre premier.txt"), QStringLiteral("autre nom.txt")}));
}

// A journal someone else put beside the file would make our load write their text into it.
TEST_F(KilledSave, AJournalNeitherWeNorRootMadeIsNeverApplied)
{
    if (const std::string reason = SkipReason(Runner::Root); !reason.empty())
        GTEST_SKIP() << reason;
    WriteFile(ResultsPath(), kOld);
    HardLink(ResultsPath(), OtherName());
    const QString journal = NewJournalPath(ResultsPath(), StatusOf(ResultsPath()));
    WriteFile(journal, "{\\rtf1 planted}");
    ASSERT_EQ(chown(QFile::encodeName(journal).constData(), 65534, 65534), 0);

    EXPECT_TRUE(Loaded(ResultsPath()) == kOld);
    EXPECT_TRUE(QFileInfo::exists(journal));
}

// Another user who takes the name a journal once had, beside a file in a folder they may write,
// neither stops a save nor is taken for a journal.
TEST_F(KilledSave, AJournalNameAnotherUserTookStopsNoSave)
{
    if (const std::string reason = SkipReason(Runner::Root); !reason.empty())
        GTEST_SKIP() << reason;
    WriteFile(ResultsPath(), kOld);
    HardLink(ResultsPath(), OtherName());
    const QString taken = ResultsPath() + QStringLiteral(".nouveau-%1").arg(StatusOf(ResultsPath()).st_ino);
    WriteFile(taken, "{\\rtf1 planted}");
    ASSERT_EQ(chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);

    EXPECT_EQ(ErrorOf([&] { WriteResultsFile(ResultsPath(), [&](QIODevice &file) { return WriteInPieces(file, kNew); }); }),
              QString());
    EXPECT_TRUE(ReadFile(OtherName()) == kNew);
    EXPECT_TRUE(Loaded(ResultsPath()) == kNew);
}

// Starts a program that saves `list` slowly once `start` says go.
pid_t StartSaving(const QString &path, const QByteArray &list, int start)
{
    return StartChild([&] {
        char go = 0;
        if (read(start, &go, 1) != 1)
            return 2;
        WriteResultsFile(path, [&](QIODevice &file) {
            return WriteInPieces(file, list, [](qsizetype) { usleep(2000); });
        });
        return 0;
    });
}

// Two programs saving the same linked file at once: each save is whole, one after the other.
TEST_F(KilledSave, TwoSavesOfALinkedFileAtOnceLeaveOneListWhole)
{
    // Of one size, written at one pace: the two saves reach the file together.
    const QByteArray first(2 << 20, 'a');
    const QByteArray second(2 << 20, 'b');
    WriteFile(ResultsPath(), kOld);
    HardLink(ResultsPath(), OtherName());
    // Which one reaches the file first varies: a few rounds.
    for (int round = 0; round < 3; ++round) {
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        const pid_t savers[] = {StartSaving(ResultsPath(), first, start[0]), StartSaving(ResultsPath(), second, start[0])};
        EXPECT_EQ(write(start[1], "gg", 2), 2);
        close(start[0]);
        close(start[1]);

        for (const pid_t child : savers)
            EXPECT_EQ(WaitFor(child), 0) << "a save failed";
        const QByteArray saved = ReadFile(ResultsPath());
        EXPECT_TRUE(saved == first || saved == second) << "the lists were mixed";
        EXPECT_TRUE(ReadFile(OtherName()) == saved);
        EXPECT_EQ(NamesIn(folder_.path()), QStringList({QStringLiteral("Nombre premier.txt"), QStringLiteral("autre nom.txt")}));
    }
}

} // namespace
