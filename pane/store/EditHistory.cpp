/*
 * Applies each edit to the document and records its inverse in steps_, where the first done_ steps
 * are in the text and the rest are undone. A step's positions hold only for the text as it was at
 * that step, so steps are undone strictly backwards and redone forwards. The document must not be
 * changed behind the history's back, or those positions no longer fit. Removed text stays in the
 * step while it is done, and inserted text is taken back out of the document when it is undone.
 */
#include "pane/store/EditHistory.h"

#include "base/Invariant.h"

namespace pane::store {

void EditHistory::Record(Step step)
{
    // Undone steps fit the text before this edit, so they are dropped: with five steps of which
    // two are undone, done_ is 3 and the last two go.
    steps_.erase(steps_.begin() + std::ptrdiff_t(done_), steps_.end());
    steps_.push_back(std::move(step));
    done_ = steps_.size();
    QUORVANE_CHECKED(*this);
}

void EditHistory::Replace(Position from, Position to, std::u16string_view text, FormatId format, bool typing,
                          Selection before, Selection after)
{
    Fragment removed = document_.Remove(from, to);
    document_.Insert(from, text, format);
    // A step at 5 that inserted 3 characters is joined by typing at 8 and then counts 4. Its
    // `before` selection stays that of the first keystroke, so one undo returns there.
    const bool joins = typing && typing_ && done_ == steps_.size() && done_ > 0
        && steps_.back().at + steps_.back().insertedLength == from;
    if (joins) {
        // What this keystroke overwrote came right after what the step removed before.
        steps_.back().removed.Append(removed);
        steps_.back().insertedLength += Position(text.size());
        steps_.back().after = after;
        QUORVANE_CHECKED(*this);
    } else {
        Record(Step{from, std::move(removed), {}, Position(text.size()), before, after, {}});
    }
    typing_ = typing;
}

void EditHistory::Replace(Position from, Position to, const Fragment &fragment, Selection before, Selection after)
{
    Fragment removed = document_.Remove(from, to);
    document_.Insert(from, fragment);
    Record(Step{from, std::move(removed), {}, fragment.Length(), before, after, {}});
    typing_ = false;
}

void EditHistory::SetParagraph(Position at, const ParagraphRef &format, Selection selection)
{
    const Position start = document_.ParagraphStart(at);
    const Position end = document_.ParagraphEnd(at);
    Fragment again = document_.Copy(start, end);
    std::optional<std::pair<ParagraphRef, ParagraphRef>> last;
    // A break follows the paragraph, so the format goes into the break's own character format. A
    // paragraph from 10 with its break at 14 has [10, 15) replaced by the same five characters,
    // and later positions do not shift.
    if (end < document_.Length()) {
        CharFormat mark = document_.Formats().Get(document_.FormatAt(end));
        mark.paragraph = format;
        const FormatId breakFormat = document_.Formats().Intern(mark);
        again.Append(document_.FragmentOf(u"\n", breakFormat, breakFormat));
    } else {
        // The old format has to be saved before the document is given the new one, since Undo
        // restores it from here.
        last.emplace(document_.LastParagraph(), format);
        document_.ChangeLastParagraph(format);
    }
    Replace(start, last ? end : end + 1, again, selection, selection);
    // Replace has just recorded the step without this pair, so it is added to the newest one.
    steps_.back().lastParagraph = std::move(last);
}

Selection EditHistory::Undo()
{
    if (!CanUndo())
        return {};
    Step &step = steps_[--done_];
    if (step.lastParagraph)
        document_.ChangeLastParagraph(step.lastParagraph->first);
    // The text to redo is captured here, as it leaves the document. For a step at 5 that put 2
    // characters in place of 3, this removes [5, 7) and the next line inserts the 3.
    step.inserted = document_.Remove(step.at, step.at + step.insertedLength);
    document_.Insert(step.at, step.removed);
    typing_ = false;
    QUORVANE_CHECKED(*this);
    return step.before;
}

Selection EditHistory::Redo()
{
    if (!CanRedo())
        return {};
    Step &step = steps_[done_++];
    if (step.lastParagraph)
        document_.ChangeLastParagraph(step.lastParagraph->second);
    step.removed = document_.Remove(step.at, step.at + step.removed.Length());
    document_.Insert(step.at, step.inserted);
    // A done step holds no inserted text, as CheckInvariants demands; the next Undo captures it
    // again.
    step.inserted = {};
    typing_ = false;
    QUORVANE_CHECKED(*this);
    return step.after;
}

void EditHistory::Clear()
{
    steps_.clear();
    done_ = 0;
    typing_ = false;
}

void EditHistory::CheckInvariants() const
{
    QUORVANE_PROMISE(done_ <= steps_.size(), "no more steps done than recorded");
    // Back from the text as it is through the steps done: each left its inserted text in place.
    Position length = document_.Length();
    // Each turn works out the length before the step: a text of 10 after a step that inserted 4
    // and removed 1 was 7 long.
    for (std::size_t step = done_; step-- > 0;) {
        const Step &done = steps_[step];
        QUORVANE_PROMISE(done.at >= 0 && done.at + done.insertedLength <= length, "a step done lies within the text it left");
        QUORVANE_PROMISE(done.inserted.Empty(), "a step done keeps no text to redo");
        length += done.removed.Length() - done.insertedLength;
        QUORVANE_PROMISE(length >= 0, "the text before a step done was there");
    }
    // On from the text as it is through the steps undone: each can be done again.
    length = document_.Length();
    for (std::size_t step = done_; step < steps_.size(); ++step) {
        const Step &undone = steps_[step];
        QUORVANE_PROMISE(undone.inserted.Length() == undone.insertedLength, "a step undone keeps what it inserted");
        QUORVANE_PROMISE(undone.at >= 0 && undone.at + undone.removed.Length() <= length, "a step undone lies within the text");
        length += undone.insertedLength - undone.removed.Length();
    }
}

} // namespace pane::store
