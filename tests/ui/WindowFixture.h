#pragma once

#include "ui/Unit1.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Failures print texts as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A freshly built main window, shown and active, in an empty temporary current directory
// (where the results file goes).
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Types into a control as the keyboard would, and presses Enter or Tab there.
    static void Type(QWidget *control, const QString &text) { QTest::keyClicks(control, text); }
    static void PressEnter(QWidget *control) { QTest::keyClick(control, Qt::Key_Return); }
    static void PressTab(QWidget *control) { QTest::keyClick(control, Qt::Key_Tab); }
    QWidget *Focused() const { return QApplication::focusWidget(); }
    // The control that has the focus once the window is active again after a modal box
    // (the offscreen platform, like X without a window manager, leaves that to us).
    QWidget *FocusedAfterTheBox() const;

    QTemporaryDir workDir;
    QString previousDir;
    QPointer<TForm1> form;
};

// The list for limit 100: the 26 primes from 2 to 101, each followed by a space.
inline const QString kPrimesTo101 = QStringLiteral(
    "2 3 5 7 11 13 17 19 23 29 31 37 41 43 47 53 59 61 67 71 73 79 83 89 97 101 ");
