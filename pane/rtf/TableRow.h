#pragma once

#include "pane/store/ParagraphFormat.h"

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace pane::rtf {

// The table row being read, as the pane holds a row: one paragraph, its cells apart by tabs at
// their left edges, a cell's paragraphs lines of it. What a cell's end or a paragraph's end in a
// cell leaves to put in waits until text goes on, so that the row's last cell adds nothing.
class TableRow {
public:
    // More cells than a page could show are noise.
    static constexpr std::size_t kMaxCells = 64;

    // \trowd: the row's cells are given again.
    void Restart() { edges_.clear(); }
    // \cellxN: the right edge of the next cell.
    void AddCellEdge(store::Twips edge)
    {
        if (edges_.size() < kMaxCells)
            edges_.push_back(edge);
    }
    // The right edges of the cells but the last: where the tabs between cells stop.
    std::span<const store::Twips> InnerEdges() const
    {
        return std::span(edges_).first(edges_.empty() ? 0 : edges_.size() - 1);
    }

    void EndParagraphInCell() { lineBreakPending_ = true; }
    void EndCell()
    {
        lineBreakPending_ = false;
        tabPending_ = true;
    }
    void EndRow() { lineBreakPending_ = tabPending_ = false; }
    // What waits to go in before the text that goes on: a line break, then a tab.
    bool TakeLineBreak() { return std::exchange(lineBreakPending_, false); }
    bool TakeTab() { return std::exchange(tabPending_, false); }

private:
    std::vector<store::Twips> edges_;
    bool lineBreakPending_ = false;
    bool tabPending_ = false;
};

} // namespace pane::rtf
