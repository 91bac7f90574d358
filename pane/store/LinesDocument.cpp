/*
 * Builds a document from Windows-1252 lines, either through the builder on this thread or by
 * filling ready-made chunks on several. The second way needs each byte to become one character, so
 * that a chunk's index alone tells which bytes it holds and workers need no lock. The builder
 * starts with a fresh format table, and `format` is a number in that one.
 */
#include "pane/store/LinesDocument.h"

#include "pane/store/DocumentBuilder.h"

#include "base/Threads.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace pane::store {
namespace {

// Below this a second thread costs more than it saves.
constexpr std::size_t kBytesPerPart = std::size_t(32) << 20;

using Chunks = std::vector<std::unique_ptr<TextChunk>>;

std::string_view TextOfChunk(std::string_view bytes, std::size_t index)
{
    return bytes.substr(index * TextChunk::kTargetLength, TextChunk::kTargetLength);
}

void FillChunks(Chunks &chunks, std::size_t from, std::size_t to, std::string_view bytes, FormatId format)
{
    for (std::size_t index = from; index < to; ++index)
        chunks[index]->AppendWindows1252(TextOfChunk(bytes, index), format);
}

} // namespace

Document BuildWindows1252Lines(std::string_view bytes, FormatId format, std::size_t parts)
{
    if (parts == 0) {
        // 100 MiB gives 3 parts, if there are as many cores.
        parts = std::clamp<std::size_t>(bytes.size() / kBytesPerPart, 1, base::CoresGiven());
    }
    DocumentBuilder builder;
    // A CR LF pair shrinks to one character, which would shift the text of every later chunk.
    if (parts <= 1 || bytes.find('\r') != std::string_view::npos) {
        builder.AppendWindows1252Lines(bytes, format);
        return builder.Finish();
    }
    Chunks chunks((bytes.size() + TextChunk::kTargetLength - 1) / TextChunk::kTargetLength);
    for (std::size_t index = 0; index < chunks.size(); ++index) {
        chunks[index] = std::make_unique<TextChunk>();
        chunks[index]->Reserve(std::uint32_t(TextOfChunk(bytes, index).size()));
    }
    // Rounded up so that no chunk is left over: 10 chunks in 4 parts go as 3, 3, 3 and 1.
    const std::size_t perPart = (chunks.size() + parts - 1) / parts;
    // Each worker takes the next part left.
    std::atomic<std::size_t> next{0};
    base::RunOnWorkers(unsigned(parts), [&] {
        for (std::size_t from = perPart * next++; from < chunks.size(); from = perPart * next++)
            FillChunks(chunks, from, std::min(chunks.size(), from + perPart), bytes, format);
    });
    // Appended by index, so the order in which workers finished does not matter.
    for (std::unique_ptr<TextChunk> &chunk : chunks)
        builder.AppendChunk(std::move(chunk));
    return builder.Finish();
}

} // namespace pane::store
