#include "platform/CurrencyEdit.h"

#include "platform/Application.h"
#include "platform/Beep.h"
#include "platform/HandlerCall.h"
#include "platform/LongWork.h"
#include "platform/NumericText.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

constexpr QChar kEnter(13);
constexpr QChar kEscape(27);

constexpr Qt::KeyboardModifiers kCtrlAltMeta = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool IsPrintable(const QString &typed)
{
    return !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) {
        return c >= QLatin1Char(' ') && c != QChar(0x7f);
    });
}

// Alt or Meta with a key that types a character: a key meant for the window's menu (Alt+F),
// which reaches the field only when no menu answers it.
bool IsMenuKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers held = event.modifiers() & kCtrlAltMeta;
    return (held & (Qt::AltModifier | Qt::MetaModifier)) && !(held & Qt::ControlModifier)
        && IsPrintable(event.text());
}

// The characters a key types, as the field's handler sees them: Enter (with any modifier) and
// Esc by their control characters, Ctrl with a letter by its control character (Ctrl+V is
// 22), the two halves of a character beyond 16 bits, and nothing for a key that types
// nothing (Ctrl with anything else). Ctrl+Alt is AltGr as Windows reports it.
QString CharactersOf(const QKeyEvent &event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers held = event.modifiers() & kCtrlAltMeta;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QString(kEnter);
    if (key == Qt::Key_Escape)
        return QString(kEscape);
    if (held == Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(key - Qt::Key_A + 1));
    if (held != Qt::NoModifier && held != (Qt::ControlModifier | Qt::AltModifier))
        return {};
    return event.text();
}

// The key as an editing command only: whatever the line edit does with it, it types nothing
// that the field's rules have not checked.
QKeyEvent WithoutText(const QKeyEvent &event)
{
    return QKeyEvent(event.type(), event.key(), event.modifiers(), event.nativeScanCode(),
                     event.nativeVirtualKey(), event.nativeModifiers(), QString(), event.isAutoRepeat(),
                     event.count(), event.device());
}

bool IsFocusLentForAWhile(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// The paste item of Qt's own context menu for a line edit, known by its (translated) caption.
bool IsPasteAction(const QAction &action)
{
    return action.text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
}

// While it lives, screen readers are told nothing of `field`'s changes: its text rewritten as
// it takes the focus. Qt tells them of the focus only after the focus-in has been handled, and
// a caret moved before it takes Orca into the field unannounced, so that the focus is nothing
// new to say (Tab into the empty number field, "0" rewritten as "", was silent). The reader
// reads the field afresh when it hears of the focus. Everything else goes where it went.
class UntoldRewrite {
public:
    explicit UntoldRewrite(QObject *field) : previousField_(std::exchange(field_, field))
    {
        saved_ = QAccessible::installUpdateHandler(Filter);
        if (saved_ != Filter)
            previous_ = saved_;
    }
    ~UntoldRewrite()
    {
        QAccessible::installUpdateHandler(saved_);
        field_ = previousField_;
    }
    UntoldRewrite(const UntoldRewrite &) = delete;
    UntoldRewrite &operator=(const UntoldRewrite &) = delete;

private:
    static void Filter(QAccessibleEvent *event)
    {
        if (event->object() == field_)
            return;
        QAccessible::installUpdateHandler(previous_);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(Filter);
    }

    static inline QObject *field_ = nullptr;
    static inline QAccessible::UpdateHandler previous_ = nullptr;   // the handler before any of these
    QAccessible::UpdateHandler saved_;
    QObject *previousField_;
};

// Eats the mouse press that is being delivered when it is installed, and goes with the next
// turn of the event loop: the press whose focus change a field has just refused must not go
// on to press the control under the mouse (it would stay pressed, its release lost to the
// error box).
class RefusedPressEater : public QObject {
public:
    static void Install()
    {
        auto *eater = new RefusedPressEater;
        qApp->installEventFilter(eater);
        eater->deleteLater();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        qApp->removeEventFilter(this);
        return true;
    }
};

} // namespace

TCurrencyEdit::TCurrencyEdit(QWidget *parent) : QLineEdit(parent)
{
    // Every character must pass the key rules; an input method would go around them.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
    connect(this, &QLineEdit::textEdited, this, &TCurrencyEdit::Regroup);
    ShowFace();
}

long double TCurrencyEdit::Value() const
{
    if (!editing_)
        return value_;
    return Bounded(ReadCleanNumber(CleanNumberText(text())).value_or(minValue_));
}

void TCurrencyEdit::SetValue(long double value)
{
    value_ = Bounded(value);
    ShowFace();
}

void TCurrencyEdit::SetMinValue(long double value)
{
    minValue_ = value;
    SetValue(value_);
}

void TCurrencyEdit::SetMaxValue(long double value)
{
    maxValue_ = value;
    SetValue(value_);
}

void TCurrencyEdit::SetDecimalPlaces(int places)
{
    decimalPlaces_ = places;
    ShowFace();
}

void TCurrencyEdit::SetDisplayFormat(const QString &format)
{
    displayFormat_ = format;
    ShowFace();
}

void TCurrencyEdit::SetFormatOnEditing(bool on)
{
    formatOnEditing_ = on;
    ShowFace();
}

long double TCurrencyEdit::Bounded(long double value) const
{
    if (minValue_ > maxValue_)
        return std::max(value, minValue_);
    if (minValue_ < maxValue_)
        return std::clamp(value, minValue_, maxValue_);
    return value;
}

QString TCurrencyEdit::EditText() const
{
    if (value_ == 0)
        return {};
    // Every digit of the stored value, so that the text reads back as the value: a paste may
    // have stored more decimals than typing allows.
    return FormatNumber(value_, {.decimals = std::nullopt, .grouped = formatOnEditing_});
}

QString TCurrencyEdit::DisplayText() const
{
    return FormatNumber(value_, LayoutOfDisplayFormat(displayFormat_));
}

void TCurrencyEdit::ShowFace()
{
    setText(editing_ ? EditText() : DisplayText());
    const bool left = editing_ && !formatOnEditing_;
    setAlignment((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

void TCurrencyEdit::focusInEvent(QFocusEvent *event)
{
    const bool entering = !editing_;
    if (entering) {
        editing_ = true;
        const UntoldRewrite untold(this);
        ShowFace();
    }
    QLineEdit::focusInEvent(event);
    if (entering && event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void TCurrencyEdit::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::MenuBarFocusReason) {
        // The menu bar (Alt, or a menu's Alt shortcut) borrows the focus as a popup does, and
        // Qt's line edit keeps its selection only for a popup. The field is left only if the
        // menu bar hands the focus on to another control.
        QFocusEvent lent(QEvent::FocusOut, Qt::PopupFocusReason);
        QLineEdit::focusOutEvent(&lent);
        if (editing_ && QApplication::focusWidget())
            QApplication::focusWidget()->installEventFilter(this);
        return;
    }
    QLineEdit::focusOutEvent(event);
    if (editing_ && !IsFocusLentForAWhile(event->reason()))
        Leave(event->reason());
}

bool TCurrencyEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Watching the menu bar that borrowed the focus: it gives the focus back or on.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (!IsFocusLentForAWhile(reason)) {
            watched->removeEventFilter(this);
            if (editing_ && !hasFocus())
                Leave(reason);
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

void TCurrencyEdit::Leave(Qt::FocusReason reason)
{
    const QString clean = CleanNumberText(text());
    const std::optional<long double> number = ReadCleanNumber(clean);
    if (!number) {
        RefuseLeaving(clean);
        if (reason == Qt::MouseFocusReason)
            RefusedPressEater::Install();
        return;
    }
    value_ = Bounded(*number);
    editing_ = false;
    ShowFace();
    AfterLongWork([field = QPointer<TCurrencyEdit>(this)] {
        if (field && field->OnExit)
            CallHandler([&] { field->OnExit(field); });
    });
}

void TCurrencyEdit::RefuseLeaving(const QString &cleanText)
{
    // Taken back before the box opens, so the box gives the focus back to this field.
    setFocus(Qt::OtherFocusReason);
    selectAll();
    Application->ShowException(Exception(QLatin1Char('\'') + cleanText
                                         + QStringLiteral("' n'est pas une valeur en virgule flottante correcte")));
}

void TCurrencyEdit::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    if (IsMenuKey(*event)) {
        MessageBeep();
        return;
    }
    // Shift+F10 opens the context menu, as the Menu key does.
    if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        ShowContextMenu(KeyboardMenuPoint());
        return;
    }
    const QString typed = CharactersOf(*event);
    QString key = typed;
    if (!typed.isEmpty() && (!HandOver(key) || key.isEmpty()))
        return;   // the handler dropped the key, or failed with it

    if (key == kEnter)
        return;
    if (key == kEscape) {
        Restore();
    } else if (IsPrintable(key)) {
        TypeText(key);
    } else if (event->matches(QKeySequence::Paste)) {
        PasteChecked(QGuiApplication::clipboard()->text());
    } else {
        QKeyEvent command = WithoutText(*event);
        QLineEdit::keyPressEvent(&command);
        event->setAccepted(command.isAccepted());
    }
}

bool TCurrencyEdit::HandOver(QString &typed)
{
    if (!OnKeyPress)
        return true;
    QString kept;
    for (const QChar character : std::as_const(typed)) {
        QChar key = character;
        if (!CallHandler([&] { OnKeyPress(this, key); }))
            return false;
        if (!key.isNull())
            kept += key;
    }
    typed = kept;
    return true;
}

QString TCurrencyEdit::WithInserted(const QString &inserted) const
{
    QString edited = text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    return edited.replace(start, selectedText().size(), inserted);
}

QString TCurrencyEdit::ShownWhileEditing(const QString &edited) const
{
    return formatOnEditing_ ? GroupCleanNumber(CleanNumberText(edited)) : edited;
}

bool TCurrencyEdit::Holds(const QString &edited) const
{
    return ShownWhileEditing(edited).size() <= maxLength();
}

void TCurrencyEdit::TypeText(const QString &key)
{
    const bool separator = key == QLatin1String(".") || key == QLatin1String(",");
    const QString typed = separator ? QLocale().decimalPoint() : key;

    const QString candidate = WithInserted(typed);
    const QString clean = CleanNumberText(candidate);
    if (Holds(candidate) && ReadCleanNumber(clean) && DecimalsInCleanNumber(clean) <= decimalPlaces_)
        insert(typed);
    else
        MessageBeep();
}

void TCurrencyEdit::Restore()
{
    setText(EditText());
    selectAll();
}

void TCurrencyEdit::PasteChecked(const QString &pasted)
{
    const QString previous = text();
    // The line edit would cut what it cannot hold and keep the rest.
    const bool held = Holds(WithInserted(pasted));
    if (held)
        insert(pasted);
    if (!held || !ReadCleanNumber(CleanNumberText(text()))) {
        setText(previous);
        selectAll();
        MessageBeep();
    }
}

void TCurrencyEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        deselect();
        PasteChecked(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TCurrencyEdit::contextMenuEvent(QContextMenuEvent *event)
{
    ShowContextMenu(event->reason() == QContextMenuEvent::Keyboard ? KeyboardMenuPoint() : event->globalPos());
}

QPoint TCurrencyEdit::KeyboardMenuPoint() const
{
    // Under the caret, so that the text stays readable.
    return mapToGlobal(cursorRect().bottomLeft() + QPoint(0, 1));
}

void TCurrencyEdit::ShowContextMenu(const QPoint &globalPos)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions()) {
        if (IsPasteAction(*action)) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this,
                    [this] { PasteChecked(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->popup(globalPos);
}

void TCurrencyEdit::Regroup()
{
    if (!formatOnEditing_)
        return;
    const QString grouped = ShownWhileEditing(text());
    if (grouped == text())
        return;
    const qsizetype fromEnd = text().size() - cursorPosition();
    setText(grouped);
    setCursorPosition(int(std::max<qsizetype>(0, grouped.size() - fromEnd)));
}
