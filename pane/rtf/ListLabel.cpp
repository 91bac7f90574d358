#include "pane/rtf/ListLabel.h"

#include <algorithm>
#include <utility>

namespace pane::rtf {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; }

// Bullets of the symbol fonts that word processors name in list labels, as the characters
// that show them in any font: the fonts' own codes read as private-use characters, and
// Symbol's bullet read as Windows-1252 is a middle dot.
char16_t Shown(char16_t c)
{
    static constexpr std::pair<char16_t, char16_t> kSymbols[] = {
        {u'\u00B7', u'\u2022'}, {u'\uF0B7', u'\u2022'}, {u'\uF0A7', u'\u25AA'},
        {u'\uF076', u'\u2756'}, {u'\uF0D8', u'\u27A2'}, {u'\uF0FC', u'\u2713'},
    };
    for (const auto &[code, shown] : kSymbols) {
        if (c == code)
            return shown;
    }
    return c;
}

// A mark rather than a word or a number: a few ASCII signs, and the visible punctuation,
// arrows, technical, box, shape and dingbat blocks (not the separators and direction marks
// among the punctuation, nor the number forms and circled numbers between the blocks).
bool IsBulletMark(char16_t c)
{
    return c == u'-' || c == u'*' || c == u'>' || (c >= u'\u2010' && c <= u'\u2027')
        || (c >= u'\u2030' && c <= u'\u205E') || (c >= u'\u2190' && c <= u'\u23FF')
        || (c >= u'\u2500' && c <= u'\u2BFF');
}

// A label longer than this is no bullet: it goes into the text as it comes.
constexpr std::size_t kMaxLabel = 16;

} // namespace

char16_t BulletOfLabel(std::u16string_view label)
{
    while (!label.empty() && IsSpace(label.front()))
        label.remove_prefix(1);
    while (!label.empty() && IsSpace(label.back()))
        label.remove_suffix(1);
    if (label.size() != 1)
        return 0;
    const char16_t shown = Shown(label.front());
    return IsBulletMark(shown) ? shown : 0;
}

void ListLabels::StartLabel()
{
    label_.clear();
    spilled_ = false;
}

std::u16string ListLabels::Take(std::u16string_view text)
{
    if (!spilled_ && label_.size() + text.size() <= kMaxLabel) {
        label_ += text;
        return {};
    }
    std::u16string spill = std::exchange(label_, {});
    spill += text;
    spilled_ = true;
    return spill;
}

std::u16string ListLabels::FinishLabel()
{
    std::u16string label = std::exchange(label_, {});
    if (const char16_t bullet = BulletOfLabel(label)) {
        bullet_ = bullet;
        return {};
    }
    return label;
}

void ListLabels::StartOldStyle()
{
    oldStyleBullets_ = false;
    oldStyle_.clear();
}

void ListLabels::TakeOldStyle(std::u16string_view text)
{
    oldStyle_.append(text.substr(0, kMaxLabel - std::min(oldStyle_.size(), kMaxLabel)));
}

void ListLabels::FinishOldStyle()
{
    if (oldStyleBullets_ && bullet_ == 0)
        bullet_ = BulletOfLabel(oldStyle_);
    oldStyle_.clear();
}

} // namespace pane::rtf
