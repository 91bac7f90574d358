// Where the machine has a face with Arial's metrics, the window keeps the design's size.
#include "tests/ui/WindowFixture.h"

#include <QFontInfo>

namespace {

using DesignFace = WindowTest;

TEST_F(DesignFace, IsUsedAtElevenPixels)
{
    const QStringList arialMetrics{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")};
    EXPECT_TRUE(arialMetrics.contains(QFontInfo(form->font()).family())) << QFontInfo(form->font()).family().toStdString();
    EXPECT_EQ(form->RxLabel1->font().pixelSize(), 11);
}

} // namespace
