#pragma once
// CONTRACT (platform layer).

#include "platform/Events.h"

#include <QLineEdit>
#include <QString>

#include <optional>

// The numeric edit field. It has two faces: without the focus its text is the value through
// DisplayFormat (rounded), right-aligned; with the focus, the edit text (the stored value
// with every digit it has, empty for 0), rewritten from the stored value each time the focus
// comes or goes (a box or a menu taking the focus for a while does not count). Typed
// characters, pastes, Enter and Esc follow the rules of a number field; Alt or Meta with a
// character types nothing and beeps (a menu key that no menu took). Leaving the field stores
// what was typed at full precision or, if it is no number, refuses to let the focus go.
class TCurrencyEdit : public QLineEdit {
public:
    explicit TCurrencyEdit(QWidget *parent = nullptr);

    // With the focus, the edit text read as a number (a text that is no number reads as
    // MinValue), bounded: MinValue above MaxValue is a lower bound only, MinValue equal to
    // MaxValue no bound. Without it, the stored value, never the rounded text painted.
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

    // Sees every typed character, Enter ('\r', with any modifier) and Esc (27) included,
    // before the field acts on it, a character beyond 16 bits as its two halves; setting Key
    // to 0 drops the key.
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
    bool HandOver(QString &typed);
    QString WithInserted(const QString &inserted) const;
    QString ShownWhileEditing(const QString &edited) const;
    bool Holds(const QString &edited) const;
    void TypeText(const QString &key);
    void Restore();
    void PasteChecked(const QString &pasted);
    void Regroup();
    void Leave(Qt::FocusReason reason);
    void RefuseLeaving(const QString &cleanText);
    QPoint KeyboardMenuPoint() const;
    void ShowContextMenu(const QPoint &globalPos);

    long double value_ = 0;
    long double minValue_ = 0;
    long double maxValue_ = 0;
    int decimalPlaces_ = 2;
    QString displayFormat_ = QStringLiteral(",0.00");
    bool formatOnEditing_ = false;
    bool editing_ = false;   // has the focus, as the form sees it
};
