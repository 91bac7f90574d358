// The File menu wired into the window: its shortcuts from every control, the results file
// in the current directory, and its open error.
#include "tests/support/BoxProbe.h"
#include "tests/ui/WindowFixture.h"

#include <QFile>

namespace {
// A relative name, so the file is looked for in the current directory.
const QString kResultsFile = QStringLiteral("Nombre premier.txt");

using ControlOf = QWidget *(*)(TForm1 &);

// Holds a function rather than a widget because the table is built before a test has its window;
// Control() applies it to the form of the running test.
struct NamedControl {
    const char *name;
    ControlOf of;
};

class FileShortcuts : public WindowTest, public ::testing::WithParamInterface<NamedControl> {
protected:
    QWidget *Control() { return GetParam().of(*form); }
};

TEST_P(FileShortcuts, SaveThenLoadGivesTheListBack)
{
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    const QString list = form->RichEdit1->Text();
    Control()->setFocus();
    QTest::keyClick(Control(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(kResultsFile));

    // Replaces the list first, so that finding it again proves the load took place and not merely
    // that the pane was left alone.
    form->RichEdit1->SetText("autre texte");
    Control()->setFocus();
    QTest::keyClick(Control(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(form->RichEdit1->Text(), list);
}

TEST_P(FileShortcuts, QuitClosesTheWindow)
{
    Control()->setFocus();
    QTest::keyClick(Control(), Qt::Key_Q, Qt::ControlModifier);
    // The window may be deleted on closing or just hidden. isNull() has to be asked first, as form
    // cannot be dereferenced once it is null.
    EXPECT_TRUE(form.isNull() || !form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    EveryControl, FileShortcuts,
    ::testing::Values(NamedControl{"Limit", [](TForm1 &f) -> QWidget * { return f.CurrencyEdit1; }},
                      NamedControl{"Number", [](TForm1 &f) -> QWidget * { return f.CurrencyEdit2; }},
                      NamedControl{"Pane", [](TForm1 &f) -> QWidget * { return f.RichEdit1; }},
                      NamedControl{"Button", [](TForm1 &f) -> QWidget * { return f.Button1; }}),
    [](const ::testing::TestParamInfo<NamedControl> &control) { return std::string(control.param.name); });

using FileMenu = WindowTest;

TEST_F(FileMenu, LoadWithoutTheFileShowsTheOpenErrorAndKeepsThePane)
{
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    const QString list = form->RichEdit1->Text();

    // Armed before the key press, which does not return while the error box is open; without the
    // probe the test would hang there. The case also relies on a current directory that holds no
    // results file.
    BoxProbe probe;
    QTest::keyClick(form->CurrencyEdit1, Qt::Key_L, Qt::ControlModifier);

    ASSERT_TRUE(probe.seen.has_value());
    EXPECT_EQ(probe.seen->caption, QStringLiteral("Quorvane"));
    EXPECT_EQ(probe.seen->text, QStringLiteral("Impossible d'ouvrir le fichier Nombre premier.txt."));
    EXPECT_EQ(probe.seen->icon, QMessageBox::Critical);
    EXPECT_EQ(form->RichEdit1->Text(), list);
}

TEST_F(FileMenu, ASearchAfterALoadReplacesThePane)
{
    QFile file(kResultsFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain text rather than RTF, with é as the single byte E9. That byte alone is not valid
    // UTF-8, so the load must read it as an 8-bit character to show "chargé".
    file.write("texte charg\xe9");
    // Closing flushes the text to disk before the window reads it.
    file.close();
    QTest::keyClick(form->CurrencyEdit1, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(form->RichEdit1->Text(), QString::fromUtf8("texte chargé"));

    PressEnter(form->CurrencyEdit1);
    // The limit is still the 20 the window starts with, yet the list runs on to 23: the search may
    // pass the limit, as the window's notice says. Nothing of the loaded text may remain before
    // the list.
    EXPECT_EQ(form->RichEdit1->Text(), QStringLiteral("2 3 5 7 11 13 17 19 23 "));
}
} // namespace
