#include "HandlerCall.h"

#include "Application.h"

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
