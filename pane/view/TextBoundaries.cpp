/*
 * Finds character and word boundaries near a position by copying a bounded stretch of the document
 * into a Window and stepping Qt's boundary finder through it. The functions that take a document
 * build a fresh Window with the finder already set on the position, then add the window's start to
 * turn the finder's offsets back into document positions. Nothing is kept between calls.
 * CharacterCount takes its text whole and needs no window.
 */
#include "pane/view/TextBoundaries.h"

#include <QString>
#include <QTextBoundaryFinder>

namespace pane::view {
namespace {

constexpr Position kWordWindow = 1024;
constexpr Position kCharacterWindow = 32;

// The text of [from, to) and a finder over it.
struct Window {
    // The members are initialised in the order they are declared, so `from` and `to` must stay
    // ahead of `text`, and `text` ahead of `finder`. Position 5000 with a reach of 1024 in a long
    // document gives [3976, 6024), with the finder at 1024.
    Window(const store::Document &document, Position at, Position reach, QTextBoundaryFinder::BoundaryType type)
        : from(std::max<Position>(at - reach, 0)), to(std::min(at + reach, document.Length())),
          text(QString::fromStdU16String(document.Text(from, to))), finder(type, text)
    {
        finder.setPosition(int(at - from));
    }
    Position from;
    Position to;
    QString text;
    QTextBoundaryFinder finder;
};

} // namespace

Position NextCharacter(const store::Document &document, Position at)
{
    if (at >= document.Length())
        return document.Length();
    Window window(document, at, kCharacterWindow, QTextBoundaryFinder::Grapheme);
    const qsizetype next = window.finder.toNextBoundary();
    return next < 0 ? at + 1 : window.from + next;
}

Position PreviousCharacter(const store::Document &document, Position at)
{
    if (at <= 0)
        return 0;
    Window window(document, at, kCharacterWindow, QTextBoundaryFinder::Grapheme);
    const qsizetype previous = window.finder.toPreviousBoundary();
    return previous < 0 ? at - 1 : window.from + previous;
}

Position NextWordStart(const store::Document &document, Position at)
{
    Window window(document, at, kWordWindow, QTextBoundaryFinder::Word);
    // The step comes before the test, so a caret already on a word's start moves on: in "one two",
    // 0 passes the word end at 3 and gives 4.
    for (qsizetype next = window.finder.toNextBoundary(); next >= 0; next = window.finder.toNextBoundary()) {
        if (window.finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            return window.from + next;
    }
    return window.to;
}

Position PreviousWordStart(const store::Document &document, Position at)
{
    Window window(document, at, kWordWindow, QTextBoundaryFinder::Word);
    for (qsizetype previous = window.finder.toPreviousBoundary(); previous >= 0;
         previous = window.finder.toPreviousBoundary()) {
        if (window.finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            return window.from + previous;
    }
    return window.from;
}

std::size_t CharacterCount(std::u16string_view text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, QString::fromUtf16(text.data(), qsizetype(text.size())));
    std::size_t count = 0;
    // The finder gives -1 past the last boundary and for an empty text, which counts 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

std::pair<Position, Position> WordAround(const store::Document &document, Position at)
{
    Window window(document, at, kWordWindow, QTextBoundaryFinder::Word);
    const bool atBoundary = window.finder.isAtBoundary();
    // Right after a word (a click on the right half of its last character, or past the end
    // of its row) is that word, not the space after it.
    const QTextBoundaryFinder::BoundaryReasons reasons = window.finder.boundaryReasons();
    if (atBoundary && (reasons & QTextBoundaryFinder::EndOfItem) && !(reasons & QTextBoundaryFinder::StartOfItem)) {
        const qsizetype start = window.finder.toPreviousBoundary();
        return {window.from + std::max<qsizetype>(start, 0), at};
    }
    const qsizetype end = window.finder.toNextBoundary();
    // Looking for the end moved the finder, so it goes back to `at` first. In "one two", 5 gives
    // {4, 7}.
    window.finder.setPosition(int(at - window.from));
    const qsizetype start = atBoundary ? at - window.from : window.finder.toPreviousBoundary();
    return {window.from + std::max<qsizetype>(start, 0), end < 0 ? window.to : window.from + end};
}

} // namespace pane::view
