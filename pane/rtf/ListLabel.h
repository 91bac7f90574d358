#pragma once

#include <string>
#include <string_view>

namespace pane::rtf {

// The bullet that a list paragraph's label text shows ("•" then a tab), or 0 when the label is
// anything else (a number, a letter, several characters): such a label stays the paragraph's
// text, as it reads.
char16_t BulletOfLabel(std::u16string_view label);

// The labels of the paragraph being read: the one written for readers that know no lists
// (\listtext, \pntext), and an old-style list's own (\pn, its \pntxtb). A label that shows a
// bullet gives the paragraph its bullet; any other is text of the paragraph, handed back to go
// into it.
class ListLabels {
public:
    void StartLabel();
    // Text of the label: what goes into the paragraph's text instead (the label so far, then
    // `text`), once the label is too long for a bullet; else nothing.
    std::u16string Take(std::u16string_view text);
    // The label's end: its text, when it is no bullet.
    std::u16string FinishLabel();

    void StartOldStyle();
    void OldStyleOfBullets() { oldStyleBullets_ = true; }
    void TakeOldStyle(std::u16string_view text);
    // The old-style list's end: its bullet is the paragraph's, where no label gave one.
    void FinishOldStyle();

    char16_t Bullet() const { return bullet_; }
    void EndParagraph() { bullet_ = 0; }

private:
    std::u16string label_;         // of the label being read
    bool spilled_ = false;         // it was too long for a bullet and went into the text
    bool oldStyleBullets_ = false; // the old-style list being read is one of bullets
    std::u16string oldStyle_;      // its label, as long as a bullet's may be
    char16_t bullet_ = 0;          // of the paragraph being read
};

} // namespace pane::rtf
