// A window of the platform's components laid out as the program's window is, to look at
// under a real X server. Not a test: run it, look, close it.
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/CurrencyEdit.h"
#include "platform/Form.h"
#include "platform/Label.h"

namespace {

class DemoForm : public TForm {
public:
    DemoForm()
    {
        setWindowTitle(QStringLiteral("Quorvane version 1.0 - démonstration des composants"));
        setGeometry(242, 112, 490, 318);
        auto *client = new QWidget(this);
        // The window takes ownership of its central widget. The components below are that widget's
        // children, so they are destroyed with it and their coordinates count from its corner.
        setCentralWidget(client);

        auto *notice = new TRxLabel(client);
        notice->setGeometry(216, 0, 249, 57);
        // The caption carries its own line breaks, and fromUtf8 decodes its accented letters.
        notice->SetCaption(QString::fromUtf8("Attention, les nombres premiers vont être calculés\r\n"
                                             "jusqu'à la valeur que vous avez entrez. Il y a une\r\n"
                                             "valeur au maximum qui sera supérieur à cette\r\n"
                                             "valeur à cause d'une optimisation."));

        auto *verdict = new TLabel(client);
        verdict->setGeometry(75, 64, 398, 13);
        verdict->SetCaption(QStringLiteral("97 est un nombre premier."));

        auto *search = new TButton(client);
        search->setGeometry(16, 8, 75, 25);
        search->setText(QStringLiteral("Chercher"));

        auto *limit = new TCurrencyEdit(client);
        limit->setGeometry(104, 8, 97, 18);
        limit->SetDecimalPlaces(0);
        limit->SetDisplayFormat(QStringLiteral(",0."));
        limit->SetFormatOnEditing(true);
        limit->SetMinValue(20);
        limit->SetMaxValue(4294967290.0L);
        // Lies within the bounds just set, and has enough digits to be grouped twice.
        limit->SetValue(1234567);

        auto *number = new TCurrencyEdit(client);
        number->setGeometry(80, 40, 97, 18);
        number->SetDisplayFormat(QStringLiteral(",0"));
        number->SetDecimalPlaces(2);

        // With the focus here, the window opens with one field being edited and the other merely
        // painted.
        SetActiveControl(limit);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Qt needs its application object before any widget is built, so this has to precede
    // CreateForm.
    Application->Initialize(argc, argv);
    Application->SetTitle(QStringLiteral("Quorvane"));
    DemoForm *form = nullptr;
    Application->CreateForm(form);
    Application->Run();
    return 0;
}
