// A fault at every system call of a save, a load and the answer to a lease's break, one call at
// a time, each failed with EIO, ENOSPC and EINTR in turn: whatever the program then says is
// true. A save it reports has happened whole, one it reports as failed has not happened (then
// or at the next load); a load gives the file as it is or an error; text kept from a file is
// the text read, or said to be lost, never another text.
#include "platform/files/ResultsFile.h"
#include "platform/files/SaveJournal.h"

#include "tests/platform/ChildProcess.h"
#include "tests/platform/FaultPoint.h"
#include "tests/platform/ResultsFileLinuxSupport.h"
#include "tests/platform/ResultsFileTestSupport.h"
#include "tests/support/AddressSpace.h"
#include "tests/support/CaseName.h"

#include <QFile>
#include <QIODevice>

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace {

const QByteArray kOld(192 << 10, 'o');
const QByteArray kNew(128 << 10, 'n');

// What a child process tells its parent without a system call of its own.
struct Shared {
    std::atomic<long> calls{0};
    std::atomic<bool> ready{false};
    std::atomic<bool> written{false};
};

// How an operation in a child ended, as its exit code.
enum Ending { kDone = 0, kCreateError = 1, kStreamError = 2, kOtherError = 3, kNotKept = 4, kLost = 5, kWrong = 6, kNotSpilled = 7 };

int EndingOf(const QString &message, const QString &fileName)
{
    if (message == QStringLiteral("Impossible de créer le fichier %1").arg(fileName)
        || message == QStringLiteral("Impossible d'ouvrir le fichier %1").arg(fileName))
        return kCreateError;
    if (message == QStringLiteral("Erreur à l'enregistrement du flux") || message == QStringLiteral("Erreur au chargement du flux"))
        return kStreamError;
    return kOtherError;
}

// One operation, faulted in a child process and judged from outside.
struct Scenario {
    const char *name;
    bool linked;   // a second name, so that a save writes the file in place
    std::function<void(const QString &path)> prepare;
    std::function<int(const QString &path, Shared &shared)> run;
    // What the parent does meanwhile: another program, once the child is ready.
    std::function<void(const QString &path, Shared &shared, pid_t child)> meanwhile;
    // Whether what the files hold and what the child said agree; why not, when they do not.
    std::function<std::string(int ending, const QStringList &contents)> judge;
};

std::ostream &operator<<(std::ostream &out, const Scenario &s) { return out << s.name; }

int Save(const QString &path)
{
    try {
        WriteResultsFile(path, [](QIODevice &file) { return WriteInPieces(file, kNew); });
        return kDone;
    } catch (const Exception &error) {
        return EndingOf(error.Message, path);
    }
}

std::string JudgeSave(int ending, const QStringList &contents)
{
    if (ending == kDone)
        return contents.size() == 1 && contents[0] == QString::fromLatin1(kNew) ? "" : "a save said done left other content";
    if (ending == kCreateError || ending == kStreamError || ending == kOtherError || ending == 99)
        return contents.size() == 1 && contents[0] == QString::fromLatin1(kOld) ? "" : "a save said failed changed the file";
    return "the save ended in an unknown way";
}

// Loads the file, which should read as `expected`.
int Load(const QString &path, const QByteArray &expected)
{
    try {
        QByteArray read;
        ReadResultsFile(path, [&](std::string_view bytes, const auto &) { read = QByteArray(bytes.data(), qsizetype(bytes.size())); });
        return read == expected ? kDone : kWrong;
    } catch (const Exception &error) {
        return EndingOf(error.Message, path);
    } catch (const std::bad_alloc &) {
        return kOtherError;
    }
}

// A save killed as it overwrote the file in place: half new, and its journal beside it.
void KilledMidCopy(const QString &path)
{
    WriteFile(path, kNew.left(kNew.size() / 2) + kOld.mid(kNew.size() / 2));
    WriteFile(NewJournalPath(path, StatusOf(path)), kNew);
}

std::string JudgeFinishing(int ending, const QStringList &contents)
{
    if (ending == kDone)
        return contents == QStringList{QString::fromLatin1(kNew)} ? "" : "the finished save left other content";
    if (ending == kWrong)
        return "a load showed the half-written file";
    // Refused, with the save finished first or left for later.
    const bool finished = contents == QStringList{QString::fromLatin1(kNew)};
    const bool left = contents.size() == 2 && contents.contains(QString::fromLatin1(kNew));
    return finished || left ? "" : "a refused load lost the journal";
}

std::string JudgeLoad(int ending, const QStringList &contents)
{
    if (ending == kWrong)
        return "a load gave other bytes than the file's";
    return contents.size() == 1 && contents[0] == QString::fromLatin1(kOld) ? "" : "a load changed the file";
}

// Whether the kept bytes lie in an unnamed file of ours in /var/tmp.
bool Spilled()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/var/tmp/#") != std::string::npos && line.find("(deleted)") != std::string::npos)
            return true;
    return false;
}

// Loads the file kept, as a document that refers to it does, waits while another program
// overwrites it, then reads the kept bytes.
// `onceKept` then changes the process's world, as memory and disk running short would; the
// kept bytes may have to lie on disk by then.
int KeepThroughAnOverwrite(const QString &path, Shared &shared, const std::function<void()> &onceKept = {},
                           const QByteArray &expected = kOld, bool onDisk = false)
{
    std::shared_ptr<const base::KeptBytes> kept;
    int ending = kDone;
    try {
        ReadResultsFile(path, [&](std::string_view, const std::shared_ptr<const base::KeptBytes> &given) { kept = given; });
        if (!kept || !kept->Reserve())
            ending = kNotKept;
    } catch (...) {
        ending = kOtherError;
    }
    if (onceKept)
        onceKept();
    shared.ready = true;
    while (!shared.written)
        usleep(1000);
    if (ending != kDone)
        return ending;
    // Lost, the bytes read blank: never the text another program wrote.
    if (!kept->Intact(0, kept->Length()))
        return std::all_of(kept->Bytes(), kept->Bytes() + kept->Length(), [](char c) { return c == 0; }) ? kLost : kWrong;
    if (onDisk && !Spilled())
        return kNotSpilled;
    return std::string_view(kept->Bytes(), std::size_t(kept->Length()))
            == std::string_view(expected.constData(), std::size_t(expected.size()))
        ? kDone
        : kWrong;
}

// Loads the file kept, then saves over it in place: our own save takes the bytes first.
int SaveOverWhatIsKept(const QString &path)
{
    std::shared_ptr<const base::KeptBytes> kept;
    try {
        ReadResultsFile(path, [&](std::string_view, const std::shared_ptr<const base::KeptBytes> &given) { kept = given; });
    } catch (...) {
        return kOtherError + 10;
    }
    const bool referred = kept && kept->Reserve();
    const int saved = Save(path);
    if (referred && kept->Intact(0, kept->Length())
        && std::string_view(kept->Bytes(), std::size_t(kept->Length())) != std::string_view(kOld.constData(), std::size_t(kOld.size())))
        return kWrong;
    return saved;
}

std::string JudgeSaveOverWhatIsKept(int ending, const QStringList &contents)
{
    if (ending == kWrong)
        return "the kept bytes changed with our own save";
    return JudgeSave(ending == kOtherError + 10 ? kOtherError : ending, contents);
}

void Overwrite(const QString &path, Shared &shared, pid_t child)
{
    while (!shared.ready) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(1000);
    }
    // Waits, where the child holds a lease, until the child has made the bytes its own.
    WriteFile(path, kNew);
    shared.written = true;
}

std::string JudgeKept(int ending, const QStringList &contents)
{
    if (ending == kWrong)
        return "the kept bytes changed with the file";
    return contents.size() == 1 && contents[0] == QString::fromLatin1(kNew) ? "" : "the other program's write did not happen";
}

const Scenario kScenarios[] = {
    {"SaveReplacingTheFile", false, [](const QString &path) { WriteFile(path, kOld); },
     [](const QString &path, Shared &) { return Save(path); }, nullptr, JudgeSave},
    {"SaveInPlace", true, [](const QString &path) { WriteFile(path, kOld); },
     [](const QString &path, Shared &) { return Save(path); }, nullptr, JudgeSave},
    {"Load", false, [](const QString &path) { WriteFile(path, kOld); },
     [](const QString &path, Shared &) { return Load(path, kOld); }, nullptr, JudgeLoad},
    // The load finishes the save, or refuses to show the half-written file.
    {"LoadFinishingAKilledSave", true, KilledMidCopy, [](const QString &path, Shared &) { return Load(path, kNew); },
     nullptr, JudgeFinishing},
    {"SaveInPlaceOverWhatIsKept", true, [](const QString &path) { WriteFile(path, kOld); },
     [](const QString &path, Shared &) { return SaveOverWhatIsKept(path); }, nullptr, JudgeSaveOverWhatIsKept},
    {"KeptThroughAnOverwrite", false, [](const QString &path) { WriteFile(path, kOld); },
     [](const QString &path, Shared &shared) { return KeepThroughAnOverwrite(path, shared); }, Overwrite, JudgeKept},
};

// Runs one operation in a child process and reads what the files then hold.
class FaultedChild : public ResultsFileTest {
protected:
    void SetUp() override
    {
        ResultsFileTest::SetUp();
        void *memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        shared_ = new (memory) Shared;
    }
    void TearDown() override { munmap(shared_, sizeof(Shared)); }

    struct Outcome {
        std::string wrong;      // what went wrong outside the operation, or ""
        int ending = 0;
        QStringList contents;   // of every name in the folder but the file's second one
    };

    // Prepares the folder afresh, runs `body` in a child with the calls faulted as `fault` says,
    // and `meanwhile` in this process.
    Outcome RunChild(bool linked, const std::function<void(const QString &)> &prepare,
                     const std::function<void()> &fault, const std::function<int(const QString &, Shared &)> &body,
                     const std::function<void(const QString &, Shared &, pid_t)> &meanwhile = {})
    {
        for (const QString &name : NamesIn(folder_.path()))
            QFile::remove(Path(name));
        prepare(ResultsPath());
        if (linked)
            HardLink(ResultsPath(), OtherName());
        shared_->ready = false;
        shared_->written = false;
        const pid_t child = StartChild([&] {
            fault();
            const int ending = body(ResultsPath(), *shared_);
            shared_->calls = CallsCounted();
            return ending;
        });
        if (meanwhile)
            meanwhile(ResultsPath(), *shared_, child);
        const int status = WaitFor(child);
        Outcome outcome;
        if (!WIFEXITED(status)) {
            outcome.wrong = "the program ended with signal " + std::to_string(WTERMSIG(status));
            return outcome;
        }
        outcome.ending = WEXITSTATUS(status);
        for (const QString &name : NamesIn(folder_.path()))
            if (name != QStringLiteral("autre nom.txt"))
                outcome.contents << QString::fromLatin1(ReadFile(Path(name)));
        if (linked && ReadFile(OtherName()) != ReadFile(ResultsPath()))
            outcome.wrong = "the file's two names differ";
        return outcome;
    }

    QString OtherName() const { return Path(QStringLiteral("autre nom.txt")); }

    Shared *shared_ = nullptr;
};

class FaultedOperation : public FaultedChild, public testing::WithParamInterface<Scenario> {
protected:
    // Runs the scenario with the `nth` call failed; what is then wrong, or "".
    std::string Run(long nth, int error)
    {
        const Scenario &s = GetParam();
        const Outcome outcome = RunChild(
            s.linked, s.prepare, [&] { FailNthCall(FileAndMemoryCalls(), nth, error); }, s.run, s.meanwhile);
        return outcome.wrong.empty() ? s.judge(outcome.ending, outcome.contents) : outcome.wrong;
    }
};

TEST_P(FaultedOperation, SaysWhatHappened)
{
    ASSERT_EQ(Run(0, 0), "") << "without a fault";
    const long calls = shared_->calls;
    ASSERT_GT(calls, 0);
    long tried = 0;
    for (const int error : {EIO, ENOSPC, EINTR}) {
        // A little past the count: a run may make a few more calls than another.
        for (long nth = 1; nth <= calls + 5; ++nth, ++tried) {
            const std::string wrong = Run(nth, error);
            EXPECT_EQ(wrong, "") << "call " << nth << " of " << calls << " failed with " << std::strerror(error);
        }
    }
    std::cout << GetParam().name << ": " << calls << " calls, " << tried << " faults tried\n";
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultedOperation, testing::ValuesIn(kScenarios), CaseName());

// One kind of call of a save failed, once or every time.
struct SaveFault {
    const char *name;
    bool linked;
    std::vector<long> calls;
    long nth;
    long times;
    int error;
    int ending;           // what the save says
    QByteArray content;   // what the file then holds, alone in its folder
};

std::ostream &operator<<(std::ostream &out, const SaveFault &c) { return out << c.name; }

constexpr long kEveryTime = 1000;
const std::vector<long> kSyncs{SYS_fsync};

class FaultedSave : public FaultedChild, public testing::WithParamInterface<SaveFault> {};

TEST_P(FaultedSave, EndsAsItSays)
{
    const SaveFault &c = GetParam();
    const Outcome outcome = RunChild(
        c.linked, [](const QString &path) { WriteFile(path, kOld); }, [&] { FailNthCall(c.calls, c.nth, c.error, c.times); },
        [](const QString &path, Shared &) { return Save(path); });
    ASSERT_EQ(outcome.wrong, "");
    EXPECT_GE(shared_->calls, c.nth) << "the call to fail was never made";
    EXPECT_EQ(outcome.ending, c.ending);
    EXPECT_EQ(outcome.contents, QStringList{QString::fromLatin1(c.content)}) << "the file, and nothing beside it";
    // Nor does the next load make a save that failed happen (in a child too: this process takes
    // no lease of its own, so that its children answer theirs).
    EXPECT_EQ(StatusOfChild([&] { return Loaded(ResultsPath()) == c.content ? 0 : 1; }), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultedSave,
    testing::Values(
        // The journal cannot be copied over the file: the save did not happen, then or later.
        SaveFault{"InPlaceCopyFailing", true, {SYS_sendfile}, 1, kEveryTime, EIO, kStreamError, kOld},
        SaveFault{"InPlaceCopyOnAFullDisk", true, {SYS_sendfile}, 1, kEveryTime, ENOSPC, kStreamError, kOld},
        // Faults that pass once the new list is copied whole: no failure to report.
        SaveFault{"InPlaceCutFailingOnce", true, {SYS_ftruncate}, 1, 1, EIO, kDone, kNew},
        SaveFault{"InPlaceJournalRemovalFailingOnce", true, {SYS_unlink, SYS_unlinkat}, 1, 1, EIO, kDone, kNew},
        SaveFault{"InPlaceSyncOfTheFileFailingOnce", true, kSyncs, 3, 1, EIO, kDone, kNew},
        // A signal during a sync.
        SaveFault{"SyncInterrupted", false, kSyncs, 1, 1, EINTR, kDone, kNew},
        SaveFault{"InPlaceSyncsInterrupted", true, kSyncs, 1, 3, EINTR, kDone, kNew},
        // The folder is synced once the new file has its name; that it fails changes nothing.
        SaveFault{"FolderSyncFailing", false, kSyncs, 2, 1, EIO, kDone, kNew}),
    CaseName());

// A file kept from a load has its copy's room taken on disk before anything refers to it: with
// no disk to take it on, nothing refers to the file; with it taken, the copy is made there
// even once memory is short and the disk full.
class KeptUnderPressure : public FaultedChild {
protected:
    void SetUp() override
    {
        FaultedChild::SetUp();
        if (const std::string reason = SkipReason(Runner::Root); !reason.empty())
            GTEST_SKIP() << reason;
    }

    // In the child: the temporary folders it may spill to are its own, `varTmp` mounted on
    // /var/tmp and a file system in memory on /tmp; the file is reached from its folder.
    static bool OwnTemporaryFolders(const std::string &varTmp, const QString &folder)
    {
        unsetenv("TMPDIR");
        return chdir(QFile::encodeName(folder).constData()) == 0 && unshare(CLONE_NEWNS) == 0
            && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 && std::system(varTmp.c_str()) == 0
            && mount("tmpfs", "/tmp", "tmpfs", 0, "size=1m") == 0;
    }
};

constexpr char kInFolder[] = "Nombre premier.txt";

TEST_F(KeptUnderPressure, NoRoomOnDiskForACopyRefersToNothing)
{
    const Outcome outcome = RunChild(
        false, [](const QString &path) { WriteFile(path, kOld); }, [] {},
        [&](const QString &, Shared &shared) {
            if (!OwnTemporaryFolders("mount -t tmpfs -o size=16m tmpfs /var/tmp", folder_.path()))
                return 90;
            return KeepThroughAnOverwrite(QString::fromLatin1(kInFolder), shared);
        },
        Overwrite);
    ASSERT_EQ(outcome.wrong, "");
    EXPECT_EQ(outcome.ending, kNotKept);
    EXPECT_EQ(JudgeKept(outcome.ending, outcome.contents), "");
}

TEST_F(KeptUnderPressure, ACopyWhoseRoomIsTakenOutlastsAFullDiskAndShortMemory)
{
    // Long enough that the address space left is clearly short of a copy.
    const QByteArray loaded(8 << 20, 'k');
    const QTemporaryDir images;
    const QString image = images.filePath(QStringLiteral("petit disque.img"));
    const std::string mountImage = "mount -o loop '" + image.toStdString() + "' /var/tmp";
    const Outcome outcome = RunChild(
        false,
        [&](const QString &path) {
            WriteFile(path, loaded);
            QFile disk(image);
            ASSERT_TRUE(disk.open(QIODevice::WriteOnly) && disk.resize(16 << 20));
            disk.close();
            ASSERT_EQ(std::system(("mkfs.ext4 -q -F '" + image.toStdString() + "'").c_str()), 0);
        },
        [] {},
        [&](const QString &, Shared &shared) {
            if (!OwnTemporaryFolders(mountImage, folder_.path()))
                return 90;
            const int ending = KeepThroughAnOverwrite(QString::fromLatin1(kInFolder), shared, [&] {
                // The disk full, and less address space left than a copy in memory needs.
                const int filler = open("/var/tmp/remplissage", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
                const std::string block(1 << 16, 'r');
                while (write(filler, block.data(), block.size()) > 0) {
                }
                close(filler);
                std::ifstream status("/proc/self/status");
                for (std::string line; std::getline(status, line);) {
                    if (line.rfind("VmSize:", 0) == 0) {
                        const rlim_t used = rlim_t(std::stoull(line.substr(7))) << 10;
                        const rlimit limit{used + (rlim_t(4) << 20), RLIM_INFINITY};
                        setrlimit(RLIMIT_AS, &limit);
                    }
                }
            }, loaded, true);
            return ending;
        },
        Overwrite);
    ASSERT_EQ(outcome.wrong, "");
    ASSERT_NE(outcome.ending, 90) << "no small disk could be mounted";
    EXPECT_EQ(outcome.ending, kDone) << "not kept, or kept elsewhere than on the disk";
    EXPECT_EQ(JudgeKept(outcome.ending, outcome.contents), "");
}

// Room taken on disk, and yet neither memory nor that disk takes the copy (a disk that fails
// every write): once the time the system gives a lease's holder is nearly spent, the text is
// said to be lost, and reads blank rather than as what the other program wrote.
TEST_F(KeptUnderPressure, ACopyThatCannotBeMadeIsSaidLost)
{
    const QByteArray loaded(8 << 20, 'k');
    const Outcome outcome = RunChild(
        false, [&](const QString &path) { WriteFile(path, loaded); }, [] {},
        [&](const QString &path, Shared &shared) {
            return KeepThroughAnOverwrite(path, shared, [] {
                const rlimit limit{AddressSpaceInUse() + (rlim_t(4) << 20), RLIM_INFINITY};
                setrlimit(RLIMIT_AS, &limit);
                FailNthCall({SYS_pwrite64}, 1, EIO, kEveryTime);
            }, loaded);
        },
        Overwrite);
    ASSERT_EQ(outcome.wrong, "");
    EXPECT_EQ(outcome.ending, kLost);
    EXPECT_EQ(JudgeKept(outcome.ending, outcome.contents), "");
}

} // namespace
