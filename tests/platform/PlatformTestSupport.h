#pragma once

#include "platform/CurrencyEdit.h"
#include "platform/Form.h"
#include "tests/support/BoxProbe.h"
#include "tests/support/CaseName.h"

#include <QLocale>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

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

