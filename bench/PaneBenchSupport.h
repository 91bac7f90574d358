#pragma once

#include "base/ListText.h"
#include "pane/widget/RichEdit.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <string>

// The pane as the window shows it: its size, on screen, its lines counted as they are once
// the window has been idle a moment.
class ShownPane {
public:
    ShownPane()
    {
        pane.resize(482, 192);
        pane.show();
        QApplication::processEvents();
    }
    void Settle()
    {
        while (!pane.LinesCounted())
            QApplication::processEvents();
    }
    // Puts the list in and waits until its lines are counted.
    void SetTextAndSettle(const base::ListText &list)
    {
        pane.SetText(list);
        Settle();
    }
    TRichEdit pane;
};

// The list of the window's search up to `limit`, as the search leaves it in Results (described),
// made once for the whole run.
const base::ListText &ListTo(std::uint32_t limit);

// Bytes the process holds from the allocator (freed memory kept for reuse does not count where
// the system can tell).
std::int64_t AllocatedBytes();
