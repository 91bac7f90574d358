#include "pane/layout/LineBreaker.h"

#include "base/Utf16.h"
#include "pane/layout/BreakClasses.h"

#include <QTextOption>

#include <cmath>

namespace pane::layout {
namespace {

constexpr std::size_t kShapedCacheSize = 64;
// How far back a resynchronisation looks for a paragraph start, then for a space.
constexpr Position kResyncParagraphReach = 4096;
constexpr Position kResyncWordReach = 1024;
constexpr Position kResyncLinesBack = 1024;
constexpr Position kResyncGrid = 4096;

// The state of greedy breaking within one paragraph.
class GreedyLine {
public:
    GreedyLine(Position start, qreal width, const ParagraphGeometry &geometry, bool firstLine,
               const std::function<bool(const LineSpan &)> &visit)
        : start_(start), paneWidth_(width), geometry_(geometry), firstLine_(firstLine), visit_(visit)
    {
        SetWidth();
    }

    Position Start() const { return start_; }

    // Takes the character `c` at `at`; false once the visit wants no more lines.
    bool Take(Position at, BreakClass kind, float advance, char16_t c)
    {
        switch (kind) {
        case BreakClass::ParagraphEnd:
        case BreakClass::LineEnd:
            return Emit(at + 1, 0);
        case BreakClass::Space:
            // Spaces hang past the edge rather than start a line.
            Advance(advance);
            MarkBreak(at + 1);
            return true;
        case BreakClass::Tab:
            TakeTab();
            MarkBreak(at + 1);
            return true;
        case BreakClass::Ideograph:
            if (at > start_)
                MarkBreak(at);
            break;
        default:
            break;
        }
        if (advance > 0) {
            while (EndWith(advance) > width_ && at > start_) {
                const bool ok = breakAt_ > start_ ? Emit(breakAt_, run_ - runAtBreak_) : Emit(at, 0);
                if (!ok)
                    return false;
            }
        }
        if (at - start_ >= LineBreaker::kMaxLineLength && !Emit(at, 0))
            return false;
        if (stop_.type == QTextOption::DelimiterTab && delimiterAt_ < 0 && c == stop_.delimiter)
            delimiterAt_ = segment_;
        Advance(advance);
        if (kind == BreakClass::BreakAfter || kind == BreakClass::Ideograph)
            MarkBreak(at + 1);
        return true;
    }

    // The paragraph ended with the document.
    void Finish(Position end) { Emit(end, 0); }

private:
    void SetWidth()
    {
        width_ = paneWidth_ > 0 ? geometry_.LineWidth(paneWidth_, firstLine_) : std::numeric_limits<qreal>::infinity();
    }

    void MarkBreak(Position at)
    {
        breakAt_ = at;
        runAtBreak_ = run_;
    }

    // Where the line's text would end with `extra` more after the last character taken: the
    // text after a right, centred or decimal stop ends at the stop, is centred on it or has its
    // decimal point there, unless it would then start before the stop's tab.
    qreal EndWith(qreal extra) const
    {
        const qreal width = segment_ + extra;
        switch (stop_.type) {
        case QTextOption::RightTab: return std::max(x_ + width, stopAt_);
        case QTextOption::CenterTab: return std::max(x_ + width, stopAt_ + width / 2);
        case QTextOption::DelimiterTab: return std::max(x_, stopAt_ - (delimiterAt_ < 0 ? width : delimiterAt_)) + width;
        case QTextOption::LeftTab: break;
        }
        return x_ + width;
    }

    void Advance(qreal advance)
    {
        run_ += advance;
        if (stop_.type == QTextOption::LeftTab)
            x_ += advance;
        else
            segment_ += advance;
    }

    // A tab ends the text a stop placed, and goes to the next stop.
    void TakeTab()
    {
        x_ = EndWith(0);
        const qreal offset = geometry_.Offset(firstLine_);
        stop_ = geometry_.NextStop(offset + x_);
        stopAt_ = stop_.position - offset;
        if (stop_.type == QTextOption::LeftTab)
            x_ = stopAt_;
        segment_ = 0;
        delimiterAt_ = kNoDelimiter;
    }

    bool Emit(Position next, qreal carried)
    {
        LineSpan line;
        line.start = start_;
        line.next = next;
        start_ = next;
        // What the line carries over starts the next one at its start, from no stop.
        x_ = carried;
        run_ = carried;
        stop_ = {};
        segment_ = 0;
        delimiterAt_ = kNoDelimiter;
        breakAt_ = -1;
        if (std::exchange(firstLine_, false))
            SetWidth();
        return visit_(line);
    }

    Position start_;
    qreal paneWidth_;
    const ParagraphGeometry &geometry_;
    bool firstLine_;
    qreal width_ = 0;
    const std::function<bool(const LineSpan &)> &visit_;
    qreal x_ = 0;         // where the text up to the last stop ends, or all of it after a left one
    qreal run_ = 0;       // the advances taken on this line, without the tabs' jumps
    QTextOption::Tab stop_;             // the stop of the last tab
    qreal stopAt_ = 0;                  // its place on the line
    qreal segment_ = 0;                 // the text after it, unless it is a left stop
    // At a decimal stop, the segment's width up to its point; a width is never negative, so a
    // plain number says "not met yet" (an optional here misleads GCC's -O3 into a warning).
    static constexpr qreal kNoDelimiter = -1;
    qreal delimiterAt_ = kNoDelimiter;
    Position breakAt_ = -1;
    qreal runAtBreak_ = 0;
};

} // namespace

LineBreaker::LineBreaker(const store::Document &document, Fonts &fonts)
    : document_(document), fonts_(fonts),
      listLines_(document, fonts, [this](store::FormatId format, const std::function<char(Position)> &characterAt) {
          return FirstLineOf(format, characterAt);
      })
{
}

void LineBreaker::SetWidth(qreal width)
{
    width_ = width;
    Forget();
}

void LineBreaker::Forget()
{
    shaped_.clear();
    listLines_.Forget();
    paragraph_ = {};
}

void LineBreaker::ForEachLine(Position lineStart, const std::function<bool(const LineSpan &)> &visit,
                              const RunVisit &visitRun)
{
    Position at = std::clamp<Position>(lineStart, 0, document_.Length());
    while (at >= 0) {
        const bool paragraphStart = document_.StartsParagraph(at);
        const Position start = paragraphStart ? at : document_.ParagraphStart(at, kShapedParagraphLimit);
        const std::shared_ptr<const ShapedParagraph> shaped = start >= 0 ? ShapedAt(start) : nullptr;
        at = shaped ? BreakShaped(shaped, at, visit) : BreakGreedily(at, visit, visitRun);
    }
}

Position LineBreaker::BreakGreedily(Position lineStart, const std::function<bool(const LineSpan &)> &visit,
                                    const RunVisit &visitRun)
{
    for (;;) {
        lineStart = BreakList(lineStart, visit, visitRun);
        if (lineStart < 0)
            return -1;
        // Character by character, until a line ends where a list's arithmetic can take over.
        Position resume = -1;
        const std::function<bool(const LineSpan &)> visitUntilList = [&](const LineSpan &line) {
            if (!visit(line))
                return false;
            if (line.next > line.start && listLines_.From(line.next).count > 0) {
                resume = line.next;
                return false;
            }
            return true;
        };
        const Position next = BreakCharacters(lineStart, visitUntilList);
        if (resume < 0)
            return next < 0 ? -1 : NextParagraph(next, visit);
        lineStart = resume;
    }
}

Position LineBreaker::BreakCharacters(Position lineStart, const std::function<bool(const LineSpan &)> &visit)
{
    GreedyLine line(lineStart, width_, GeometryAt(lineStart), document_.StartsParagraph(lineStart), visit);
    Position next = -1;
    bool stopped = false;
    const std::array<BreakClass, 256> &narrowClasses = Windows1252BreakClasses();
    document_.ForEachSpan(lineStart, document_.Length(), [&](Position spanStart, const store::TextSpan &span) {
        MeasuredFont &font = fonts_.Of(span.format);
        for (std::uint32_t i = 0; i < span.length; ++i) {
            const Position at = spanStart + i;
            BreakClass kind;
            float advance;
            char16_t c;
            if (span.narrow) {
                const unsigned char byte = static_cast<unsigned char>(span.narrow[i]);
                kind = narrowClasses[byte];
                advance = font.NarrowAdvance(byte);
                c = byte;   // the stops' decimal points are ASCII, the same in Windows-1252
            } else {
                c = span.wide[i];
                kind = BreakClassOf(c);
                if (base::IsHighSurrogate(c) && i + 1 < span.length && base::IsLowSurrogate(span.wide[i + 1]))
                    advance = font.PairAdvance(c, span.wide[i + 1]);
                else
                    advance = font.Advance(c);
            }
            if (!line.Take(at, kind, advance, c)) {
                stopped = true;
                return false;
            }
            if (kind == BreakClass::ParagraphEnd) {
                next = at + 1;
                return false;
            }
        }
        return true;
    });
    if (stopped)
        return -1;
    if (next < 0) {
        // The paragraph runs to the end of the document: its last line ends there.
        line.Finish(document_.Length());
        return -1;
    }
    return next;
}

Position LineBreaker::FirstLineOf(store::FormatId format, const std::function<char(Position)> &characterAt)
{
    Position next = 0;
    const std::function<bool(const LineSpan &)> takeFirst = [&](const LineSpan &line) {
        next = line.next;
        return false;
    };
    MeasuredFont &font = fonts_.Of(format);
    const std::array<BreakClass, 256> &narrowClasses = Windows1252BreakClasses();
    // A described list is a paragraph of the pane's own format.
    const ParagraphGeometry plain;
    GreedyLine line(0, width_, plain, true, takeFirst);
    for (Position at = 0; at <= 2 * kMaxLineLength; ++at) {
        const auto byte = static_cast<unsigned char>(characterAt(at));
        if (!line.Take(at, narrowClasses[byte], font.NarrowAdvance(byte), char16_t(byte)))
            break;
    }
    return next;
}

Position LineBreaker::BreakList(Position lineStart, const std::function<bool(const LineSpan &)> &visit,
                                const RunVisit &visitRun)
{
    for (EqualLines lines = listLines_.From(lineStart); lines.count > 0; lines = listLines_.From(lineStart)) {
        if (visitRun) {
            const std::int64_t taken = visitRun(lines.start, lines.length, lines.count);
            lineStart = lines.LineStart(taken);
            if (taken < lines.count)
                return -1;
            continue;
        }
        for (std::int64_t n = 0; n < lines.count; ++n) {
            LineSpan line;
            line.start = lines.LineStart(n);
            line.next = lines.LineStart(n + 1);
            if (!visit(line))
                return -1;
        }
        lineStart = lines.LineStart(lines.count);
    }
    return lineStart;
}

Position LineBreaker::NextParagraph(Position start, const std::function<bool(const LineSpan &)> &visit)
{
    if (start < document_.Length())
        return start;
    // A final paragraph break is followed by one empty line.
    LineSpan empty;
    empty.start = empty.next = start;
    visit(empty);
    return -1;
}

std::shared_ptr<const ShapedParagraph> LineBreaker::ShapedAt(Position paragraphStart)
{
    // A paragraph that ends in the chunk it starts in, kept one byte a character, holds no
    // character that needs shaping: the common case, answered without a search.
    const std::size_t chunk = document_.ChunkIndexOf(paragraphStart);
    if (!document_.Chunk(chunk).IsWide()) {
        const Position end = document_.ParagraphEnd(paragraphStart, document_.ChunkEnd(chunk) - paragraphStart);
        if (end >= 0 && end < document_.ChunkEnd(chunk))
            return nullptr;
    }
    if (const auto found = shaped_.find(paragraphStart); found != shaped_.end())
        return found->second;
    const Position end = document_.ParagraphEnd(paragraphStart, kShapedParagraphLimit);
    if (end < 0)
        return nullptr;
    bool needsShaping = false;
    document_.ForEachSpan(paragraphStart, end, [&](Position, const store::TextSpan &span) {
        if (span.wide) {
            for (std::uint32_t i = 0; i < span.length && !needsShaping; ++i)
                needsShaping = NeedsShaping(span.wide[i]);
        }
        return !needsShaping;
    });
    if (!needsShaping)
        return nullptr;

    auto paragraph = std::make_shared<ShapedParagraph>();
    paragraph->start = paragraphStart;
    paragraph->end = end;
    const std::u16string text = document_.Text(paragraphStart, end);
    QList<QTextLayout::FormatRange> ranges;
    document_.ForEachSpan(paragraphStart, end, [&](Position spanStart, const store::TextSpan &span) {
        ranges.append({int(spanStart - paragraphStart), int(span.length), fonts_.CharFormatOf(span.format)});
    });
    QTextLayout &layout = paragraph->layout;
    const QString qtext = QString::fromStdU16String(text);
    layout.setText(qtext);
    layout.setFont(fonts_.Base());
    layout.setFormats(ranges);
    QTextOption option;
    // A right-to-left paragraph starts at the right edge, as in any text editor; Qt justifies
    // every line of a paragraph it lays out whole but the last.
    const bool rightToLeft = qtext.isRightToLeft();
    const ParagraphGeometry &geometry = GeometryAt(paragraphStart);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(geometry.alignment == store::ParagraphFormat::Alignment::Justified
                            ? Qt::AlignJustify : AlignmentOf(geometry.alignment, rightToLeft));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabs(geometry.tabs);
    option.setTabStopDistance(geometry.defaultTab);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const bool first = line.lineNumber() == 0;
        line.setLineWidth(width_ > 0 ? geometry.LineWidth(width_, first) : 1e9);
        line.setPosition(QPointF(geometry.Offset(first), y));
        y += line.height();
        paragraph->lineStarts.push_back(paragraphStart + line.textStart());
    }
    layout.endLayout();
    if (paragraph->lineStarts.empty())
        paragraph->lineStarts.push_back(paragraphStart);

    if (shaped_.size() >= kShapedCacheSize)
        shaped_.clear();
    shaped_.emplace(paragraphStart, paragraph);
    return paragraph;
}

Position LineBreaker::BreakShaped(const std::shared_ptr<const ShapedParagraph> &paragraph, Position lineStart,
                                  const std::function<bool(const LineSpan &)> &visit)
{
    const std::vector<Position> &starts = paragraph->lineStarts;
    // The line holding lineStart, which may be a guess rather than a line start.
    std::size_t index = std::size_t(std::upper_bound(starts.begin(), starts.end(), lineStart) - starts.begin());
    index = index == 0 ? 0 : index - 1;
    const bool hasBreak = paragraph->end < document_.Length();
    for (; index < starts.size(); ++index) {
        LineSpan line;
        line.start = starts[index];
        line.next = index + 1 < starts.size() ? starts[index + 1] : paragraph->end + (hasBreak ? 1 : 0);
        line.shaped = paragraph;
        line.lineInParagraph = int(index);
        if (!visit(line))
            return -1;
    }
    return hasBreak ? NextParagraph(paragraph->end + 1, visit) : -1;
}

Position LineBreaker::ResyncPoint(Position at) const
{
    at = std::clamp<Position>(at, 0, document_.Length());
    const Position paragraph = document_.ParagraphStart(at, kResyncParagraphReach);
    if (paragraph >= 0)
        return paragraph;
    // A word start some lines back, so that the lines found from it up to `at` are full ones;
    // taken on a grid, so that places near each other get the same lines, not lines shifted
    // by a word.
    const Position back = std::max<Position>((at - kResyncLinesBack) / kResyncGrid * kResyncGrid, 0);
    const std::u16string before = document_.Text(back - kResyncWordReach, back);
    const std::size_t space = before.find_last_of(u" \t");
    return space == std::u16string::npos ? back : back - Position(before.size()) + Position(space) + 1;
}

store::FormatId LineBreaker::FormatNear(Position at) const
{
    if (document_.Length() == 0)
        return store::FormatTable::kPaneFormat;
    return document_.FormatAt(std::clamp<Position>(at, 0, document_.Length() - 1));
}

LineBreaker::KnownParagraph &LineBreaker::ParagraphAround(Position at)
{
    if (at < paragraph_.start || at > paragraph_.end) {
        paragraph_.start = document_.ParagraphStart(at);
        paragraph_.end = document_.ParagraphEnd(at);
        paragraph_.geometry = GeometryOf(document_.ParagraphFormatEndingAt(paragraph_.end));
        if (const char16_t bullet = paragraph_.geometry.bullet)
            paragraph_.geometry.bulletWidth = fonts_.Of(FormatNear(paragraph_.start)).Advance(bullet);
        paragraph_.rightToLeft.reset();
    }
    return paragraph_;
}

bool LineBreaker::RightToLeftAt(Position at)
{
    constexpr Position kDirectionReach = Position(1) << 16;
    KnownParagraph &paragraph = ParagraphAround(at);
    if (!paragraph.rightToLeft) {
        const std::u16string head = document_.Text(paragraph.start, std::min(paragraph.end, paragraph.start + kDirectionReach));
        paragraph.rightToLeft = QString::fromStdU16String(head).isRightToLeft();
    }
    return *paragraph.rightToLeft;
}

LineBreaker::LineHeight LineBreaker::HeightOf(const LineSpan &line)
{
    LineHeight height;
    // An empty line is as high as the format at its place.
    const Position to = std::max(line.next, line.start + 1);
    document_.ForEachSpan(line.start, std::min(to, document_.Length()), [&](Position, const store::TextSpan &span) {
        MeasuredFont &font = fonts_.Of(span.format);
        height.ascent = std::max(height.ascent, font.Ascent());
        height.descent = std::max(height.descent, font.Descent());
        height.leading = std::max(height.leading, font.Leading());
    });
    if (height.Total() == 0) {
        MeasuredFont &font = fonts_.Of(FormatNear(line.start));
        height = {font.Ascent(), font.Descent(), font.Leading()};
    }
    return Spaced(line, height);
}

LineBreaker::LineHeight LineBreaker::Spaced(const LineSpan &line, LineHeight height)
{
    const ParagraphGeometry &geometry = GeometryAt(line.start);
    if (geometry.lineSpacing == 0 && geometry.spaceBefore == 0 && geometry.spaceAfter == 0)
        return height;
    // The spacing between lines goes below each, the space before above the first one, so that
    // its text moves down, and the space after below the last one.
    height.leading += geometry.LineHeight(height.Total()) - height.Total();
    if (document_.StartsParagraph(line.start))
        height.ascent += geometry.spaceBefore;
    if (line.next >= document_.Length() || (line.next > line.start && document_.At(line.next - 1) == u'\n'))
        height.leading += geometry.spaceAfter;
    return height;
}

} // namespace pane::layout
