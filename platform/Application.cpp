#include "platform/Application.h"

#include "platform/Announcement.h"
#include "platform/Form.h"
#include "platform/HandlerCall.h"
#include "platform/LongWork.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

// Qt's application object, with the catch that a window procedure has: any exception that
// leaves an event handler not already guarded by its component is shown, and the event loop
// goes on.
class QuorvaneQtApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        bool handled = true;
        CallHandler([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

QString WithFullStop(QString message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        message += QLatin1Char('.');
    return message;
}

// A modal box over the active window, which gets the activation (and so its focused control
// the focus) back when the box closes, with or without a window manager to do it.
void ShowBox(const QString &text, const QString &caption, QMessageBox::Icon icon)
{
    const QPointer<QWidget> owner = QApplication::activeWindow();
    {
        QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    if (owner && owner->isVisible() && !QApplication::activeWindow())
        owner->activateWindow();
}

} // namespace

TApplication *Application = new TApplication;

TApplication::~TApplication() = default;

void TApplication::Initialize(int &argc, char **argv)
{
    qtApplication_ = std::make_unique<QuorvaneQtApplication>(argc, argv);
    // The main form decides when the loop ends, not whichever window happens to close last.
    QApplication::setQuitOnLastWindowClosed(false);
    ListenToLongWork(AnnounceLongWork);
}

QString TApplication::Title() const
{
    return title_;
}

void TApplication::SetTitle(const QString &title)
{
    title_ = title;
    // What Linux taskbars and docks name the program by (the class of WM_CLASS). The display
    // name would do the same but is appended by Qt to every window caption on X11.
    QApplication::setApplicationName(title);
}

void TApplication::AddForm(TForm *form)
{
    forms_.append(form);
    if (form == MainForm())
        form->show();
}

TForm *TApplication::MainForm() const
{
    return forms_.isEmpty() ? nullptr : forms_.first();
}

void TApplication::Run()
{
    if (!MainForm())
        return;
    QApplication::exec();
    while (!forms_.isEmpty())
        delete forms_.takeLast();
}

int TApplication::MessageBox(const QString &text, const QString &caption, int flags)
{
    // The program asks only for flags 0 (MB_OK): one OK button and no icon.
    Q_UNUSED(flags);
    ShowBox(text, caption, QMessageBox::NoIcon);
    return IDOK;
}

void TApplication::ShowException(const Exception &exception)
{
    ShowBox(WithFullStop(exception.Message), title_, QMessageBox::Critical);
}
