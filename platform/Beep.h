#pragma once
// CONTRACT (platform layer).

#include <functional>

// The system's default beep, the one sound of the program.
void MessageBeep();

// Tests count beeps through this; an empty function puts the platform's beep back.
void SetBeepHandler(std::function<void()> handler);
