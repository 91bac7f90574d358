/*
 * MessageBeep plays the platform's beep unless SetBeepHandler has stored a function, which then
 * runs in its place.
 */
#include "platform/Beep.h"

#include <QApplication>

#include <utility>

namespace {
std::function<void()> &BeepHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void MessageBeep()
{
    if (BeepHandler())
        BeepHandler()();
    else
        QApplication::beep();
}

void SetBeepHandler(std::function<void()> handler)
{
    BeepHandler() = std::move(handler);
}
