// The push button: clicked by Enter or Space only while it has the focus.
#include "tests/platform/PlatformTestSupport.h"

#include "platform/Button.h"

#include <QLineEdit>
#include <QTest>

namespace {

// The form and its two controls are built afresh for each test; the line edit is there to hold the
// focus when the button must not.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *central = new QWidget(&form);
        form.setCentralWidget(central);
        button = new TButton(central);
        button->setText(QStringLiteral("Chercher"));
        button->setGeometry(16, 8, 75, 25);
        other = new QLineEdit(central);
        other->setGeometry(104, 8, 97, 18);
        // Checks the sender as well as counting, so a click reported for another object fails the
        // test.
        button->OnClick = [this](TObject *sender) {
            EXPECT_EQ(sender, button);
            ++clicks;
        };
        form.show();
        form.activateWindow();
        // Key and focus tests need an active window; if it never becomes active, the ASSERT fails
        // and the test body is skipped.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    TForm form;
    TButton *button = nullptr;
    QLineEdit *other = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, IsNeverTheDefaultButton)
{
    EXPECT_FALSE(button->autoDefault());
    EXPECT_FALSE(button->isDefault());
}

TEST_F(ButtonTest, FocusedButtonIsClickedByEnterSpaceAndTheMouse)
{
    form.FocusControl(button);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::mouseClick(button, Qt::LeftButton);
    // One click per event: Return, keypad Enter, Space and the mouse.
    EXPECT_EQ(clicks, 4);
}

TEST_F(ButtonTest, EnterElsewhereDoesNotClick)
{
    form.FocusControl(other);
    QTest::keyClick(other, Qt::Key_Return);
    // Goes straight to the form, with no child widget handling Enter first.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
}

} // namespace
