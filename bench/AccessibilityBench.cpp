// What a screen reader's requests cost on the list pane, from a list of the length the
// search gives for 1,000,000 up to the one for 1,000,000,000: the whole text asked at once
// (answered by its first piece), the line at the middle, and a keystroke at the end with
// and without a screen reader listening. The list is built as "7 " over and over, which
// costs no search and reads as a list does.
#include "pane/access/AccessibleEvents.h"
#include "pane/store/DocumentBuilder.h"
#include "pane/widget/RichEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::int64_t kListOf1e6 = 538468;
constexpr std::int64_t kListOf1e9 = 501959790;

pane::store::Document ListOfLength(std::int64_t length)
{
    std::string block;
    while (block.size() < (1u << 20))
        block += "7 ";
    pane::store::DocumentBuilder builder;
    for (std::int64_t at = 0; at < length; at += std::int64_t(block.size())) {
        const std::size_t piece = std::size_t(std::min<std::int64_t>(std::int64_t(block.size()), length - at));
        builder.AppendWindows1252(std::string_view(block).substr(0, piece), pane::store::FormatTable::kPaneFormat);
    }
    return builder.Finish();
}

// The pane as the window has it, holding the list, and its text as a screen reader has it.
struct PaneWithList {
    explicit PaneWithList(std::int64_t length)
    {
        pane.resize(482, 192);
        pane.show();
        pane.SetDocument(ListOfLength(length));
        QApplication::processEvents();
        text = QAccessible::queryAccessibleInterface(&pane)->textInterface();
    }
    TRichEdit pane;
    QAccessibleTextInterface *text = nullptr;
};

void BM_AccessibleWholeText(benchmark::State &state)
{
    PaneWithList list(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(list.text->text(0, list.text->characterCount()));
}

void BM_AccessibleLineInTheMiddle(benchmark::State &state)
{
    PaneWithList list(state.range(0));
    int start = 0;
    int end = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            list.text->textAtOffset(list.text->characterCount() / 2, QAccessible::LineBoundary, &start, &end));
}

void Press(TRichEdit &pane, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&pane, &press);
}

// A character typed at the end and taken back, with the pane telling a screen reader (a sink
// that drops what it is told) or not.
template <bool kListening> void BM_KeystrokeAtTheEnd(benchmark::State &state)
{
    PaneWithList list(state.range(0));
    list.pane.SetSelection({list.pane.Document().Length(), list.pane.Document().Length()});
    pane::access::AccessibleEvents::SetSink(kListening ? [](QAccessibleEvent *) {} : pane::access::AccessibleEvents::Sink());
    for (auto _ : state) {
        Press(list.pane, Qt::Key_X, QStringLiteral("x"));
        Press(list.pane, Qt::Key_Backspace, QString());
    }
    pane::access::AccessibleEvents::SetSink(nullptr);
}

} // namespace

BENCHMARK(BM_AccessibleWholeText)
    ->Name("BM_PaneAccessible/WholeText")
    ->Arg(kListOf1e6)
    ->Arg(kListOf1e9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccessibleLineInTheMiddle)
    ->Name("BM_PaneAccessible/LineInTheMiddle")
    ->Arg(kListOf1e6)
    ->Arg(kListOf1e9)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_KeystrokeAtTheEnd, false)
    ->Name("BM_PaneAccessible/KeystrokeAndBackspace")
    ->Arg(kListOf1e9)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_KeystrokeAtTheEnd, true)
    ->Name("BM_PaneAccessible/KeystrokeAndBackspaceTold")
    ->Arg(kListOf1e9)
    ->Unit(benchmark::kMicrosecond);
