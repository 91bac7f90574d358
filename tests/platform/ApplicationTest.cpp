// The application object: its boxes, the exceptions that leave event handlers, the message
// loop and the beep.
#include "tests/platform/PlatformTestSupport.h"

#include "platform/Application.h"
#include "platform/Beep.h"
#include "platform/Button.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <new>
#include <stdexcept>
#include <system_error>
#include <string>

namespace {

// Checks the shared Application object by making it open boxes and comparing what a BoxProbe saw
// with the expected caption, icon and text. The probe is created before the action that opens the
// box, and ExpectBox reads it afterwards. Failures are raised directly, from a button's handler,
// from a posted event and inside the message loop. Since the title outlives a test and one test
// changes it, it is set again before each.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application->SetTitle(QStringLiteral("Quorvane")); }
};

TEST_F(ApplicationTest, MessageBoxHasOneOkButtonAndNoIcon)
{
    // Has to exist before the call: MessageBox gives its answer only once the box is gone, so no
    // later line could close it.
    BoxProbe closer;
    const int answer = Application->MessageBox(QStringLiteral("La valeur maximale admissible est 2147483646."),
                                               QString::fromUtf8("Dépassement mémoire"), MB_OK);
    ExpectBox(closer.seen, QString::fromUtf8("Dépassement mémoire"), QMessageBox::NoIcon,
              QStringLiteral("La valeur maximale admissible est 2147483646."));
    EXPECT_EQ(answer, IDOK);
}

TEST_F(ApplicationTest, TitleIsTheCaptionOfTheErrorBox)
{
    // This stays set after the test; the fixture's SetUp puts the usual title back for the next
    // one.
    Application->SetTitle(QStringLiteral("Autre titre"));
    EXPECT_EQ(Application->Title(), QStringLiteral("Autre titre"));
    BoxProbe closer;
    Application->ShowException(Exception(QStringLiteral("Erreur")));
    // The thrown text has no full stop; ShowException adds it, as the table below spells out.
    ExpectBox(closer.seen, QStringLiteral("Autre titre"), QMessageBox::Critical, QStringLiteral("Erreur."));
}

struct FullStopCase {
    const char *name;
    const char *message;
    const char *shown;
};

// The last character decides, by its code against that of '.' (0x2E). 't' (0x74) and '2' (0x32)
// are higher, so a full stop follows; '\'' (0x27), '!' (0x21), '-' (0x2D) and '.' itself are not,
// so the text stays as it is. An empty message has no last character and stays empty.
const FullStopCase kFullStopCases[] = {
    {"AfterALetter", "Erreur au chargement du flux", "Erreur au chargement du flux."},
    {"AfterADigit", "Code 12", "Code 12."},
    {"AfterAFileName", "Impossible d'ouvrir le fichier Nombre premier.txt", "Impossible d'ouvrir le fichier Nombre premier.txt."},
    {"NotAfterAQuote", "Valeur 'a'", "Valeur 'a'"},
    {"NotAfterAFullStop", "Fin.", "Fin."},
    {"NotAfterAnExclamationMark", "Attention !", "Attention !"},
    {"NotAfterACharacterBelowTheFullStop", "Fin -", "Fin -"},
    {"NotToAnEmptyMessage", "", ""},
};

class FullStopTest : public ApplicationTest, public ::testing::WithParamInterface<FullStopCase> {};

TEST_P(FullStopTest, ShowExceptionEndsTheMessageWithAFullStopAfterHigherCharacters)
{
    BoxProbe closer;
    Application->ShowException(Exception(QString::fromUtf8(GetParam().message)));
    ExpectBox(closer.seen, QStringLiteral("Quorvane"), QMessageBox::Critical, QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Messages, FullStopTest, ::testing::ValuesIn(kFullStopCases), CaseName());

TEST_F(ApplicationTest, ExceptionLeavingAClickHandlerIsShownAndTheProgramGoesOn)
{
    TForm form;
    auto *button = new TButton(&form);
    form.setCentralWidget(button);
    int clicks = 0;
    button->OnClick = [&](TObject *) {
        // Counted before the throw, so the count tells that the handler ran even though it never
        // returns normally.
        ++clicks;
        throw Exception(QStringLiteral("Impossible de créer le fichier Nombre premier.txt"));
    };
    form.show();

    // The second round is what shows that the program goes on: the same button must run its
    // handler and show a box again. Each round has its own probe, so a box seen in the first
    // cannot pass for one in the second.
    for (int round = 1; round <= 2; ++round) {
        BoxProbe closer;
        QTest::mouseClick(button, Qt::LeftButton);
        ExpectBox(closer.seen, QStringLiteral("Quorvane"), QMessageBox::Critical,
                  QString::fromUtf8("Impossible de créer le fichier Nombre premier.txt."));
        EXPECT_EQ(clicks, round);
        // The exception leaves in the middle of the button's release, which must still be
        // completed: a button left down would look pressed.
        EXPECT_FALSE(button->isDown());
    }
}

// An event handler of a plain object, reached by Qt's event delivery.
class ThrowingObject : public QObject {
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw Exception(QStringLiteral("Erreur au chargement du flux"));
        return QObject::event(event);
    }
};

TEST_F(ApplicationTest, ExceptionLeavingAnyEventHandlerIsShownWhereTheEventWasDispatched)
{
    ThrowingObject object;
    BoxProbe closer;
    // The queue takes ownership of the event, so it is made with new and not deleted here.
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    // Delivers the event at once, without a running loop. An exception that got past the delivery
    // would come out of this call and fail the test.
    QCoreApplication::sendPostedEvents(&object);
    ExpectBox(closer.seen, QStringLiteral("Quorvane"), QMessageBox::Critical,
              QStringLiteral("Erreur au chargement du flux."));
}

// Exceptions of the language's library, or of no class at all, leaving a component's handler
// or any event handler: shown in French like ours, and the program goes on.
struct ForeignExceptionCase {
    const char *name;
    // A plain function pointer, so the lambdas in the table can capture nothing.
    void (*raise)();
    const char *shown;
};

// Three kinds of failure share the memory message: bad_alloc, the length_error that reserve throws
// for one character more than max_size(), and the system_error for a lack of resources. Another
// standard exception has its what() put after "Erreur inattendue : ", while a thrown int has no
// text to add.
const ForeignExceptionCase kForeignExceptionCases[] = {
    {"OutOfMemory", [] { throw std::bad_alloc(); }, "Mémoire insuffisante."},
    {"SizeBeyondMemory", [] { std::string().reserve(std::string().max_size() + 1); }, "Mémoire insuffisante."},
    // What std::thread throws when the system has no room for one more thread's stack.
    {"NoRoomForAThread", [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
     "Mémoire insuffisante."},
    {"StandardException", [] { throw std::out_of_range("map::at"); }, "Erreur inattendue : map::at."},
    {"NoClass", [] { throw 42; }, "Erreur inattendue."},
};

class ForeignExceptionTest : public ApplicationTest, public ::testing::WithParamInterface<ForeignExceptionCase> {};

TEST_P(ForeignExceptionTest, IsShownFromAComponentHandler)
{
    TForm form;
    auto *button = new TButton(&form);
    form.setCentralWidget(button);
    button->OnClick = [](TObject *) { GetParam().raise(); };
    form.show();
    BoxProbe closer;
    QTest::mouseClick(button, Qt::LeftButton);
    ExpectBox(closer.seen, QStringLiteral("Quorvane"), QMessageBox::Critical, QString::fromUtf8(GetParam().shown));
}

TEST_P(ForeignExceptionTest, IsShownFromAnyEventHandler)
{
    // A local class can still reach GetParam(), because it is a static member of the enclosing
    // test's class.
    class Raising : public QObject {
    public:
        bool event(QEvent *event) override
        {
            if (event->type() == QEvent::User)
                GetParam().raise();
            return QObject::event(event);
        }
    } object;
    BoxProbe closer;
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&object);
    ExpectBox(closer.seen, QStringLiteral("Quorvane"), QMessageBox::Critical, QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Exceptions, ForeignExceptionTest, ::testing::ValuesIn(kForeignExceptionCases), CaseName());

// The window a program makes with CreateForm: one of its handlers throws once the loop runs.
class LoopForm : public TForm {
public:
    LoopForm()
    {
        // A zero delay still waits for event processing, so the exception comes after the
        // constructor has returned. With the form as context, the call is dropped if the form is
        // destroyed first.
        QTimer::singleShot(0, this, [] { throw Exception(QStringLiteral("Pendant la boucle")); });
    }
};

TEST_F(ApplicationTest, RunShowsExceptionsAndReturnsWhenTheMainFormClosesThenDestroysIt)
{
    LoopForm *form = nullptr;
    Application->CreateForm(form);
    // Becomes null when the form is destroyed, which the raw pointer cannot tell once Run has
    // returned.
    QPointer<LoopForm> watch(form);
    EXPECT_EQ(Application->MainForm(), form);
    EXPECT_TRUE(form->isVisible()) << "the main form shows at once";

    BoxProbe closer;
    QTimer closeOnceTheBoxIsGone;
    QObject::connect(&closeOnceTheBoxIsGone, &QTimer::timeout, [&] {
        // Closes only after the box has been seen and is no longer the active modal widget. The
        // check of the guarded pointer comes last and keeps a late tick from touching a destroyed
        // form.
        if (closer.seen && !QApplication::activeModalWidget() && watch)
            watch->Close();
    });
    // An interval of 0 fires on each pass of the event loop, so the condition is tried again until
    // it holds; without the close, Run would not return.
    closeOnceTheBoxIsGone.start(0);
    Application->Run();

    ExpectBox(closer.seen, QStringLiteral("Quorvane"), QMessageBox::Critical, QStringLiteral("Pendant la boucle."));
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(Beep, GoesToTheHandlerWhenOneIsSet)
{
    int beeps = 0;
    SetBeepHandler([&] { ++beeps; });
    MessageBeep();
    // An empty handler brings back the platform's beep. It also drops the lambda that refers to
    // the local counter, which must not be called after this test.
    SetBeepHandler({});
    MessageBeep();   // the platform's own beep now
    EXPECT_EQ(beeps, 1);
}

} // namespace
