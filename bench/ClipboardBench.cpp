// Another program reading the pane's copied list as plain text: from its request to the last
// byte read, and the memory the program keeps of it meanwhile, whole as Qt lends it (CopyText)
// or a piece at a time as X11's incremental transfer takes it (CopyTextInPieces); the peers, in
// the same run, are a copy of the same bytes to a fresh file and a read of them from the
// system's cache. Through the real window and xclip: bench/window/top_list.py.
#include "bench/PaneBenchSupport.h"

#include "pane/view/ClipboardData.h"
#include "pane/formats/ClipboardFormats.h"
#include "pane/view/TextPieces.h"

#include <QFile>
#include <QTemporaryFile>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The anonymous memory the process has from the system, as the kernel counts it when it
// chooses what to kill.
double AnonymousMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0)
            return std::stod(line.substr(8)) / 1024;
    return 0;
}

// What a reader does with the bytes: looks at each page.
std::uint64_t Touch(const char *bytes, std::size_t size)
{
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < size; at += 4096)
        sum += static_cast<unsigned char>(bytes[at]);
    return sum;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor of putting that many bytes where the system may reclaim them: a fresh file of the
// same bytes, written a piece at a time, as cat would. False when it cannot be written.
bool CopyToAFreshFile(const QString &file)
{
    QFile in(file);
    QTemporaryFile out(QStringLiteral("/var/tmp/quorvane-bench-XXXXXX"));
    std::vector<char> piece(std::size_t(4) << 20);
    bool copied = in.open(QIODevice::ReadOnly) && out.open();
    for (qint64 read; copied && (read = in.read(piece.data(), qint64(piece.size()))) > 0;)
        copied = out.write(piece.data(), read) == read;
    return copied;
}

// What another program reads as Qt gives it from the clipboard data (RTF; any window system
// but X11), whole: the bytes read.
std::size_t ReadWhole(const pane::store::Document &document)
{
    pane::view::ClipboardData copied(document.Copy(0, document.Length()), {}, [](const std::function<void()> &wait) { wait(); });
    const QByteArray text = copied.data(QStringLiteral("text/plain"));
    benchmark::DoNotOptimize(Touch(text.constData(), std::size_t(text.size())));
    return std::size_t(text.size());
}

// The same as X11's incremental transfer takes it from the pane, a piece at a time.
std::size_t ReadInPieces(const pane::store::Document &document)
{
    pane::view::TextPieces pieces(document.Copy(0, document.Length()), pane::formats::kServedInPieces);
    std::size_t read = 0;
    for (std::string_view piece = pieces.Next(); !piece.empty(); piece = pieces.Next()) {
        benchmark::DoNotOptimize(Touch(piece.data(), piece.size()));
        read += piece.size();
    }
    return pieces.Whole() ? read : 0;
}

template <bool inPieces> void BM_PaneCopyText(benchmark::State &state)
{
    const base::ListText &list = ListTo(static_cast<std::uint32_t>(state.range(0)));
    ShownPane shown;
    shown.pane.SetText(list);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("liste.txt"));
    {
        // The list's bytes a piece at a time: the longest is never held whole here.
        QFile out(file);
        bool written = out.open(QIODevice::WriteOnly);
        std::vector<char> piece(std::size_t(64) << 20);
        for (std::size_t at = 0; written && at < list.size(); at += piece.size()) {
            const std::size_t length = std::min(piece.size(), list.size() - at);
            list.Described()->ReadLong(std::int64_t(at), length, piece.data());
            written = out.write(piece.data(), qint64(length)) == qint64(length);
        }
        // On disk before the timing: its pages waiting to be written would slow the copy's own.
        if (!written || !out.flush() || fsync(out.handle()) != 0)
            state.SkipWithError("the peer's file could not be written");
    }
    const pane::store::Document &document = shown.pane.Document();
    // Once first, untimed: the memory the system gives a program for the first time costs far
    // more on some machines than memory it gave before, and the copy and its peer should meet
    // the same.
    if (!CopyToAFreshFile(file))
        state.SkipWithError("the peer's copy could not be written");
    for (auto _ : state) {
        const double anonymousBefore = AnonymousMegabytes();
        auto start = std::chrono::steady_clock::now();
        const std::size_t given = inPieces ? ReadInPieces(document) : ReadWhole(document);
        state.counters["copy_s"] = SecondsSince(start);
        state.counters["copy_anon_MB"] = AnonymousMegabytes() - anonymousBefore;
        if (given != list.size())
            state.SkipWithError("the copy is not the list");
        start = std::chrono::steady_clock::now();
        if (!CopyToAFreshFile(file))
            state.SkipWithError("the peer's copy could not be written");
        state.counters["write_file_s"] = SecondsSince(start);
        start = std::chrono::steady_clock::now();
        QFile in(file);
        std::vector<char> buffer(std::size_t(1) << 20);
        std::uint64_t sum = 0;
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("the peer's file could not be read");
        for (qint64 read; (read = in.read(buffer.data(), qint64(buffer.size()))) > 0;)
            sum += Touch(buffer.data(), std::size_t(read));
        benchmark::DoNotOptimize(sum);
        state.counters["read_file_s"] = SecondsSince(start);
    }
    state.counters["chars"] = double(list.size());
}

} // namespace

void CopySizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(100000000)->Arg(4294967290)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

BENCHMARK(BM_PaneCopyText<false>)->Name("BM_Pane/CopyText")->Apply(CopySizes);
BENCHMARK(BM_PaneCopyText<true>)->Name("BM_Pane/CopyTextInPieces")->Apply(CopySizes);
