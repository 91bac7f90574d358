#pragma once

#include "pane/widget/RichEdit.h"
#include "platform/Button.h"
#include "platform/CurrencyEdit.h"
#include "platform/Events.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "primes/PrimeState.h"

// The one window of Quorvane: the limit field and its search, the number field and its
// verdict, the list pane and its file menu. It owns the arithmetic's four fields.
class TForm1 : public TForm, public PrimeState {
public:
    TForm1();

    // Components, in the order the form description creates them.
    TRxLabel *RxLabel1;
    TLabel *Label1;
    TLabel *Label2;
    TButton *Button1;
    TCurrencyEdit *CurrencyEdit1;
    TRichEdit *RichEdit1;
    TCurrencyEdit *CurrencyEdit2;
    TMainMenu *MainMenu1;
    TMenuItem *Fichier1;
    TMenuItem *Charger1;
    TMenuItem *Enregistrer1;
    TMenuItem *Quitter1;

    // Event handlers.
    void FormCreate(TObject *Sender);
    void CurrencyEdit1Exit(TObject *Sender);
    void CurrencyEdit1KeyPress(TObject *Sender, QChar &Key);
    void CurrencyEdit2KeyPress(TObject *Sender, QChar &Key);
    void Button1Click(TObject *Sender);
    void Charger1Click(TObject *Sender);
    void Enregistrer1Click(TObject *Sender);
    void Quitter1Click(TObject *Sender);

private:
    void CreateComponents();
    void CreateMenu();
    void ConnectEvents();
};

extern TForm1 *Form1;
