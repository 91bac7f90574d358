#pragma once
// CONTRACT (platform layer): names and signatures that ui/ relies on. Implementation may add
// members but must keep these.

#include "platform/Exception.h"

#include <QList>
#include <QString>

#include <memory>

class QApplication;
class TForm;

// Flags of MessageBox: 0 means one OK button and no icon.
inline constexpr int MB_OK = 0;
// What MessageBox returns when the user closes its box with OK (or Esc, or the close box).
inline constexpr int IDOK = 1;

class TApplication {
public:
    ~TApplication();

    // Creates the Qt application object; before any window. argc and argv must outlive it.
    void Initialize(int &argc, char **argv);

    // The application title: taskbar text and caption of the error boxes.
    QString Title() const;
    void SetTitle(const QString &title);

    // Creates a form; the first one created is the main form, shown at once.
    template <class TFormClass> void CreateForm(TFormClass *&form)
    {
        form = new TFormClass();
        AddForm(form);
    }

    // The first form created; closing it ends Run.
    TForm *MainForm() const;

    // The message loop: returns when the main form has closed, then destroys the forms. Any
    // exception leaving an event handler is shown with ShowException and the loop goes on.
    void Run();

    // A modal box with one OK button (flags 0: no icon); returns IDOK when the user closes it.
    int MessageBox(const QString &text, const QString &caption, int flags);

    // The message (with a full stop appended when its last character sorts after '.'),
    // captioned with Title, stop icon, one OK button.
    void ShowException(const Exception &exception);

private:
    void AddForm(TForm *form);

    std::unique_ptr<QApplication> qtApplication_;
    QString title_;
    QList<TForm *> forms_;
};

// The one application object, there before main starts. It is never destroyed: Qt's objects
// must not outlive Qt's own static data, which a destructor at exit would risk.
extern TApplication *Application;
