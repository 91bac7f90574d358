#include "pane/layout/LineLayouts.h"

#include <QTextOption>

namespace pane::layout {

bool EndsLine(char16_t character)
{
    return character == u'\n' || character == 0x2028;
}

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
    std::shared_ptr<const QTextLayout> kept;
    if (const auto found = kept_.find(key); found != kept_.end())
        kept = found->second;
    if (!kept) {
        auto layout = std::make_shared<QTextLayout>(QString::fromStdU16String(key.substr(0, textLength)), fonts_.Base());
        layout->setFormats(ranges);
        QTextOption option;
        option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        option.setAlignment(rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
        option.setWrapMode(QTextOption::NoWrap);
        option.setTabStopDistance(LineBreaker::kTabStop);
        layout->setTextOption(option);
        layout->beginLayout();
        QTextLine textLine = layout->createLine();
        textLine.setLineWidth(std::max<qreal>(breaker_.Width(), 1));
        layout->endLayout();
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
