#pragma once

#include "pane/layout/LineBreaker.h"

#include <QTextLayout>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pane::layout {

// One line laid out for drawing and for finding places on it: Qt's layout of the line's own
// text, or of the shaped paragraph it belongs to.
struct LaidLine {
    LineSpan span;
    qreal height = 0;
    qreal ascent = 0;
    std::shared_ptr<const QTextLayout> layout;   // the line's text, or its shaped paragraph's
    Position layoutStart = 0;                    // where the layout's text starts in the document
    int lineInLayout = 0;
    std::u16string key;                          // its text and formats, for reusing the layout
    // On a bulleted paragraph's first line, its bullet, placed from the margin; its base line is
    // the line's.
    std::shared_ptr<const QTextLayout> bullet;
    QTextLine TextLine() const { return layout->lineAt(lineInLayout); }
};

// Lays lines out for the view, keeping the layouts of the lines shown last: typing changes one
// line, and scrolling by a line shows all but one again.
class LineLayouts {
public:
    LineLayouts(const store::Document &document, Fonts &fonts, LineBreaker &breaker);

    LaidLine Make(const LineSpan &span);
    // The lines shown until now: their layouts stand for the same lines from now on, and
    // those of any other line are dropped.
    void Recycle(std::vector<LaidLine> &shown);
    // The fonts or the width changed: no layout made so far stands.
    void Forget() { kept_.clear(); }

    // Where a line's drawn text ends: before the break that ends it.
    Position DrawnEnd(const LineSpan &span) const;

private:
    LaidLine MakeText(const LineSpan &span);
    std::shared_ptr<const QTextLayout> MakeBullet(Position paragraphStart, const ParagraphGeometry &geometry);

    const store::Document &document_;
    Fonts &fonts_;
    LineBreaker &breaker_;
    std::unordered_map<std::u16string, std::shared_ptr<const QTextLayout>> kept_;
};

// Whether a character ends a line of its own: a paragraph break or a line separator.
bool EndsLine(char16_t character);

} // namespace pane::layout
