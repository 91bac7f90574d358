// The list pane against a bare Qt text editor given the same list, in the same run: putting
// the list for 1,000,000 into the pane, saving it, and loading the saved file back.
#include "PrimeState.h"
#include "RichEdit.h"

#include <QTemporaryDir>
#include <QTextEdit>

#include <benchmark/benchmark.h>

namespace {

const AnsiString &List()
{
    static const AnsiString list = [] {
        TPrimeState primes;
        primes.Limit = 1000000;
        primes.SearchPrimes();
        return primes.Results;
    }();
    return list;
}

template <class Editor> void ShowLikeThePane(Editor &editor)
{
    editor.resize(482, 192);
    editor.show();
}

template <bool kScrollBarOn> void BM_PaneBare(benchmark::State &state)
{
    const QString list = QString::fromLatin1(List());
    QTextEdit editor;
    // The second reference keeps the scroll bar on screen as the pane does, so that no
    // relayout for the bar's appearing is counted.
    if (kScrollBarOn)
        editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ShowLikeThePane(editor);
    for (auto _ : state)
        editor.setPlainText(list);
    state.counters["chars"] = double(list.size());
}

void BM_PaneSetText(benchmark::State &state)
{
    TRichEdit pane;
    ShowLikeThePane(pane);
    for (auto _ : state)
        pane.SetText(List());
}

void BM_PaneSave(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Nombre premier.txt"));
    TRichEdit pane;
    ShowLikeThePane(pane);
    pane.SetText(List());
    for (auto _ : state)
        pane.Lines->SaveToFile(file);
}

void BM_PaneLoad(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Nombre premier.txt"));
    TRichEdit pane;
    ShowLikeThePane(pane);
    pane.SetText(List());
    pane.Lines->SaveToFile(file);
    for (auto _ : state)
        pane.Lines->LoadFromFile(file);
}

} // namespace

BENCHMARK_TEMPLATE(BM_PaneBare, false)->Name("BM_Pane/BareSetPlainText")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PaneBare, true)->Name("BM_Pane/BareSetPlainTextScrollBarOn")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneSetText)->Name("BM_Pane/SetText")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneSave)->Name("BM_Pane/SaveToFile")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneLoad)->Name("BM_Pane/LoadFromFile")->Unit(benchmark::kMillisecond);
