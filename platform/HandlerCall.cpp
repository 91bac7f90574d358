/*
 * Catches what a handler throws and shows it while still inside the catch block that
 * CaughtException needs.
 */
#include "platform/HandlerCall.h"

#include "platform/Application.h"

bool CallHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        Application->ShowException(CaughtException());
        return false;
    }
}
