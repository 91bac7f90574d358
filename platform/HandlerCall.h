#pragma once

#include <functional>

// Runs one of the program's event handlers the way a window procedure does: an exception
// that leaves it, ours or the language library's (running out of memory above all), is shown
// by the application object, and the program goes on. Components call their handlers through
// this, so the exception never unwinds through Qt's own frames (Qt's widget libraries are
// built without exception support and would skip their cleanups).
// Returns false when the handler was cut short by an exception, so that the caller can drop
// the rest of the event as a window procedure would.
bool CallHandler(const std::function<void()> &handler);
