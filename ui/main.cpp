/*
 * Starts the application object before anything that relies on it, then shows any exception that
 * escapes; the exit status is 0 even then.
 */
#include "platform/Application.h"
#include "platform/Exception.h"
#include "ui/ApplicationIdentity.h"
#include "ui/Unit1.h"

int main(int argc, char **argv)
{
    try {
        Application->Initialize(argc, argv);
        Application->SetTitle(QStringLiteral("Quorvane"));
        InstallApplicationIdentity();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (...) {
        Application->ShowException(CaughtException());
    }
    return 0;
}
