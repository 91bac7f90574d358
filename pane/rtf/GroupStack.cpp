#include "pane/rtf/GroupStack.h"

namespace pane::rtf {
namespace {

// The entries may hold this many times the file's size, and a fixed allowance more.
constexpr std::size_t kBytesPerFileByte = 2;
constexpr std::size_t kAllowance = std::size_t{1} << 20;
// What the allocator takes for a block beyond its size.
constexpr std::size_t kBlockOverhead = 16;

} // namespace

GroupStack::GroupStack(std::size_t fileSize) : budget_(fileSize * kBytesPerFileByte + kAllowance) {}

const GroupState *GroupStack::Outer() const
{
    if (entries_.back().groups > 1)
        return &entries_.back().state;
    return entries_.size() > 1 ? &entries_[entries_.size() - 2].state : nullptr;
}

GroupState &GroupStack::Change()
{
    Entry &top = entries_.back();
    if (top.groups > 1) {
        --top.groups;
        Push(top.state);
    }
    return entries_.back().state;
}

bool GroupStack::Open()
{
    if (entries_.empty()) {
        Push(GroupState{});
        return true;
    }
    // The innermost entry may have grown since it was counted (tab stops added).
    Entry &top = entries_.back();
    held_ += CostOf(top.state) - top.cost;
    top.cost = CostOf(top.state);
    // An entry equal to its parent's (its changes undone, or changing nothing) joins it.
    if (top.groups == 1 && entries_.size() > 1 && entries_[entries_.size() - 2].state == top.state) {
        Pop();
        ++entries_.back().groups;
    } else if (held_ >= budget_) {
        return false;
    }
    ++entries_.back().groups;
    return true;
}

void GroupStack::Close()
{
    if (--entries_.back().groups == 0)
        Pop();
}

std::size_t GroupStack::CostOf(const GroupState &state)
{
    const std::size_t tabs = state.paragraph.tabs.capacity();
    return sizeof(Entry) + (tabs > 0 ? tabs * sizeof(store::TabStop) + kBlockOverhead : 0);
}

void GroupStack::Push(const GroupState &state)
{
    entries_.push_back(Entry{state, 1, CostOf(state)});
    held_ += entries_.back().cost;
}

void GroupStack::Pop()
{
    held_ -= entries_.back().cost;
    entries_.pop_back();
}

} // namespace pane::rtf
