#pragma once

#include "pane/store/Document.h"
#include "pane/store/Selection.h"

#include <optional>
#include <string_view>
#include <utility>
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

    // Gives the paragraph holding `at` another format, as one step: its text goes back in as it
    // was, with a break that carries the format (or, for the last paragraph, none), so that its
    // lines are laid out again.
    void SetParagraph(Position at, const ParagraphRef &format, Selection selection);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // Each gives the selection to show afterwards.
    Selection Undo();
    Selection Redo();

    // The next typing starts a step of its own (the caret was moved in between).
    void EndTyping() { typing_ = false; }
    // A new content: nothing before it can be undone.
    void Clear();

    // Ends the program if the history no longer fits the document: each step done must lie
    // within the text it left, undone from the text as it is, and each step undone must be
    // redoable on the text before it.
    void CheckInvariants() const;

private:
    struct Step {
        Position at = 0;
        Fragment removed;
        Fragment inserted;   // kept while the step is undone, for redoing it
        Position insertedLength = 0;
        Selection before;
        Selection after;
        // The last paragraph's format before and after the step, when the step changed it.
        std::optional<std::pair<ParagraphRef, ParagraphRef>> lastParagraph;
    };
    void Record(Step step);

    Document &document_;
    std::vector<Step> steps_;
    std::size_t done_ = 0;
    bool typing_ = false;
};

} // namespace pane::store
