// The list pane with the lists of real searches, as the user feels them: a list put in and
// painted, a key typed at its end, a page down from its middle, Ctrl+End from its start, the
// results file saved and loaded back; and a bare Qt text editor given the list to 10^6, the
// reference, in the same run.
#include "bench/PaneBenchSupport.h"

#include "base/KeptUntilDescribed.h"
#include "primes/PrimeListRecognizer.h"
#include "primes/PrimeState.h"
#include "tests/support/DocumentChecks.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextEdit>

#include <chrono>
#include <cstdlib>

#include <benchmark/benchmark.h>

namespace {

std::uint32_t LimitOf(const benchmark::State &state)
{
    return static_cast<std::uint32_t>(state.range(0));
}

void Characters(benchmark::State &state, std::size_t characters)
{
    state.counters["chars"] = double(characters);
}

void BM_PaneBareSetText(benchmark::State &state)
{
    const QString list = QString::fromLatin1(ListTo(LimitOf(state)).Text());
    QTextEdit editor;
    editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor.resize(482, 192);
    editor.show();
    for (auto _ : state) {
        editor.setPlainText(list);
        editor.viewport()->repaint();
    }
    Characters(state, std::size_t(list.size()));
}

void BM_PaneSetText(benchmark::State &state)
{
    const base::ListText &list = ListTo(LimitOf(state));
    ShownPane shown;
    for (auto _ : state) {
        shown.pane.SetText(list);
        shown.pane.viewport()->repaint();
    }
    Characters(state, list.size());
}

// The pane's own memory for a list, per character: what it holds from the allocator.
void BM_PaneMemory(benchmark::State &state)
{
    const base::ListText &list = ListTo(LimitOf(state));
    double perCharacter = 0;
    for (auto _ : state) {
        auto shown = std::make_unique<ShownPane>();
        const std::int64_t before = AllocatedBytes();
        shown->SetTextAndSettle(list);
        shown->pane.viewport()->repaint();
        perCharacter = double(AllocatedBytes() - before) / double(list.size());
    }
    state.counters["bytes_per_char"] = perCharacter;
    Characters(state, list.size());
}

void BM_PaneKeystroke(benchmark::State &state)
{
    const base::ListText &list = ListTo(LimitOf(state));
    ShownPane shown;
    shown.SetTextAndSettle(list);
    shown.pane.setFocus();
    shown.pane.SetSelection({pane::Position(list.size()), pane::Position(list.size())});
    for (auto _ : state) {
        QTest::keyClick(&shown.pane, Qt::Key_X);
        shown.pane.viewport()->repaint();
    }
    Characters(state, list.size());
}

void BM_PanePageDown(benchmark::State &state)
{
    const base::ListText &list = ListTo(LimitOf(state));
    const pane::Position middle = pane::Position(list.size() / 2);
    ShownPane shown;
    shown.SetTextAndSettle(list);
    int pages = 0;
    for (auto _ : state) {
        if (pages++ % 64 == 0) {
            state.PauseTiming();
            shown.pane.SetSelection({middle, middle});
            state.ResumeTiming();
        }
        QTest::keyClick(&shown.pane, Qt::Key_PageDown);
        shown.pane.viewport()->repaint();
    }
    Characters(state, list.size());
}

void BM_PaneCtrlEnd(benchmark::State &state)
{
    const base::ListText &list = ListTo(LimitOf(state));
    ShownPane shown;
    shown.SetTextAndSettle(list);
    for (auto _ : state) {
        state.PauseTiming();
        shown.pane.SetSelection({});
        shown.pane.viewport()->repaint();
        state.ResumeTiming();
        QTest::keyClick(&shown.pane, Qt::Key_End, Qt::ControlModifier);
        shown.pane.viewport()->repaint();
    }
    Characters(state, list.size());
}

void BM_PaneSave(benchmark::State &state)
{
    const base::ListText &list = ListTo(LimitOf(state));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Nombre premier.txt"));
    ShownPane shown;
    shown.pane.SetText(list);
    for (auto _ : state)
        shown.pane.Lines->SaveToFile(file);
    Characters(state, list.size());
}

// As the window loads a list: described, once told from its text. Held: the same file read
// into chunks, as any other text is, the reference in the same run.
template <bool Described> void BM_PaneLoad(benchmark::State &state)
{
    const base::ListText &list = ListTo(LimitOf(state));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Nombre premier.txt"));
    ShownPane shown;
    const PrimeListRecognizer recognizer;
    if (Described)
        shown.pane.Lines->DescribeWith(&recognizer);
    shown.pane.SetText(list);
    const pane::store::Document saved(shown.pane.Document().Copy(0, shown.pane.Document().Length()));
    shown.pane.Lines->SaveToFile(file);
    for (auto _ : state) {
        shown.pane.Lines->LoadFromFile(file);
        shown.pane.viewport()->repaint();
    }
    if (!pane::store::SameContent(shown.pane.Document(), saved))
        state.SkipWithError("the file did not load back to the same text");
    Characters(state, list.size());
}

// Whether a document holds exactly the list, compared a span at a time: a copy of the longest
// list would be two gigabytes more.
bool HoldsText(const pane::store::Document &document, const base::ListText &list)
{
    bool same = document.Length() == pane::Position(list.size());
    std::string expected;
    document.ForEachSpan(0, document.Length(), [&](pane::Position start, const pane::store::TextSpan &span) {
        expected.resize(span.length);
        list.Described()->Read(start, span.length, expected.data());
        same = same && span.narrow && expected.compare(0, span.length, span.narrow, span.length) == 0;
        return same;
    });
    return same;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The longest list the limit field allows, 2,178,719,347 characters: put in the pane, saved to
// a file of the size it must have (beside cp and sync), and loaded back to the same text
// (beside cat of the file; described_s: until the list is found in it, after the load).
// When a load's start first paints: from the load's start to the viewport's first paint while
// the start of the file shows.
class LoadingStartPainted : public QObject {
public:
    explicit LoadingStartPainted(TRichEdit &pane) : pane_(pane) { pane_.viewport()->installEventFilter(this); }
    ~LoadingStartPainted() override { pane_.viewport()->removeEventFilter(this); }
    void Start()
    {
        start_ = std::chrono::steady_clock::now();
        seconds_ = -1;
    }
    double Seconds() const { return seconds_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && seconds_ < 0 && pane_.LoadingStart())
            seconds_ = SecondsSince(start_);
        return false;
    }

private:
    TRichEdit &pane_;
    std::chrono::steady_clock::time_point start_;
    double seconds_ = -1;
};

// Ctrl+E of the pane into `file`, and its peer: the same bytes copied and put on disk by the
// system's own tools.
void SaveBesideItsPeer(benchmark::State &state, TRichEdit &pane, const QString &file)
{
    auto start = std::chrono::steady_clock::now();
    pane.Lines->SaveToFile(file);
    state.counters["save_s"] = SecondsSince(start);
    start = std::chrono::steady_clock::now();
    const std::string copy = "cp '" + file.toStdString() + "' '" + file.toStdString() + ".copie' && sync";
    if (std::system(copy.c_str()) != 0)
        state.SkipWithError("cp and sync did not run");
    state.counters["cp_sync_s"] = SecondsSince(start);
    QFile::remove(file + QStringLiteral(".copie"));
}

// Waits until every long run of a loaded file that is described aside has been.
void WaitUntilDescribed(const pane::store::Document &document)
{
    const base::DescribedText *waited = nullptr;
    for (std::size_t index = 0; index < document.ChunkCount(); ++index) {
        const base::DescribedText *text = document.Chunk(index).Described().get();
        if (text == waited)
            continue;
        if (const auto *run = dynamic_cast<const base::KeptUntilDescribed *>(text))
            run->WaitUntilDescribed();
        waited = text;
    }
}

// A read of the file from the page cache, the load's floor.
void CatBesideTheLoad(benchmark::State &state, const QString &file)
{
    const auto start = std::chrono::steady_clock::now();
    if (std::system(("cat '" + file.toStdString() + "' > /dev/null").c_str()) != 0)
        state.SkipWithError("cat did not run");
    state.counters["cat_s"] = SecondsSince(start);
}

void BM_PaneTopLimit(benchmark::State &state)
{
    const base::ListText &list = ListTo(LimitOf(state));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Nombre premier.txt"));
    ShownPane shown;
    const PrimeListRecognizer recognizer;
    shown.pane.Lines->DescribeWith(&recognizer);
    // The file is the list inside the RTF that frames any one-line text in the pane's format.
    shown.pane.SetText("x");
    shown.pane.Lines->SaveToFile(file);
    const qint64 frame = QFileInfo(file).size() - 1;
    LoadingStartPainted firstScreen(shown.pane);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        shown.pane.SetText(list);
        shown.pane.viewport()->repaint();
        state.counters["set_s"] = SecondsSince(start);
        SaveBesideItsPeer(state, shown.pane, file);
        if (QFileInfo(file).size() != frame + qint64(list.size()))
            state.SkipWithError("the saved file does not have the list's size");
        CatBesideTheLoad(state, file);
        start = std::chrono::steady_clock::now();
        firstScreen.Start();
        shown.pane.Lines->LoadFromFile(file);
        shown.pane.viewport()->repaint();
        state.counters["load_s"] = SecondsSince(start);
        state.counters["first_screen_s"] = firstScreen.Seconds();
        // The list found in the file after the load, on a thread of its own.
        WaitUntilDescribed(shown.pane.Document());
        state.counters["described_s"] = SecondsSince(start);
        if (!HoldsText(shown.pane.Document(), list))
            state.SkipWithError("the file did not load back to the same text");
        // The list with a key typed at its end, saved and loaded back: described again.
        const auto end = pane::Position(list.size());
        shown.pane.SetSelection({end, end});
        QTest::keyClick(&shown.pane, Qt::Key_Z);
        shown.pane.Lines->SaveToFile(file);
        const std::int64_t before = AllocatedBytes();
        start = std::chrono::steady_clock::now();
        shown.pane.Lines->LoadFromFile(file);
        shown.pane.viewport()->repaint();
        state.counters["edited_load_s"] = SecondsSince(start);
        state.counters["edited_held_MB"] = double(AllocatedBytes() - before) / 1e6;
        if (shown.pane.Document().Length() != end + 1)
            state.SkipWithError("the edited list did not load back whole");
    }
    Characters(state, list.size());
}

// Ctrl+E of a list in a window that only searched it (nothing copied, nothing saved before),
// beside cp and sync of the same bytes (the row's time is both: read save_s and cp_sync_s):
// the window's state and pane are new each time.
void BM_PaneSaveFirst(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Nombre premier.txt"));
    for (auto _ : state) {
        state.PauseTiming();
        auto primes = std::make_unique<PrimeState>();
        auto shown = std::make_unique<ShownPane>();
        primes->Limit = LimitOf(state);
        primes->SearchPrimes();
        shown->pane.SetText(primes->Results);
        shown->pane.viewport()->repaint();
        QFile::remove(file);
        state.ResumeTiming();
        SaveBesideItsPeer(state, shown->pane, file);
    }
}

// From Enter to the list on screen, as the window does it: the search, the list into the pane,
// the pane painted. Warm: the window searched the same limit before.
void BM_PaneSearch(benchmark::State &state)
{
    PrimeState primes;
    primes.Limit = LimitOf(state);
    primes.SearchPrimes();
    ShownPane shown;
    for (auto _ : state) {
        primes.SearchPrimes();
        shown.pane.SetText(primes.Results);
        shown.pane.viewport()->repaint();
    }
    Characters(state, primes.Results.size());
}

// The same in a window that never searched: its state and pane are new.
void BM_PaneSearchFirst(benchmark::State &state)
{
    std::size_t characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto primes = std::make_unique<PrimeState>();
        auto shown = std::make_unique<ShownPane>();
        primes->Limit = LimitOf(state);
        state.ResumeTiming();
        primes->SearchPrimes();
        shown->pane.SetText(primes->Results);
        shown->pane.viewport()->repaint();
        characters = primes->Results.size();
    }
    Characters(state, characters);
}

// From the list shown to every line counted (the scroll bar exact), the window idle meanwhile;
// and the same after the pane's width changed.
void BM_PaneLinesCounted(benchmark::State &state)
{
    const base::ListText &list = ListTo(LimitOf(state));
    ShownPane shown;
    for (auto _ : state) {
        shown.pane.SetText(list);
        shown.Settle();
    }
    Characters(state, list.size());
}

void BM_PaneResized(benchmark::State &state)
{
    const base::ListText &list = ListTo(LimitOf(state));
    ShownPane shown;
    shown.SetTextAndSettle(list);
    int width = 482;
    for (auto _ : state) {
        width = width == 482 ? 481 : 482;
        shown.pane.resize(width, 192);
        shown.Settle();
    }
    Characters(state, list.size());
}

void Limits(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(1000000)->Arg(100000000)->Arg(1000000000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_PaneBareSetText)->Name("BM_Pane/BareSetText")->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaneSetText)->Name("BM_Pane/SetText")->Apply(Limits);
BENCHMARK(BM_PaneKeystroke)->Name("BM_Pane/Keystroke")->Apply(Limits);
BENCHMARK(BM_PanePageDown)->Name("BM_Pane/PageDown")->Apply(Limits);
BENCHMARK(BM_PaneCtrlEnd)->Name("BM_Pane/CtrlEnd")->Apply(Limits);
BENCHMARK(BM_PaneSave)->Name("BM_Pane/Save")->Apply(Limits);
BENCHMARK(BM_PaneLoad<true>)->Name("BM_Pane/Load")->Apply(Limits);
BENCHMARK(BM_PaneLoad<false>)->Name("BM_Pane/LoadHeld")->Apply(Limits);
BENCHMARK(BM_PaneMemory)->Name("BM_Pane/Memory")->Apply(Limits)->Iterations(1);
BENCHMARK(BM_PaneSearch)->Name("BM_Pane/Search")->Apply(Limits)->Arg(kTopLimit);
BENCHMARK(BM_PaneSearchFirst)->Name("BM_Pane/SearchFirst")->Arg(1000000000)->Arg(kTopLimit)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaneLinesCounted)->Name("BM_Pane/LinesCounted")->Apply(Limits)->Arg(kTopLimit);
BENCHMARK(BM_PaneResized)->Name("BM_Pane/Resized")->Apply(Limits)->Arg(kTopLimit);
BENCHMARK(BM_PaneSaveFirst)->Name("BM_Pane/SaveFirst")->Arg(kTopLimit)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PaneTopLimit)->Name("BM_Pane/TopLimit")->Arg(kTopLimit)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
