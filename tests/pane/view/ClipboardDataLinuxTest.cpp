// A long copy lies in a file of ours on disk that outlasts the clipboard for as long as a reader
// holds it; refused, and said so, where neither disk nor memory has room. Linux's: its mappings
// and its address space limit.
#include "pane/view/ClipboardData.h"
#include "tests/pane/view/ClipboardTestSupport.h"
#include "tests/support/AddressSpace.h"
#include "tests/support/Sanitizer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

const QString kPlain = QStringLiteral("text/plain");

// The line of /proc/self/maps of the mapping that holds `address`, or "".
std::string MappingOf(const void *address)
{
    std::ifstream maps("/proc/self/maps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (std::string line; std::getline(maps, line);) {
        const std::size_t dash = line.find('-');
        const std::uintptr_t begin = std::stoull(line.substr(0, dash), nullptr, 16);
        const std::uintptr_t end = std::stoull(line.substr(dash + 1), nullptr, 16);
        if (at >= begin && at < end)
            return line;
    }
    return {};
}

// A reader of the copy (a transfer to another program under way) may hold it after the
// clipboard let go: the file stays until that reader lets go too, then goes.
TEST(ClipboardData, LendsALongCopyFromAFileOfOursForAsLongAsItIsRead)
{
    const std::u16string list(3000000, u'7');
    QByteArray read;
    {
        const pane::view::ClipboardData data(FragmentOf(list), {}, Wait);
        read = data.data(kPlain);
    }
    const std::string mapping = MappingOf(read.constData());
    EXPECT_NE(mapping.find("(deleted)"), std::string::npos) << "not lent from an unnamed file: " << mapping;
    EXPECT_EQ(read.count('7'), qsizetype(list.size()));
    const void *const where = read.constData();
    read = QByteArray();
    EXPECT_TRUE(QTest::qWaitFor([&] { return MappingOf(where) != mapping; }, 5000)) << "the file stayed";
}

TEST(ClipboardData, ACopyWithoutRoomIsRefusedAndSaidSo)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "the sanitizers manage the address space themselves";
    const std::u16string list(64 << 20, u'7');
    int refusals = 0;
    pane::view::ClipboardData data(FragmentOf(list), {}, Wait, [&] { ++refusals; });
    {
        const AddressSpaceLimit limit(AddressSpaceInUse() + (rlim_t(16) << 20));
        EXPECT_TRUE(data.data(kPlain).isEmpty());
    }
    EXPECT_EQ(refusals, 1);
    // Asked again once there is room, it is made.
    EXPECT_EQ(data.data(kPlain).size(), qsizetype(list.size()));
}

} // namespace
