// What another program reads of a copy: the text as UTF-8 and our RTF, written once however
// often it is asked for, a long one while the window waits as for long work; text lost from
// where it was kept is not given.
#include "pane/view/ClipboardData.h"
#include "tests/pane/view/ClipboardTestSupport.h"
#include "tests/support/LostText.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

const QString kPlain = QStringLiteral("text/plain");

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
