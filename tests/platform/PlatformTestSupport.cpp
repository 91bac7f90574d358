/*
 * Builds the window that the numeric field tests share, and the helpers that drive it. The
 * constructor gives both fields their settings; SetUp then shows the form with the focus on the
 * third control, so that neither field starts out being edited. Edit moves the focus before it
 * sets the text, because gaining the focus rewrites a field's text. The locale and beep helpers
 * change global state for as long as they live.
 */
#include "tests/platform/PlatformTestSupport.h"

#include "platform/Application.h"
#include "platform/Beep.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

bool Eventually(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 2000);
}

ScopedLocale::ScopedLocale(const QLocale &locale)
{
    // The member previous_ was default-constructed before this body ran, so it already holds the
    // old default locale.
    QLocale::setDefault(locale);
}

ScopedLocale::~ScopedLocale()
{
    QLocale::setDefault(previous_);
}

BeepCounter::BeepCounter()
{
    SetBeepHandler([this] { ++count; });
}

BeepCounter::~BeepCounter()
{
    // The handler captured this object's address, so it must not outlive the object.
    SetBeepHandler({});
}

NumericFieldTest::NumericFieldTest()
    : central(new QWidget(&form)), limit(new TCurrencyEdit(central)), number(new TCurrencyEdit(central)),
      elsewhere(new QPushButton(QStringLiteral("ailleurs"), central))
{
    Application->SetTitle(QStringLiteral("Quorvane"));
    form.setCentralWidget(central);
    limit->setGeometry(104, 8, 97, 18);
    number->setGeometry(80, 40, 97, 18);
    elsewhere->setGeometry(16, 70, 75, 25);
    elsewhere->setFocusPolicy(Qt::StrongFocus);

    limit->SetDecimalPlaces(0);
    limit->SetDisplayFormat(QStringLiteral(",0."));
    limit->SetFormatOnEditing(true);
    limit->SetMinValue(20);
    limit->SetMaxValue(4294967290.0L);
    limit->SetValue(20);

    number->SetDisplayFormat(QStringLiteral(",0"));
    number->SetDecimalPlaces(2);
    // Two bounds of 0 mean no bounds: the value tests read -7.25 and 99999999999 from this field.
    number->SetMinValue(0);
    number->SetMaxValue(0);
    number->SetFormatOnEditing(false);
}

void NumericFieldTest::SetUp()
{
    form.SetActiveControl(elsewhere);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

void NumericFieldTest::Edit(TCurrencyEdit &field, const QString &text)
{
    form.FocusControl(&field);
    field.setText(text);
}

QString Grouped(const char *digitsWithSpaces)
{
    return QString::fromLatin1(digitsWithSpaces).replace(QLatin1Char(' '), QLocale().groupSeparator());
}
