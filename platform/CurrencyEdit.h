#pragma once
// CONTRACT (platform layer).

#include "Events.h"

#include <QLineEdit>
#include <QString>

#include <functional>
#include <optional>

// The numeric edit field. It has two faces: without the focus its text is the value through
// DisplayFormat, right-aligned; with the focus, the edit text (at most DecimalPlaces
// decimals, empty for 0), rewritten from the stored value each time the focus comes or goes
// (a box or a menu taking the focus for a while does not count). Typed characters, pastes,
// Enter and Esc follow the rules of a number field, and leaving the field stores what was
// typed or, if it is no number, refuses to let the focus go.
class TCurrencyEdit : public QLineEdit {
public:
    explicit TCurrencyEdit(QWidget *parent = nullptr);

    // The edit text read as a number (a text that is no number reads as MinValue), bounded:
    // MinValue above MaxValue is a lower bound only, MinValue equal to MaxValue no bound.
    // Never changes the text.
    long double Value() const;
    void SetValue(long double value);   // stores (bounded) and rewrites the text

    void SetMinValue(long double value);
    void SetMaxValue(long double value);
    void SetDecimalPlaces(int places);
    void SetDisplayFormat(const QString &format);   // ",0." or ",0"
    // On: the edit text stays right-aligned and regroups its digits after every change.
    // Off: it is left-aligned and not grouped.
    void SetFormatOnEditing(bool on);

    // Sees every typed character, Enter ('\r') and Esc (27) included, before the field acts
    // on it; setting Key to 0 drops the key.
    TKeyPressEvent OnKeyPress;
    // Runs after the field has stored and rewritten its value on losing the focus.
    TNotifyEvent OnExit;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    long double Bounded(long double value) const;
    QString EditText() const;
    QString DisplayText() const;
    void ShowFace();
    void TypeCharacter(QChar key);
    void Restore();
    void PasteChecked(const std::function<void()> &paste);
    void Regroup();
    void Leave(Qt::FocusReason reason);
    void RefuseLeaving(const QString &cleanText);

    long double value_ = 0;
    long double minValue_ = 0;
    long double maxValue_ = 0;
    int decimalPlaces_ = 2;
    QString displayFormat_ = QStringLiteral(",0.00");
    bool formatOnEditing_ = false;
    bool editing_ = false;   // has the focus, as the form sees it
};
