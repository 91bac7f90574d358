#pragma once

#include "pane/layout/Fonts.h"
#include "pane/layout/ListLines.h"
#include "pane/layout/ParagraphGeometry.h"
#include "pane/store/Document.h"

#include <QTextLayout>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pane::layout {

// A paragraph short enough and complex enough (right-to-left text, combining marks) to be laid
// out whole by Qt's shaper, as a text edit would.
struct ShapedParagraph {
    Position start;
    Position end;   // its break, or the document's end
    QTextLayout layout;
    std::vector<Position> lineStarts;
};

// One line of the pane: it starts at `start` and the next one at `next` (its break and the
// spaces at its end included).
struct LineSpan {
    Position start = 0;
    Position next = 0;
    std::shared_ptr<const ShapedParagraph> shaped;   // set for a line of a shaped paragraph
    int lineInParagraph = -1;
};

// Where the pane's lines break, for any stretch of the document, without laying out what
// comes before it: word wrap at the pane's width, each line filled greedily word by word
// from its start, between the paragraph's indents, its tabs at its stops. A line starting at a paragraph's start, or at any line start found so, gives
// the same lines that follow it as a layout of the whole paragraph would. Written by hand
// because Qt's text layout lays a paragraph out whole, and a list is one paragraph of up to
// two billion characters; Qt still shapes the short paragraphs whose script needs it, and
// draws every line.
class LineBreaker {
public:
    // Paragraphs up to this long are shaped whole when their script asks for it.
    static constexpr Position kShapedParagraphLimit = 8192;
    // A line of characters without width (marks, joiners) still ends somewhere.
    static constexpr Position kMaxLineLength = 16384;

    LineBreaker(const store::Document &document, Fonts &fonts);

    void SetWidth(qreal width);
    qreal Width() const { return width_; }
    // The text or the fonts changed: the shaped paragraphs are stale.
    void Forget();

    // Lines that arithmetic gives by the run: `count` lines of `length` characters each from
    // `start`. The visitor returns how many of them it takes; taking fewer ends the walk.
    using RunVisit = std::function<std::int64_t(Position start, Position length, std::int64_t count)>;

    // Calls visit(line) for the line starting at `lineStart` and each one after, until visit
    // returns false or the document ends. After a document's final paragraph break comes one
    // empty line. With visitRun, lines of a described list come to it by the run instead.
    void ForEachLine(Position lineStart, const std::function<bool(const LineSpan &)> &visit,
                     const RunVisit &visitRun = {});

    // A line start near `at` and before it, found without knowing any line before: the
    // paragraph's start when it is near, else the start of a word.
    Position ResyncPoint(Position at) const;

    // The height of a line and the distance from its top to its base line.
    struct LineHeight {
        qreal ascent = 0;
        qreal descent = 0;
        qreal leading = 0;
        qreal Total() const { return ascent + descent + leading; }
    };
    LineHeight HeightOf(const LineSpan &line);

    // Whether the paragraph holding `at` runs right to left: its first character with a
    // direction says, as for a paragraph shaped whole, however long the paragraph is. A
    // paragraph whose first 64K characters have none runs left to right.
    bool RightToLeftAt(Position at);
    // The geometry of the paragraph holding `at`.
    const ParagraphGeometry &GeometryAt(Position at) { return ParagraphAround(at).geometry; }
    // The format of the character at `at`, or of the nearest one; the pane's own in an empty
    // document.
    store::FormatId FormatNear(Position at) const;

private:
    // Both return the next paragraph's start, or -1 when the document or the visit ended.
    Position BreakGreedily(Position lineStart, const std::function<bool(const LineSpan &)> &visit,
                           const RunVisit &visitRun);
    // Character by character, to the paragraph's break; returns the next paragraph's start, or
    // -1 when the document or the visit ended.
    Position BreakCharacters(Position lineStart, const std::function<bool(const LineSpan &)> &visit);
    // The lines of a described list from `lineStart` that arithmetic gives (ListLines.h), to the
    // visitors. Returns where the lines that arithmetic cannot give start, or -1 when the visit
    // ended.
    Position BreakList(Position lineStart, const std::function<bool(const LineSpan &)> &visit,
                       const RunVisit &visitRun);
    // The first line of a paragraph of the pane's own geometry whose characters, each one byte
    // in `format`, are `characterAt(at)`: where the next line starts, 0 when none ends.
    Position FirstLineOf(store::FormatId format, const std::function<char(Position)> &characterAt);
    Position BreakShaped(const std::shared_ptr<const ShapedParagraph> &paragraph, Position lineStart,
                         const std::function<bool(const LineSpan &)> &visit);
    // The paragraph after a break, or -1 after the empty line that ends a document ending
    // with a break.
    Position NextParagraph(Position start, const std::function<bool(const LineSpan &)> &visit);
    std::shared_ptr<const ShapedParagraph> ShapedAt(Position paragraphStart);
    // A line's height with its paragraph's spacing.
    LineHeight Spaced(const LineSpan &line, LineHeight height);

    const store::Document &document_;
    Fonts &fonts_;
    qreal width_ = 0;
    std::unordered_map<Position, std::shared_ptr<const ShapedParagraph>> shaped_;
    ListLines listLines_;
    // The paragraph found last, its geometry and, once asked, its direction: the lines shown
    // lie mostly in one.
    struct KnownParagraph {
        Position start = -1;
        Position end = -1;
        ParagraphGeometry geometry;
        std::optional<bool> rightToLeft;
    };
    KnownParagraph &ParagraphAround(Position at);
    KnownParagraph paragraph_;
};

} // namespace pane::layout
