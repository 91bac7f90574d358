#pragma once

#include "pane/store/DocumentBuilder.h"

#include <functional>
#include <string_view>

// A fragment of text in the pane's format, and a window's wait that just waits.
inline pane::store::Fragment FragmentOf(std::u16string_view text)
{
    pane::store::DocumentBuilder builder;
    builder.Append(text, pane::store::FormatTable::kPaneFormat);
    return builder.FinishFragment();
}

inline void Wait(const std::function<void()> &wait)
{
    wait();
}
