#pragma once
// CONTRACT (platform layer): names and signatures that ui/ relies on. Implementation may add
// members but must keep these.

#include "Exception.h"

#include <QString>

#include <memory>

class QApplication;
class TForm;

// Flags of MessageBox: 0 means one OK button and no icon.
inline constexpr int MB_OK = 0;

class TApplication {
public:
    // Creates the Qt application object; before any window.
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

    // The message loop: returns when the main form has closed. An Exception leaving any
    // event handler is shown with ShowException and the loop goes on.
    void Run();

    // A modal box with one OK button (flags 0: no icon); returns when the user closes it.
    int MessageBox(const QString &text, const QString &caption, int flags);

    // The message (with a full stop appended when its last character sorts after '.'),
    // captioned with Title, stop icon, one OK button.
    void ShowException(const Exception &exception);

private:
    void AddForm(TForm *form);
};

extern TApplication *Application;
