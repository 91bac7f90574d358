/*
 * Turns what the user does in the window into calls on the prime arithmetic and shows what comes
 * back. The limit goes from its field into Limit, then SearchPrimes runs, then Results fills the
 * pane. The number field is judged on Enter alone, ending in a sentence in Label2 or a message
 * box.
 */
#include "ui/Unit1.h"

#include "base/Windows1252.h"
#include "platform/Application.h"
#include "platform/LongWork.h"
#include "primes/FieldNumber.h"
#include "ui/BusyCursor.h"

TForm1 *Form1 = nullptr;

namespace {
const QString kResultsFileName = QStringLiteral("Nombre premier.txt");
}

TForm1::TForm1()
{
    CreateComponents();
    CreateMenu();
    ConnectEvents();
    FormCreate(this);
}

void TForm1::FormCreate(TObject *)
{
    Limit = 20;
}

void TForm1::CurrencyEdit1Exit(TObject *)
{
    Limit = NumberFromField(CurrencyEdit1->Value());
}

void TForm1::CurrencyEdit1KeyPress(TObject *Sender, QChar &Key)
{
    // Label1's hidden caption is "A\r\nB", so index 1 is '\r', the Enter key; both key handlers
    // depend on that caption.
    if (Key == Label1->Caption()[1]) {
        // Enter does not leave the field, so Limit has to be stored here before the search.
        CurrencyEdit1Exit(Sender);
        Button1Click(Sender);
    }
}

void TForm1::CurrencyEdit2KeyPress(TObject *, QChar &Key)
{
    if (Key != Label1->Caption()[1])
        return;
    Verdict verdict;
    {
        const BusyCursor busy;
        verdict = JudgeFieldValue(CurrencyEdit2->Value());
    }
    if (verdict.refusal != VerdictRefusal::None) {
        Application->MessageBox(QString::fromUtf8(RefusalMessage(verdict.refusal)),
                                QString::fromUtf8(kRefusalCaption), MB_OK);
        return;
    }
    Label2->SetCaption(QString::fromStdU16String(base::FromWindows1252(verdict.sentence)));
}

void TForm1::Button1Click(TObject *)
{
    RunLongWork(this, [this](WorkProgress &) { SearchPrimes(); });
    RichEdit1->SetText(Results);
    FocusControl(CurrencyEdit1);
}

void TForm1::Charger1Click(TObject *)
{
    RichEdit1->Lines->LoadFromFile(kResultsFileName);
}

void TForm1::Enregistrer1Click(TObject *)
{
    RichEdit1->Lines->SaveToFile(kResultsFileName);
}

void TForm1::Quitter1Click(TObject *)
{
    Close();
}
