#include "pane/widget/RichEdit.h"

#include "pane/store/LinesDocument.h"
#include "platform/HandlerCall.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <chrono>
#include <climits>

namespace {
using namespace std::chrono_literals;

// Lines are counted in slices this long while the window is idle, so that a key pressed
// meanwhile waits no longer than one slice.
constexpr auto kIdleSlice = 2ms;
} // namespace

TRichEdit::TRichEdit(QWidget *parent)
    : QAbstractScrollArea(parent), Lines(new TRichEditStrings(*this)), breaker_(document_, fonts_),
      layout_(document_, breaker_), view_(document_, fonts_, breaker_, layout_), history_(document_)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression, false);
    viewport()->setCursor(Qt::IBeamCursor);
    fonts_.SetBase(font());
    fonts_.SetFormats(&document_.Formats());
    verticalScrollBar()->setEnabled(false);
}

TRichEdit::~TRichEdit()
{
    delete Lines;
}

QSize TRichEdit::sizeHint() const
{
    return QSize(256, 192);
}

void TRichEdit::SetText(const AnsiString &text)
{
    // The old text goes first, as it goes anyway: a new list then takes the old one's memory
    // rather than fresh memory beside it.
    if (document_.Length() > 0)
        document_.ReplaceWith(pane::store::Document());
    SetDocument(pane::store::BuildWindows1252Lines(text, pane::store::FormatTable::kPaneFormat));
}

void TRichEdit::SetDocument(pane::store::Document &&document)
{
    document_.ReplaceWith(std::move(document));
    fonts_.SetFormats(&document_.Formats());
    view_.ForgetLayouts();
    history_.Clear();
    selection_ = {};
    stickyX_ = -1;
    view_.SetTop({});
    ContentChanged();
}

QString TRichEdit::Text() const
{
    return QString::fromStdU16String(document_.Text());
}

QString TRichEdit::SelText() const
{
    return QString::fromStdU16String(document_.Text(selection_.Start(), selection_.End()));
}

void TRichEdit::SetSelection(pane::store::Selection selection)
{
    const pane::Position length = document_.Length();
    selection_ = {std::clamp<pane::Position>(selection.anchor, 0, length),
                  std::clamp<pane::Position>(selection.caret, 0, length)};
    stickyX_ = -1;
    history_.EndTyping();
    SelectionMoved();
}

QRect TRichEdit::CaretRectangle()
{
    const std::optional<QRectF> caret = view_.CaretRect(selection_.caret);
    return caret ? caret->toAlignedRect() : QRect();
}

pane::Position TRichEdit::PositionAt(QPoint viewportPoint)
{
    return view_.PositionAt(viewportPoint);
}

void TRichEdit::ContentChanged()
{
    view_.Invalidate();
    view_.Refresh();
    view_.EnsureVisible(selection_.caret);
    UpdateScrollBar();
    StartCounting();
    RestartCaretBlink();
    viewport()->update();
    accessibility_.ContentChanged(selection_);
    if (OnChange)
        CallHandler([this] { OnChange(this); });
}

void TRichEdit::SelectionMoved(bool scrollToCaret)
{
    if (scrollToCaret)
        view_.EnsureVisible(selection_.caret);
    UpdateScrollBar();
    RestartCaretBlink();
    viewport()->update();
    accessibility_.SelectionMoved(selection_);
}

int TRichEdit::ScrollShift()
{
    // A scroll bar counts in ints: beyond that, each of its steps is several lines.
    int shift = 0;
    while ((layout_.LineCount() >> shift) > INT_MAX / 2)
        ++shift;
    return shift;
}

void TRichEdit::UpdateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const int shift = ScrollShift();
    const std::int64_t top = view_.Top().index;
    settingScrollBar_ = true;
    bar->setRange(0, int(std::max(view_.LastTopIndex(), top) >> shift));
    bar->setPageStep(std::max(1, view_.WholeLineCount() >> shift));
    bar->setSingleStep(1);
    bar->setValue(int(top >> shift));
    settingScrollBar_ = false;
    // Shown always, greyed while the whole text fits.
    bar->setEnabled(bar->maximum() > 0);
}

void TRichEdit::scrollContentsBy(int, int)
{
    if (settingScrollBar_)
        return;
    const std::int64_t wanted = std::int64_t(verticalScrollBar()->value()) << ScrollShift();
    view_.ScrollLines(wanted - view_.Top().index);
    UpdateScrollBar();
    viewport()->update();
}

void TRichEdit::StartCounting()
{
    if (!layout_.Settled() && !counting_.isActive())
        counting_.start(0, this);
}

void TRichEdit::RestartCaretBlink()
{
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        caretBlink_.start(flash / 2, this);
    else
        caretBlink_.stop();
}

void TRichEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == counting_.timerId()) {
        const pane::Position top = view_.Top().start;
        layout_.CountSome(kIdleSlice);
        view_.Refresh();
        if (view_.Top().start != top)
            viewport()->update();
        UpdateScrollBar();
        if (layout_.Settled())
            counting_.stop();
    } else if (event->timerId() == caretBlink_.timerId()) {
        caretShown_ = !caretShown_;
        if (const std::optional<QRectF> caret = view_.CaretRect(selection_.caret))
            viewport()->update(caret->toAlignedRect().adjusted(-1, 0, 1, 0));
    } else if (event->timerId() == autoScroll_.timerId()) {
        AutoScroll();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TRichEdit::Relayout()
{
    view_.SetSize(viewport()->size());
    UpdateScrollBar();
    StartCounting();
    viewport()->update();
}

void TRichEdit::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void TRichEdit::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fonts_.SetBase(font());
        layout_.Restart();
        view_.ForgetLayouts();
        view_.Refresh();
        Relayout();
    }
}

void TRichEdit::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    view_.Paint(painter, event->rect(), selection_, hasFocus() && caretShown_, palette());
}

void TRichEdit::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    RestartCaretBlink();
    viewport()->update();
}

void TRichEdit::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    caretBlink_.stop();
    viewport()->update();
}
