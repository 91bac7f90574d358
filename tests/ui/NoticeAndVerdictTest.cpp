// The notice and the verdict show whole in the boxes laid out for them, whatever sans face
// the machine has: nothing of them lies beyond their labels when the labels are made larger.
#include "tests/ui/WindowFixture.h"

#include <QImage>

namespace {

// Whether the label, drawn larger than laid out, puts ink beyond its laid-out size; and
// whether it puts any ink at all.
struct Ink {
    bool inside = false;
    bool beyond = false;
};

Ink InkOf(QWidget *label)
{
    const QSize laidOut = label->size();
    label->resize(laidOut + QSize(200, 100));
    const QImage image = label->grab().toImage();
    label->resize(laidOut);
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                (x < laidOut.width() && y < laidOut.height() ? ink.inside : ink.beyond) = true;
    return ink;
}

using NoticeAndVerdict = WindowTest;

TEST_F(NoticeAndVerdict, ShowWholeInTheirBoxes)
{
    form->CurrencyEdit2->setFocus();
    Type(form->CurrencyEdit2, QStringLiteral("-2147483648"));
    PressEnter(form->CurrencyEdit2);
    ASSERT_EQ(form->Label2->Caption(), QStringLiteral("-2147483648 n'est pas un nombre premier."));

    const struct {
        const char *name;
        QWidget *label;
    } boxes[] = {{"notice", form->RxLabel1}, {"verdict", form->Label2}};
    for (const auto &box : boxes) {
        SCOPED_TRACE(box.name);
        const Ink ink = InkOf(box.label);
        EXPECT_TRUE(ink.inside) << "nothing drawn";
        EXPECT_FALSE(ink.beyond) << "cut off in " << QFontInfo(box.label->font()).family().toStdString() << " "
                                 << box.label->font().pixelSize() << " px";
    }
}

} // namespace
