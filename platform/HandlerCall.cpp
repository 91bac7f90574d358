#include "HandlerCall.h"

#include "Application.h"

bool CallHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const Exception &exception) {
        Application->ShowException(exception);
        return false;
    }
}
