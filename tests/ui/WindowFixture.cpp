/*
 * Gives each test its own window and working directory, and puts the previous directory back
 * afterwards.
 */
#include "tests/ui/WindowFixture.h"

#include "platform/Application.h"

void WindowTest::SetUp()
{
    ASSERT_TRUE(workDir.isValid());
    previousDir = QDir::currentPath();
    QDir::setCurrent(workDir.path());
    Application->SetTitle(QStringLiteral("Quorvane"));
    form = new TForm1();
    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
}

void WindowTest::TearDown()
{
    // TearDown runs even when SetUp stops at an assertion; a form not yet built is null here, and
    // deleting null does nothing.
    delete form.data();
    QDir::setCurrent(previousDir);
}

QWidget *WindowTest::FocusedAfterTheBox() const
{
    QApplication::setActiveWindow(form);
    return QTest::qWaitForWindowActive(form) ? Focused() : nullptr;
}
