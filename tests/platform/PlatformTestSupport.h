#pragma once

#include "CurrencyEdit.h"
#include "Form.h"

#include <QLocale>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

// What a message box showed the user.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Closes, with its OK button, the first message box that opens while it lives, and keeps what
// the box showed. Arm it before the action that should open the box.
class BoxCloser {
public:
    BoxCloser();
    std::optional<SeenBox> seen;

private:
    QTimer poll_;
};

// Expects one box with this caption, icon and text, and a lone OK button.
void ExpectBox(const std::optional<SeenBox> &seen, const QString &caption, QMessageBox::Icon icon,
               const QString &text);

// Whether the condition comes true within a short while, events running meanwhile. (QTRY_*
// and QVERIFY report to QTest, not to GoogleTest.)
bool Eventually(const std::function<bool()> &condition);

// Qt's default locale for the life of the object.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale &locale);
    ~ScopedLocale();

private:
    QLocale previous_;
};

// Counts the beeps for the life of the object.
class BeepCounter {
public:
    BeepCounter();
    ~BeepCounter();
    int count = 0;
};

// An active window holding the program's two numeric fields with their settings and a third
// control to leave them for: the limit field (no decimals, regrouping while typing, at least
// 20) and the number field (two decimals, no bounds).
class NumericFieldTest : public ::testing::Test {
protected:
    NumericFieldTest();
    void SetUp() override;

    // Gives the field the focus as Tab does, puts the text in it as deletions could have left
    // it, and the caret at the end.
    void Edit(TCurrencyEdit &field, const QString &text);

    BeepCounter beeps;
    TForm form;
    QWidget *central;
    TCurrencyEdit *limit;
    TCurrencyEdit *number;
    QWidget *elsewhere;
};

QString Grouped(const char *digitsWithSpaces);   // "1 000" with the locale's grouping character

// Names each instance of a table-driven test after its case's `name`.
struct CaseName {
    template <class Param> std::string operator()(const ::testing::TestParamInfo<Param> &test) const
    {
        return test.param.name;
    }
};
