// The window's texts on a machine whose one sans face is DejaVu Sans, wider and taller than
// the face the window was laid out for.
#include "tests/ui/WindowFixture.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

TEST(OnlyDejaVuSans, IsTheMachinesSansFace)
{
    for (const char *family : {"Liberation Sans", "Arimo", "Arial"})
        EXPECT_FALSE(QFontDatabase::hasFamily(QString::fromLatin1(family))) << family;
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Sans Serif"))).family(), QStringLiteral("DejaVu Sans"));
}

} // namespace
