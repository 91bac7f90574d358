#pragma once

#include "pane/store/CharFormat.h"
#include "pane/store/ParagraphFormat.h"

#include <cstddef>
#include <deque>

namespace pane::rtf {

// Where the text of a group goes. DefaultCharacters: the document's default character format
// (\defchp); LegacyList: an old-style list's paragraph (\pn), LegacyListLabel its label.
enum class Destination : unsigned char {
    Text, FontTable, ColorTable, DefaultCharacters, ListLabel, LegacyList, LegacyListLabel, Skipped
};

// What a group of an RTF file sets, and its groups inherit.
struct GroupState {
    Destination destination = Destination::Text;
    int font = -1;            // -1: the document's default font
    int halfPoints = 0;       // 0: not given
    int color = 0;            // index in the colour table; 0 is "auto"
    int unicodeSkip = 1;      // fallback characters after \uN
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    bool strike = false;
    store::CharFormat::Script script = store::CharFormat::Script::Normal;
    int raise = 0;            // half-points
    int highlight = 0;        // index in the colour table; 0 is none
    store::ParagraphFormat paragraph;
    bool inTable = false;     // the paragraph is a table's cell
    bool inNote = false;      // a footnote's text
    bool operator==(const GroupState &) const = default;
};

// The states of the open groups. Most groups change nothing of their parent's state, or set it
// to what it was (`{\b0 ` in text that is not bold, as Outlook nests thousands): such groups
// share their parent's entry, so that nesting costs memory only where the state changes. What
// the entries hold is bounded by the size of the file they come from (a file of groups each
// changing the state is a file made to exhaust memory): past it, no more groups open.
class GroupStack {
public:
    explicit GroupStack(std::size_t fileSize);

    bool Empty() const { return entries_.empty(); }
    const GroupState &Top() const { return entries_.back().state; }
    // The state of the group around the innermost one; nothing for the document's own group.
    const GroupState *Outer() const;

    // The innermost group's state, to be changed: it gets an entry of its own.
    GroupState &Change();
    // False, with nothing opened, when the entries hold as much as the file may cost.
    bool Open();
    void Close();

    template <class ChangeOne> void ChangeEvery(const ChangeOne &change)
    {
        for (Entry &entry : entries_)
            change(entry.state);
    }

private:
    struct Entry {
        GroupState state;
        std::size_t groups;   // how many nested groups have this state
        std::size_t cost;     // the bytes it holds, as last counted
    };
    static std::size_t CostOf(const GroupState &state);
    void Push(const GroupState &state);
    void Pop();

    std::deque<Entry> entries_;   // grows without moving what it holds
    std::size_t held_ = 0;        // the bytes the entries hold
    std::size_t budget_;
};

} // namespace pane::rtf
