// Widget tests run inside the program's own application object (so an exception leaving an
// event handler is caught as in the program), in a known locale; a test that needs another
// sets it with QLocale::setDefault and puts this one back.
#include "platform/Application.h"

#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    Application->Initialize(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
