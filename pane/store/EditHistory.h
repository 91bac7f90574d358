#pragma once

#include "pane/store/Document.h"
#include "pane/store/Selection.h"

#include <string_view>
#include <vector>

namespace pane::store {

// The user's edits of a document, to undo and redo. Each step replaced some text at one place
// by other text; what it removed is kept as a fragment, which shares the document's chunks,
// so undoing the deletion of a whole list costs no copy of it. Characters typed one after
// another make one step, as in any editor, those typed over others (overwrite mode) too.
class EditHistory {
public:
    explicit EditHistory(Document &document) : document_(document) {}

    // Replaces [from, to) by `text`, or by a fragment, and records the step. `typing` joins
    // the step to the one before when it goes on where that one ended.
    void Replace(Position from, Position to, std::u16string_view text, FormatId format, bool typing,
                 Selection before, Selection after);
    void Replace(Position from, Position to, const Fragment &fragment, Selection before, Selection after);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // Each gives the selection to show afterwards.
    Selection Undo();
    Selection Redo();

    // The next typing starts a step of its own (the caret was moved in between).
    void EndTyping() { typing_ = false; }
    // A new content: nothing before it can be undone.
    void Clear();

private:
    struct Step {
        Position at = 0;
        Fragment removed;
        Fragment inserted;   // kept while the step is undone, for redoing it
        Position insertedLength = 0;
        Selection before;
        Selection after;
    };
    void Record(Step step);

    Document &document_;
    std::vector<Step> steps_;
    std::size_t done_ = 0;
    bool typing_ = false;
};

} // namespace pane::store
