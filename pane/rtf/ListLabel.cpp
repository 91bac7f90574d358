#include "pane/rtf/ListLabel.h"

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

} // namespace pane::rtf
