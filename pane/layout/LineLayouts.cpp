#include "pane/layout/LineLayouts.h"

#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace pane::layout {

bool EndsLine(char16_t character)
{
    return character == u'\n' || character == 0x2028;
}

namespace {

// Lays the line out alone, `width` wide at `offset` from the margin.
void LayOut(QTextLayout &layout, qreal offset, qreal width)
{
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLineWidth(std::max<qreal>(width, 1));
    textLine.setPosition(QPointF(offset, 0));
    layout.endLayout();
}

// The spaces a wrapped line ends with hang past its edge, as they do in the breaker: a centred
// or right-aligned line is placed by its text without them.
void HangTrailingSpaces(QTextLayout &layout, std::u16string_view text, store::ParagraphFormat::Alignment alignment,
                        bool rightToLeft, qreal offset)
{
    using Alignment = store::ParagraphFormat::Alignment;
    const std::size_t drawn = text.find_last_not_of(u' ') + 1;
    if (rightToLeft || drawn == text.size() || (alignment != Alignment::Center && alignment != Alignment::Right))
        return;
    QTextLine line = layout.lineAt(0);
    const qreal hanging = line.cursorToX(int(text.size())) - line.cursorToX(int(drawn));
    line.setPosition(QPointF(offset + (alignment == Alignment::Center ? hanging / 2 : hanging), 0));
}

// A justified line that a paragraph's end does not end fills its width: its spaces between
// words grow alike. Qt justifies no line that ends its text, and a line is laid out alone.
void Justify(QTextLayout &layout, QList<QTextLayout::FormatRange> ranges, std::u16string_view text, qreal offset,
             qreal width)
{
    const std::size_t lastWord = text.find_last_not_of(u' ');
    const auto spaces = lastWord == text.npos ? 0 : std::count(text.begin(), text.begin() + std::ptrdiff_t(lastWord), u' ');
    // Up to its last word: the spaces after it hang.
    const qreal extra = width - (layout.lineAt(0).cursorToX(int(lastWord + 1)) - offset);
    if (spaces == 0 || extra <= 0)
        return;
    for (QTextLayout::FormatRange &range : ranges)
        range.format.setFontWordSpacing(range.format.fontWordSpacing() + extra / qreal(spaces));
    layout.setFormats(ranges);
    LayOut(layout, offset, width);
}

// Qt counts a line's stops from the line's start, a rich edit from the margin: the stops of a
// line that starts at `offset`, the default ones past the set ones included.
QList<QTextOption::Tab> TabsFrom(const ParagraphGeometry &geometry, qreal offset, qreal width)
{
    QList<QTextOption::Tab> tabs;
    qreal last = 0;
    for (QTextOption::Tab tab : geometry.tabs) {
        if (tab.position <= offset)
            continue;
        tab.position -= offset;
        last = tab.position;
        tabs.append(tab);
    }
    if (offset > 0) {
        for (qreal stop = geometry.NextTab(offset + last) - offset; stop < width; stop += geometry.defaultTab)
            tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
    }
    return tabs;
}

} // namespace

LineLayouts::LineLayouts(const store::Document &document, Fonts &fonts, LineBreaker &breaker)
    : document_(document), fonts_(fonts), breaker_(breaker)
{
}

Position LineLayouts::DrawnEnd(const LineSpan &span) const
{
    if (span.next > span.start && EndsLine(document_.At(span.next - 1)))
        return span.next - 1;
    return span.next;
}

void LineLayouts::Recycle(std::vector<LaidLine> &shown)
{
    kept_.clear();
    for (LaidLine &line : shown) {
        if (!line.span.shaped)
            kept_.emplace(std::move(line.key), std::move(line.layout));
    }
    shown.clear();
}

LaidLine LineLayouts::Make(const LineSpan &span)
{
    LaidLine line = MakeText(span);
    if (document_.StartsParagraph(span.start)) {
        const ParagraphGeometry &geometry = breaker_.GeometryAt(span.start);
        if (geometry.bullet != 0)
            line.bullet = MakeBullet(span.start, geometry);
    }
    return line;
}

std::shared_ptr<const QTextLayout> LineLayouts::MakeBullet(Position paragraphStart, const ParagraphGeometry &geometry)
{
    auto layout = std::make_shared<QTextLayout>(QString(QChar(geometry.bullet)), fonts_.Base());
    layout->setFormats({{0, 1, fonts_.CharFormatOf(breaker_.FormatNear(paragraphStart))}});
    LayOut(*layout, geometry.BulletOffset(), geometry.bulletWidth + 1);
    return layout;
}

LaidLine LineLayouts::MakeText(const LineSpan &span)
{
    LaidLine line;
    line.span = span;
    if (span.shaped) {
        line.layout = std::shared_ptr<const QTextLayout>(span.shaped, &span.shaped->layout);
        line.layoutStart = span.shaped->start;
        line.lineInLayout = span.lineInParagraph;
        const QTextLine textLine = line.TextLine();
        line.height = textLine.height();
        line.ascent = textLine.ascent();
        return line;
    }
    const Position end = DrawnEnd(span);
    // A line of a right-to-left paragraph runs and aligns as the paragraph does, whatever its
    // own first characters.
    const bool rightToLeft = breaker_.RightToLeftAt(span.start);
    const ParagraphGeometry &geometry = breaker_.GeometryAt(span.start);
    const bool firstLine = document_.StartsParagraph(span.start);
    const qreal offset = geometry.Offset(firstLine);
    const qreal width = breaker_.Width() > 0 ? geometry.LineWidth(breaker_.Width(), firstLine) : 1;
    const bool justified = geometry.alignment == store::ParagraphFormat::Alignment::Justified && end == span.next
        && span.next < document_.Length();
    std::u16string key = document_.Text(span.start, end);
    const std::size_t textLength = key.size();
    QList<QTextLayout::FormatRange> ranges;
    document_.ForEachSpan(span.start, end, [&](Position start, const store::TextSpan &text) {
        ranges.append({int(start - span.start), int(text.length), fonts_.CharFormatOf(text.format)});
        // The key: the text, then each run's start and format, then the direction.
        key += char16_t(start - span.start);
        key += char16_t(text.format & 0xFFFF);
        key += char16_t(text.format >> 16);
    });
    key += rightToLeft ? u'R' : u'L';
    // And where it stands: its paragraph's alignment, indents and stops.
    key += char16_t(geometry.alignment);
    key += justified ? u'J' : u'-';
    for (const qreal length : {offset, width, geometry.defaultTab})
        key += char16_t(std::lround(length * 4));
    for (const QTextOption::Tab &tab : geometry.tabs)
        key += {char16_t(std::lround(tab.position * 4)), char16_t(tab.type)};
    std::shared_ptr<const QTextLayout> kept;
    if (const auto found = kept_.find(key); found != kept_.end())
        kept = found->second;
    if (!kept) {
        auto layout = std::make_shared<QTextLayout>(QString::fromStdU16String(key.substr(0, textLength)), fonts_.Base());
        layout->setFormats(ranges);
        QTextOption option;
        option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        option.setAlignment(AlignmentOf(geometry.alignment, rightToLeft));
        option.setWrapMode(QTextOption::NoWrap);
        option.setTabs(TabsFrom(geometry, offset, width));
        option.setTabStopDistance(geometry.defaultTab);
        layout->setTextOption(option);
        LayOut(*layout, offset, width);
        HangTrailingSpaces(*layout, std::u16string_view(key).substr(0, textLength), geometry.alignment, rightToLeft, offset);
        if (justified)
            Justify(*layout, ranges, std::u16string_view(key).substr(0, textLength), offset, width);
        kept = std::move(layout);
    }
    const LineBreaker::LineHeight height = breaker_.HeightOf(span);
    line.layout = std::move(kept);
    line.key = std::move(key);
    line.layoutStart = span.start;
    line.height = height.Total();
    line.ascent = height.ascent;
    return line;
}

} // namespace pane::layout
