// What another program reads of a copy: the text as UTF-8 and our RTF, written once however
// often it is asked for, a long one while the window waits as for long work, into a file of
// ours on disk that outlasts the copy for as long as a reader holds it; refused, and said so,
// where neither disk nor memory has room.
#include "pane/store/DocumentBuilder.h"
#include "pane/view/ClipboardData.h"
#include "tests/support/AddressSpace.h"
#include "tests/support/LostText.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using pane::store::FormatTable;

const QString kPlain = QStringLiteral("text/plain");

pane::store::Fragment FragmentOf(std::u16string_view text)
{
    pane::store::DocumentBuilder builder;
    builder.Append(text, FormatTable::kPaneFormat);
    return builder.FinishFragment();
}

void Wait(const std::function<void()> &wait)
{
    wait();
}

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

TEST(ClipboardData, GivesTheTextAsUtf8)
{
    pane::view::ClipboardData data(FragmentOf(u"2 3 5\n\u00e9t\u00e9 \u20ac \U0001F600"), {}, nullptr);
    EXPECT_EQ(data.data(kPlain), QByteArray("2 3 5\n\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
    EXPECT_EQ(data.text(), QStringLiteral("2 3 5\n\u00e9t\u00e9 \u20ac \U0001F600"));
    EXPECT_TRUE(data.data(QStringLiteral("text/rtf")).startsWith("{\\rtf1"));
}

TEST(ClipboardData, GivesACharacterPastAsciiAsUtf8WhereverItFallsInALongRun)
{
    for (const char16_t beyond : {u'\u00e9', u'\u20ac', u'\u00ff', u'\u0080'}) {
        for (std::size_t at = 0; at < 40; ++at) {
            std::u16string text(40, u'7');
            text[at] = beyond;
            const pane::view::ClipboardData data(FragmentOf(text), {}, nullptr);
            EXPECT_EQ(data.data(kPlain), QString::fromStdU16String(text).toUtf8()) << at;
        }
    }
}

TEST(ClipboardData, WritesALongCopyOnceWhileTheWindowWaits)
{
    const std::u16string list(3000000, u'7');
    int waits = 0;
    pane::view::ClipboardData data(FragmentOf(list), {}, [&](const std::function<void()> &wait) {
        ++waits;
        wait();
    });
    const QByteArray first = data.data(kPlain);
    const QByteArray again = data.data(kPlain);
    EXPECT_EQ(first.size(), qsizetype(list.size()));
    EXPECT_EQ(first.constData(), again.constData()) << "written again";
    EXPECT_LE(waits, 1);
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
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers manage the address space themselves";
#endif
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

TEST(ClipboardData, TextLostFromWhereItWasKeptIsNotGiven)
{
    const std::string bytes(100000, 'x');
    const pane::store::Document document = LostDocument(bytes);
    int refusals = 0;
    const pane::view::ClipboardData data(document.Copy(0, document.Length()), {}, Wait, [&] { ++refusals; });
    EXPECT_TRUE(data.data(kPlain).isEmpty());
    EXPECT_TRUE(data.data(QStringLiteral("text/rtf")).isEmpty());
    EXPECT_EQ(refusals, 0) << "the loss was told when it happened";
}

} // namespace
