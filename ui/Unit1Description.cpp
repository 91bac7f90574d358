// The form description of TForm1: every component with its place, size and settings, in
// the order of creation, and the wiring of its events to the handlers.
#include "ui/Unit1.h"

#include "base/Windows1252.h"
#include "primes/PrimeListRecognizer.h"
#include "primes/Verdict.h"
#include "platform/BottomAlignment.h"
#include "ui/WindowFont.h"

#include <QMenuBar>
#include <QPalette>

#include <cstdint>
#include <limits>

namespace {
constexpr int kClientWidth = 482;
constexpr int kClientHeight = 272;
constexpr int kListPaneHeight = 192;

// The longest verdict the number field can give, for the verdict's line.
QString LongestVerdict()
{
    return QString::fromStdU16String(
        base::FromWindows1252(VerdictSentence(std::numeric_limits<std::int32_t>::min(), false)));
}

// The face of buttons and dialogs, which the window uses as its background.
QPalette ButtonFacePalette(QPalette palette)
{
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    return palette;
}
} // namespace

void TForm1::CreateComponents()
{
    setWindowTitle(QString::fromUtf8(
        "Quorvane version 1.0 - par l'équipe Quorvane - https://quorvane.example"));
    move(242, 112);
    setPalette(ButtonFacePalette(palette()));

    // The client area: the controls keep their designed places, and the list pane is docked to
    // the bottom, keeping its height and spanning the width.
    auto *clientArea = new QWidget(this);
    clientArea->resize(kClientWidth, kClientHeight);
    setCentralWidget(clientArea);

    RxLabel1 = new TRxLabel(clientArea);
    RxLabel1->setGeometry(216, 0, 249, 57);
    RxLabel1->SetCaption(QString::fromUtf8(
        "Attention, les nombres premiers vont être calculés\r\n"
        "jusqu'à la valeur que vous avez entrez. Il y a une\r\n"
        "valeur au maximum qui sera supérieur à cette\r\n"
        "valeur à cause d'une optimisation."));

    Label1 = new TLabel(clientArea);
    Label1->setGeometry(384, 24, 17, 17);
    Label1->SetCaption(QStringLiteral("A\r\nB"));
    Label1->setVisible(false);

    Label2 = new TLabel(clientArea);
    Label2->setGeometry(75, 64, 398, 13);
    Label2->setAccessibleDescription(QString::fromUtf8("Verdict du nombre à tester"));

    Button1 = new TButton(clientArea);
    Button1->setGeometry(16, 8, 75, 25);
    Button1->setText(QStringLiteral("Chercher"));
    Button1->setAccessibleDescription(QString::fromUtf8("Liste les nombres premiers jusqu'à la limite."));

    CurrencyEdit1 = new TCurrencyEdit(clientArea);
    CurrencyEdit1->setGeometry(104, 8, 97, 18);
    CurrencyEdit1->setAccessibleName(QStringLiteral("Limite"));
    // The notice beside the field tells what it does.
    CurrencyEdit1->setAccessibleDescription(RxLabel1->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    CurrencyEdit1->SetDecimalPlaces(0);
    CurrencyEdit1->SetDisplayFormat(QStringLiteral(",0."));
    CurrencyEdit1->SetFormatOnEditing(true);
    CurrencyEdit1->SetMinValue(20);
    CurrencyEdit1->SetMaxValue(kTopLimit);
    CurrencyEdit1->SetValue(20);

    RichEdit1 = new TRichEdit(clientArea);
    RichEdit1->setAccessibleName(QStringLiteral("Liste des nombres premiers"));
    RichEdit1->setAccessibleDescription(QString::fromUtf8(
        "Les nombres premiers trouvés ou chargés, modifiables ; Ctrl+E les enregistre et Ctrl+L les charge "
        "dans le fichier « Nombre premier.txt »."));
    RichEdit1->SetContentNotice(QString::fromUtf8("La liste est affichée."));
    RichEdit1->setGeometry(0, 80, kClientWidth, kListPaneHeight);
    AlignToBottom(RichEdit1);
    // A list loaded from the file is described as the search's is, not held.
    static const PrimeListRecognizer primeLists;
    RichEdit1->Lines->DescribeWith(&primeLists);

    CurrencyEdit2 = new TCurrencyEdit(clientArea);
    CurrencyEdit2->setGeometry(80, 40, 97, 18);
    CurrencyEdit2->setAccessibleName(QString::fromUtf8("Nombre à tester"));
    CurrencyEdit2->setAccessibleDescription(
        QString::fromUtf8("Entrée dit si ce nombre est premier ; le verdict s'écrit sous le champ."));
    CurrencyEdit2->SetDisplayFormat(QStringLiteral(",0"));
    CurrencyEdit2->SetDecimalPlaces(2);
    CurrencyEdit2->SetMinValue(0);
    CurrencyEdit2->SetMaxValue(0);
    CurrencyEdit2->SetFormatOnEditing(false);
    Label2->SetAnswerOf(CurrencyEdit2);

    setFont(WindowFont({{RxLabel1, RxLabel1->Caption()}, {Label2, LongestVerdict()}}));

    setTabOrder(Button1, CurrencyEdit1);
    setTabOrder(CurrencyEdit1, RichEdit1);
    setTabOrder(RichEdit1, CurrencyEdit2);
    SetActiveControl(CurrencyEdit1);
}

void TForm1::CreateMenu()
{
    MainMenu1 = new TMainMenu(this);
    Fichier1 = new TMenuItem(this, QStringLiteral("&Fichier"));
    Charger1 = new TMenuItem(this, QStringLiteral("&Charger"), ShortCut('L'));
    Enregistrer1 = new TMenuItem(this, QStringLiteral("&Enregistrer"), ShortCut('E'));
    Quitter1 = new TMenuItem(this, QStringLiteral("&Quitter"), ShortCut('Q'));
    Fichier1->Add(Charger1);
    Fichier1->Add(Enregistrer1);
    Fichier1->Add(Quitter1);
    MainMenu1->Add(Fichier1);

    // The client area is sized below the menu bar, whatever height the menu bar's font gives it.
    resize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
}

void TForm1::ConnectEvents()
{
    Button1->OnClick = [this](TObject *Sender) { Button1Click(Sender); };
    CurrencyEdit1->OnExit = [this](TObject *Sender) { CurrencyEdit1Exit(Sender); };
    CurrencyEdit1->OnKeyPress = [this](TObject *Sender, QChar &Key) { CurrencyEdit1KeyPress(Sender, Key); };
    CurrencyEdit2->OnKeyPress = [this](TObject *Sender, QChar &Key) { CurrencyEdit2KeyPress(Sender, Key); };
    Charger1->OnClick = [this](TObject *Sender) { Charger1Click(Sender); };
    Enregistrer1->OnClick = [this](TObject *Sender) { Enregistrer1Click(Sender); };
    Quitter1->OnClick = [this](TObject *Sender) { Quitter1Click(Sender); };
}
