/*
 * Passes Qt's events on to pane_ and turns what it reports back into work on the scroll bar, the
 * timers and the viewport. Changes come back through PaneChanged(), whatever caused them, so the
 * methods that replace the content only have to announce it. While loading_ exists, ShownPane()
 * and paintEvent() turn to it instead of pane_. The idle line count, the caret's blink and the
 * scrolling by AutoScroll() share timerEvent(), told apart by timer id.
 */
#include "pane/widget/RichEdit.h"

#include "pane/access/PaneAccessible.h"
#include "pane/store/DocumentBuilder.h"
#include "pane/store/LinesDocument.h"
#include "platform/Announcement.h"
#include "platform/HandlerCall.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
using namespace std::chrono_literals;

// Lines are counted in slices this long while the window is idle, so that a key pressed
// meanwhile waits no longer than one slice.
constexpr auto kIdleSlice = 2ms;

// Has Qt build the accessibility interface of every list pane.
QAccessibleInterface *PaneFactory(const QString &, QObject *object)
{
    if (auto *pane = dynamic_cast<TRichEdit *>(object))
        return new pane::access::PaneAccessible(pane, pane->Pane(), pane->viewport(), pane->AccessibleOffsets());
    // Null lets Qt go on to its other factories for objects that are no list pane.
    return nullptr;
}

} // namespace

TRichEdit::TRichEdit(QWidget *parent) : QAbstractScrollArea(parent), Lines(new TRichEditStrings(*this))
{
    // A static's initializer runs once in the process, so further panes do not install the factory
    // again.
    static const bool factoryInstalled = (QAccessible::installFactory(PaneFactory), true);
    Q_UNUSED(factoryInstalled);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Each key press arrives as an event of its own, not merged with others waiting.
    setAttribute(Qt::WA_KeyCompression, false);
    viewport()->setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    pane_.SetFont(font());
    pane_.AddObserver(this);
    verticalScrollBar()->setEnabled(false);
}

TRichEdit::~TRichEdit()
{
    // Done before the members go, so that nothing reported during destruction reaches a
    // half-destroyed observer.
    pane_.RemoveObserver(this);
    delete Lines;
}

pane::rtf::PaneFont TRichEdit::RtfFont() const
{
    // A font sized in pixels has no positive point size, so its pixels are converted at 96 to the
    // inch. RTF counts half points: 16 pixels give 12 points and so 24, and the result is never
    // below 1.
    const qreal points = font().pointSizeF() > 0 ? font().pointSizeF() : font().pixelSize() * 72.0 / 96.0;
    return pane::rtf::PaneFont{font().family().toStdU16String(), 0, std::max(int(std::lround(points * 2)), 1)};
}

QSize TRichEdit::sizeHint() const
{
    return QSize(256, 192);
}

void TRichEdit::SetText(const AnsiString &text)
{
    pane_.ReplaceContent(
        [&] { return pane::store::BuildWindows1252Lines(text, pane::store::FormatTable::kPaneFormat); });
    ContentShown();
}

void TRichEdit::SetText(const base::ListText &list)
{
    if (!list.Described()) {
        // This overload announces the new content itself, hence the return before the call below.
        SetText(list.Bytes());
        return;
    }
    pane_.ReplaceContent([&] {
        pane::store::DocumentBuilder builder;
        builder.AppendDescribed(list.Described(), pane::store::FormatTable::kPaneFormat);
        return builder.Finish();
    });
    ContentShown();
}

void TRichEdit::SetDocument(pane::store::Document &&document)
{
    // The lambda empties `document`, so it can give the content only once.
    pane_.ReplaceContent([&] { return std::move(document); });
    ContentShown();
}

void TRichEdit::ContentShown()
{
    // The pane shows its new content at once; a screen reader whose user is in another control
    // would not know. Told once the handler that set it has ended, so that a focus it moved
    // (the search gives it back to the limit field) is told first: a reader cuts what it says
    // for what comes next, and the news is the list.
    QTimer::singleShot(0, this, [this] { Announce(this, contentNotice_); });
}

void TRichEdit::ShowLoadingStart(pane::store::Document &&start)
{
    loading_ = std::make_unique<pane::TextPane>();
    // Font and size come before the content, so that its lines are broken for the real width from
    // the start.
    loading_->SetFont(font());
    loading_->SetViewportSize(viewport()->size());
    loading_->ReplaceContent([&] { return std::move(start); });
    // This pane has no observer added here, so the scroll bar and the repaint are seen to by hand.
    UpdateScrollBar();
    viewport()->update();
}

void TRichEdit::EndLoadingStart()
{
    if (!loading_)
        return;
    // Dropped before the scroll bar is updated, because ShownPane() chooses by this pointer.
    loading_.reset();
    UpdateScrollBar();
    viewport()->update();
}

QString TRichEdit::Text() const
{
    return QString::fromStdU16String(Document().Text());
}

QString TRichEdit::SelText() const
{
    return QString::fromStdU16String(Document().Text(Selection().Start(), Selection().End()));
}

QRect TRichEdit::CaretRectangle()
{
    const std::optional<QRectF> caret = pane_.CaretRect();
    return caret ? caret->toAlignedRect() : QRect();
}

void TRichEdit::PaneChanged(const pane::PaneChange &change)
{
    UpdateScrollBar();
    // A zero timer fires when the event loop has dealt with what was waiting, which lets keys in
    // between slices. One already running is left alone.
    if (!pane_.LinesCounted() && !counting_.isActive())
        counting_.start(0, this);
    if (change.content || change.selection)
        RestartCaretBlink();
    if (change.content || change.selection || change.shown)
        viewport()->update();
    // Runs last, so that the handler finds the scroll bar already matching the new content.
    if (change.content && OnChange)
        CallHandler([this] { OnChange(this); });
}

void TRichEdit::UpdateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const pane::view::ScrollBarState state = ShownPane().ScrollBar();
    // Changing the range or the value makes Qt call scrollContentsBy(). With the value at 400, for
    // instance, a maximum cut from 500 to 300 moves it to 300. The flag keeps such moves from
    // reaching pane_ as if the user had scrolled.
    settingScrollBar_ = true;
    bar->setRange(0, state.maximum);
    bar->setPageStep(state.page);
    bar->setSingleStep(1);
    bar->setValue(state.value);
    settingScrollBar_ = false;
    // Shown always, greyed while the whole text fits.
    bar->setEnabled(bar->maximum() > 0);
}

void TRichEdit::scrollContentsBy(int, int)
{
    if (!settingScrollBar_)
        pane_.ScrollBarMoved(verticalScrollBar()->value());
}

void TRichEdit::RestartCaretBlink()
{
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    // The flash time covers the caret shown and hidden, so 1000 ms means a switch every 500. At
    // zero or less the caret does not blink and stays shown, as set above.
    if (hasFocus() && flash > 0)
        caretBlink_.start(flash / 2, this);
    else
        caretBlink_.stop();
}

void TRichEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == counting_.timerId()) {
        pane_.CountLines(kIdleSlice);
        // Once the count is complete the timer rests until PaneChanged() finds lines uncounted
        // again.
        if (pane_.LinesCounted())
            counting_.stop();
    } else if (event->timerId() == caretBlink_.timerId()) {
        caretShown_ = !caretShown_;
        if (const std::optional<QRectF> caret = pane_.CaretRect())
            viewport()->update(caret->toAlignedRect().adjusted(-1, 0, 1, 0));
    } else if (event->timerId() == autoScroll_.timerId()) {
        AutoScroll();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TRichEdit::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Resized even while a loading start covers it, so that it fits the viewport when it is shown
    // again.
    pane_.SetViewportSize(viewport()->size());
    if (loading_)
        loading_->SetViewportSize(viewport()->size());
}

void TRichEdit::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        pane_.SetFont(font());
        if (loading_)
            loading_->SetFont(font());
    }
}

void TRichEdit::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    if (loading_) {
        // Drawn without a caret, and the return leaves out the drop mark, since both belong to the
        // content underneath.
        loading_->Paint(painter, event->rect(), false, palette());
        return;
    }
    pane_.Paint(painter, event->rect(), hasFocus() && caretShown_, palette());
    if (dropAt_) {
        if (const std::optional<QRectF> place = pane_.PlaceRect(*dropAt_))
            painter.fillRect(*place, palette().text());
    }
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
    // caretShown_ may stay false here: painting asks for the focus as well, and
    // RestartCaretBlink() sets it when the focus returns.
    caretBlink_.stop();
    viewport()->update();
}
