#pragma once

#include <string_view>

namespace pane::rtf {

// The bullet that a list paragraph's label text shows ("•" then a tab), or 0 when the label is
// anything else (a number, a letter, several characters): such a label stays the paragraph's
// text, as it reads.
char16_t BulletOfLabel(std::u16string_view label);

} // namespace pane::rtf
