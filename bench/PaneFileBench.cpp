// Files of every shape in the list pane: many short paragraphs, the primes one per line, RTF
// that turns bold on and off at every other character, and one long paragraph of words. Each is
// timed from the load to the first paint, and by a key typed in its middle once it shows; the
// memory the pane then holds is a counter. The long paragraph is loaded again while another
// program holds the file open for writing: no lease, so its text is copied, as it was before the
// pane referred to a file's mapping.
#include "bench/PaneBenchSupport.h"

#include <QFile>
#include <QTest>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

struct FileShape {
    const char *name;
    std::function<std::string()> make;
};

std::string ShortLines()
{
    std::string text;
    for (int i = 0; i < 700000; ++i)
        text += i % 10 == 0 ? "\n" : "x\n";
    return text;
}

std::string PrimesOnePerLine()
{
    std::string text = ListTo(11000000).Text();
    for (char &c : text) {
        if (c == ' ')
            c = '\n';
    }
    return text;
}

std::string AlternatingBold()
{
    std::string text = "{\\rtf1\\ansi ";
    while (text.size() < 1000000)
        text += "{\\b a}b";
    return text + "}";
}

std::string LongParagraph()
{
    std::string text;
    for (int i = 0; text.size() < (std::size_t(256) << 20); ++i)
        text += "mot" + std::to_string(i % 977) + ' ';
    return text;
}

const FileShape kShapes[] = {
    {"ShortLines", ShortLines},
    {"PrimesOnePerLine", PrimesOnePerLine},
    {"AlternatingBold", AlternatingBold},
    {"LongParagraph", LongParagraph},
};

class FileInFolder {
public:
    explicit FileInFolder(const FileShape &shape) : name_(folder_.filePath(QStringLiteral("Nombre premier.txt")))
    {
        const std::string bytes = shape.make();
        QFile file(name_);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes.data(), qint64(bytes.size()));
        size_ = bytes.size();
    }
    const QString &Name() const { return name_; }
    std::size_t Size() const { return size_; }

private:
    QTemporaryDir folder_;
    QString name_;
    std::size_t size_ = 0;
};

void BM_PaneFileLoad(benchmark::State &state, const FileShape &shape, bool openForWriting)
{
    const FileInFolder file(shape);
    QFile writer(file.Name());
    if (openForWriting && !writer.open(QIODevice::ReadWrite))
        state.SkipWithError("the file does not open for writing");
    ShownPane shown;
    const std::int64_t before = AllocatedBytes();
    for (auto _ : state) {
        shown.pane.Lines->LoadFromFile(file.Name());
        shown.pane.viewport()->repaint();
    }
    state.counters["file_bytes"] = double(file.Size());
    state.counters["held_bytes"] = double(AllocatedBytes() - before);
}

void BM_PaneFileKeystroke(benchmark::State &state, const FileShape &shape)
{
    const FileInFolder file(shape);
    ShownPane shown;
    shown.pane.Lines->LoadFromFile(file.Name());
    shown.Settle();
    const pane::Position middle = shown.pane.Document().Length() / 2;
    shown.pane.setFocus();
    shown.pane.SetSelection({middle, middle});
    for (auto _ : state) {
        QTest::keyClick(&shown.pane, Qt::Key_X);
        shown.pane.viewport()->repaint();
    }
}

// Registered by hand: one benchmark a shape, named after it.
const bool kRegistered = [] {
    for (const FileShape &shape : kShapes) {
        benchmark::RegisterBenchmark((std::string("BM_PaneFile/Load/") + shape.name).c_str(), BM_PaneFileLoad, shape, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_PaneFile/Keystroke/") + shape.name).c_str(), BM_PaneFileKeystroke,
                                     shape)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_PaneFile/LoadOpenForWriting/LongParagraph", BM_PaneFileLoad, kShapes[3], true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
