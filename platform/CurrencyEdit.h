#pragma once
// CONTRACT (platform layer).

#include "Events.h"

#include <QLineEdit>
#include <QString>

// The numeric edit field.
class TCurrencyEdit : public QLineEdit {
public:
    explicit TCurrencyEdit(QWidget *parent = nullptr);

    long double Value() const;          // the edit text read as a number, bounded
    void SetValue(long double value);   // stores and rewrites the text

    void SetMinValue(long double value);
    void SetMaxValue(long double value);
    void SetDecimalPlaces(int places);
    void SetDisplayFormat(const QString &format);   // ",0." or ",0"
    void SetFormatOnEditing(bool on);

    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnExit;
};
