// Reading the results file: only a regular file, whole, as it stood at one moment.
#include "platform/files/ResultsFile.h"

#include "base/MemoryLeft.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/ResultsFileLinuxSupport.h"
#include "tests/platform/ResultsFileTestSupport.h"
#include "tests/support/AddressSpace.h"
#include "tests/support/Sanitizer.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

const QString kLoadError = QStringLiteral("Erreur au chargement du flux");

// A results file that is not what its name promises, and the error that loading it gives.
struct OddFileCase {
    const char *name;
    Runner runner;
    void (*make)(const QString &path);
    bool opens;   // whether it opens (then it gives the load error) or not (the open error)
};

// The file's bytes as the load sees them.
std::string ReadWhole(const QString &path)
{
    std::string whole;
    ReadResultsFile(path, [&](std::string_view bytes, const auto &) { whole = bytes; });
    return whole;
}

std::ostream &operator<<(std::ostream &out, const OddFileCase &c) { return out << c.name; }

class OddResultsFile : public ResultsFileTest, public testing::WithParamInterface<OddFileCase> {};

TEST_P(OddResultsFile, GivesItsErrorAtOnce)
{
    if (const std::string reason = SkipReason(GetParam().runner); !reason.empty())
        GTEST_SKIP() << reason;
    GetParam().make(ResultsPath());
    const QString expected = GetParam().opens ? kLoadError : QStringLiteral("Impossible d'ouvrir le fichier ") + ResultsPath();
    EXPECT_EQ(ErrorOf([&] { ReadWhole(ResultsPath()); }), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OddResultsFile,
    testing::Values(
        OddFileCase{"Missing", Runner::Anyone, [](const QString &) {}, false},
        OddFileCase{"Folder", Runner::Anyone, [](const QString &path) { ASSERT_TRUE(QDir().mkdir(path)); }, false},
        OddFileCase{"DanglingLink", Runner::Anyone, [](const QString &path) { Symlink(path + QStringLiteral(".absent"), path); }, false},
        OddFileCase{"LinkToItself", Runner::Anyone, [](const QString &path) { Symlink(path, path); }, false},
        OddFileCase{"Unreadable", Runner::NotRoot,
                    [](const QString &path) {
                        WriteFile(path, "2 3 5 ");
                        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
                    },
                    false},
        // Endless, random or empty streams, not files: none may end or empty the pane.
        OddFileCase{"LinkToDevZero", Runner::Anyone, [](const QString &path) { Symlink(QStringLiteral("/dev/zero"), path); }, true},
        OddFileCase{"LinkToDevUrandom", Runner::Anyone, [](const QString &path) { Symlink(QStringLiteral("/dev/urandom"), path); }, true},
        OddFileCase{"LinkToDevNull", Runner::Anyone, [](const QString &path) { Symlink(QStringLiteral("/dev/null"), path); }, true},
        // A FIFO without a writer would block the reader for good.
        OddFileCase{"Fifo", Runner::Anyone, [](const QString &path) { MakeFifo(path); }, true},
        OddFileCase{"LinkToAFifo", Runner::Anyone,
                    [](const QString &path) {
                        MakeFifo(path + QStringLiteral(".fifo"));
                        Symlink(path + QStringLiteral(".fifo"), path);
                    },
                    true}),
    CaseName());

TEST_F(ResultsFileTest, ReadsEveryByteOfARegularFileAlsoThroughALink)
{
    const QString link = Path(QStringLiteral("lien"));
    Symlink(ResultsPath(), link);
    for (const qsizetype size : {0, 1, 5'000'001}) {
        QByteArray bytes(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i * 7 % 251);
        WriteFile(ResultsPath(), bytes);
        EXPECT_EQ(ReadWhole(ResultsPath()), bytes.toStdString()) << size;
        EXPECT_EQ(ReadWhole(link), bytes.toStdString()) << size;
    }
}

// Another program rewriting the results file in place, over and over, until it is destroyed:
// a counter at each end, the tail first, so that at every moment the file's head equals its
// tail or is one behind it.
class RewritingProgram {
public:
    static constexpr qsizetype kFileSize = 16 << 20;

    explicit RewritingProgram(const QString &path)
    {
        WriteFile(path, QByteArray(kFileSize, ' '));
        file_.setFileName(path);
        EXPECT_TRUE(file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        thread_ = std::thread([this] {
            const int handle = file_.handle();
            for (std::uint64_t counter = 1; !stop_; ++counter) {
                EXPECT_EQ(pwrite(handle, &counter, sizeof counter, kFileSize - sizeof counter), 8);
                EXPECT_EQ(pwrite(handle, &counter, sizeof counter, 0), 8);
                last_ = counter;
            }
        });
        while (last_ == 0)
            std::this_thread::yield();
    }
    ~RewritingProgram() { Stop(); }

    // Stops writing; returns the last counter written.
    std::uint64_t Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return last_;
    }

private:
    QFile file_;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::atomic<std::uint64_t> last_ = 0;
};

std::uint64_t Counter(const std::string &bytes, std::size_t offset)
{
    std::uint64_t counter = 0;
    std::memcpy(&counter, bytes.data() + offset, sizeof counter);
    return counter;
}

TEST_F(ResultsFileTest, AFileRewrittenWhileReadGivesOneMomentOfItOrTheLoadError)
{
    RewritingProgram other(ResultsPath());
    for (int load = 0; load < 8; ++load) {
        try {
            const std::string bytes(ReadWhole(ResultsPath()));
            ASSERT_EQ(bytes.size(), std::size_t(RewritingProgram::kFileSize));
            const std::uint64_t head = Counter(bytes, 0);
            const std::uint64_t tail = Counter(bytes, bytes.size() - 8);
            EXPECT_TRUE(head == tail || head + 1 == tail) << "a mix of moments: head " << head << ", tail " << tail;
        } catch (const Exception &error) {
            EXPECT_EQ(error.Message, kLoadError);
        }
    }
    const std::uint64_t last = other.Stop();
    const std::string bytes(ReadWhole(ResultsPath()));
    EXPECT_EQ(Counter(bytes, 0), last);
    EXPECT_EQ(Counter(bytes, bytes.size() - 8), last);
}

// Another program may cut the file short while the load reads it, and the load reads the file
// again as it stands. The pages beyond its new end read as zeros meanwhile instead of ending
// the program, whether a lease holds (nothing refers to the bytes yet, so they are not kept) or
// the file is open for writing elsewhere (no lease).
class FileCutShort : public ResultsFileTest, public testing::WithParamInterface<bool> {};

TEST_P(FileCutShort, WhileReadIsReadAgain)
{
    const bool leased = GetParam();
    const QByteArray bytes(8 << 20, 'x');
    WriteFile(ResultsPath(), bytes);
    const int writer = leased ? -1 : open(QFile::encodeName(ResultsPath()).constData(), O_WRONLY | O_CLOEXEC);
    std::vector<std::string> readings;
    ReadResultsFile(ResultsPath(), [&](std::string_view seen, const auto &kept) {
        EXPECT_EQ(bool(kept), leased);
        if (readings.empty())
            QFile::resize(ResultsPath(), 4096);
        readings.emplace_back(seen);
    });
    if (writer >= 0)
        close(writer);
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0].substr(0, 4096), std::string(4096, 'x'));
    EXPECT_EQ(readings[0].substr(4096), std::string(bytes.size() - 4096, '\0'));
    EXPECT_EQ(readings[1], std::string(4096, 'x'));
}

INSTANTIATE_TEST_SUITE_P(Readers, FileCutShort, testing::Bool(), [](const testing::TestParamInfo<bool> &caseInfo) {
    return caseInfo.param ? "Leased" : "OpenForWritingElsewhere";
});

TEST_F(ResultsFileTest, AFileTheAddressSpaceCannotMapIsRefusedForWantOfMemory)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "the sanitizers manage the address space themselves";
    QFile big(ResultsPath());
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(1) << 30));   // sparse: takes no room on disk
    big.close();
    const AddressSpaceLimit limit(AddressSpaceInUse() + (rlim_t(256) << 20));
    EXPECT_THROW(ReadWhole(ResultsPath()), base::MemoryRefused);
}

} // namespace
