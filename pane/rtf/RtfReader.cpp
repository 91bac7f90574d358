#include "pane/rtf/RtfReader.h"

#include "base/Utf16.h"
#include "base/Windows1252.h"
#include "pane/rtf/CodePage.h"
#include "pane/rtf/ColorTable.h"
#include "pane/rtf/ControlCharacters.h"
#include "pane/rtf/FontEntry.h"
#include "pane/rtf/FontTable.h"
#include "pane/rtf/GroupStack.h"
#include "pane/rtf/ListLabel.h"
#include "pane/rtf/RtfControlWords.h"
#include "pane/rtf/TableRow.h"
#include "pane/rtf/TextRun.h"
#include "pane/store/DocumentBuilder.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pane::rtf {
namespace {

constexpr long long kMaxParameter = 2147483647;
// The raise of \up and \dn without a parameter, in half-points.
constexpr int kDefaultRaise = 6;
// The size of text that no \fs gives one.
constexpr int kRtfDefaultHalfPoints = 24;
// The largest size a format holds (16 bits).
constexpr int kMaxHalfPoints = 32767;
// Lengths beyond 22 inches, more tab stops than a page could show, and raises beyond a hundred
// points are noise.
constexpr int kMaxLength = 31680;
constexpr std::size_t kMaxTabs = 64;
constexpr int kMaxRaise = 200;
// Text of another code page is decoded in pieces of this many bytes, so that a long run is
// never held whole, nor twice.
constexpr std::size_t kDecodePiece = std::size_t{1} << 16;

bool EndsTextUnit(WordKind kind)
{
    return kind == WordKind::ParagraphBreak || kind == WordKind::SectionBreak || kind == WordKind::Cell
        || kind == WordKind::Row;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class RtfReader {
public:
    RtfReader(std::string_view input, const base::TextRecognizer *recognizer) : in_(input), groups_(input.size())
    {
        builder_.DescribeWith(recognizer);
    }

    std::optional<store::Document> Read()
    {
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                if (!OpenGroup())
                    return std::nullopt;
            } else if (c == '}') {
                ++pos_;
                if (CloseGroup())
                    break;
            } else if (c == '\\') {
                ReadControl();
                groupJustOpened_ = false;
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                ReadTextBytes();
                groupJustOpened_ = false;
            }
        }
        FlushPending();
        // A break still pending ends the last paragraph; it starts no empty one, and its format
        // is the last paragraph's.
        store::Document document = builder_.Finish();
        document.SetLastParagraph(pendingBreak_ ? pendingBreakParagraph_ : ParagraphRefOf(WithBullet(openParagraph_)));
        return document;
    }

private:
    const GroupState &State() const { return groups_.Top(); }
    GroupState &ChangeState() { return groups_.Change(); }

    bool OpenGroup()
    {
        EndGroupBoundary();
        groupJustOpened_ = true;
        return groups_.Open();
    }

    // True when the document's own group has closed.
    bool CloseGroup()
    {
        EndGroupBoundary();
        if (State().destination == Destination::FontTable && fontEntry_.Open())
            FinishFontEntry();
        if (State().destination == Destination::ListLabel
            && (!groups_.Outer() || groups_.Outer()->destination != Destination::ListLabel))
            AppendText(labels_.FinishLabel());
        if (State().destination == Destination::LegacyList
            && (!groups_.Outer() || groups_.Outer()->destination != Destination::LegacyList))
            labels_.FinishOldStyle();
        groups_.Close();
        formatChanged_ = true;   // a label's text, just put in, was in the group's format
        return groups_.Empty();
    }

    void EndGroupBoundary()
    {
        FlushPending();
        fallbackToSkip_ = 0;
        destinationMark_ = false;
        formatChanged_ = true;
    }

    void ReadTextBytes()
    {
        const std::size_t start = pos_;
        const TextRun run = TextRunFrom(in_, pos_);
        pos_ = run.end;
        TakeBytes(in_.substr(start, pos_ - start), false, run.firstControl - start);
    }

    // Text bytes, literal or from \'hh; a literal ';' ends an entry of the font and colour tables.
    // The first `plain` of them are known to hold no control character.
    void TakeBytes(std::string_view bytes, bool escaped, std::size_t plain = 0)
    {
        const std::size_t skipped = std::min<std::size_t>(fallbackToSkip_, bytes.size());
        fallbackToSkip_ -= int(skipped);
        bytes.remove_prefix(skipped);
        plain -= std::min(plain, skipped);
        switch (State().destination) {
        case Destination::Text:
            if (bytes.empty())
                break;
            // Windows-1252 bytes are whole characters: they go straight into the document.
            // Other code pages wait until the run ends, so that a double-byte character stays whole.
            if (pending_.empty() && CurrentCodePage() == kWindows1252) {
                // Only an escape can be a line feed: a literal one is no text.
                if (escaped)
                    SplitAtLineFeeds(bytes, [&](std::string_view piece) { AppendWindows1252(piece); });
                else
                    AppendWindows1252(bytes, plain);
            } else {
                Collect(bytes);
            }
            break;
        case Destination::FontTable:
            while (!bytes.empty()) {
                const std::size_t end = escaped ? std::string_view::npos : bytes.find(';');
                Collect(bytes.substr(0, end));
                if (end == std::string_view::npos)
                    break;
                FinishFontEntry();
                bytes.remove_prefix(end + 1);
            }
            break;
        case Destination::ListLabel:
        case Destination::LegacyListLabel:
            Collect(bytes);
            break;
        case Destination::DefaultCharacters:
        case Destination::LegacyList:
            break;
        case Destination::ColorTable:
            if (!escaped) {
                for (const char c : bytes) {
                    if (c == ';')
                        FinishColorEntry();
                }
            }
            break;
        case Destination::Skipped:
            break;
        }
    }

    // Bytes that wait to be decoded with the rest of their run; a long run is decoded a piece
    // at a time as it comes.
    void Collect(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const std::size_t take = std::min(bytes.size(), kDecodePiece);
            pending_.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            if (pending_.size() >= kDecodePiece)
                DecodePending(false);
        }
    }

    void TakeCharacter(char32_t character)
    {
        if (fallbackToSkip_ > 0) {
            --fallbackToSkip_;
            return;
        }
        FlushPending();
        if (character > 0x10FFFF)
            character = 0xFFFD;
        if (character > 0xFFFF) {
            const char16_t pair[2] = {base::HighSurrogateOf(character), base::LowSurrogateOf(character)};
            Emit(std::u16string_view(pair, 2));
        } else {
            const char16_t unit = char16_t(character);
            Emit(std::u16string_view(&unit, 1));
        }
    }

    void ReadControl()
    {
        ++pos_;   // the backslash
        if (pos_ >= in_.size())
            return;
        const char first = in_[pos_];
        if (!IsLetter(first)) {
            ++pos_;
            ReadSymbol(first);
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < in_.size() && IsLetter(in_[pos_]))
            ++pos_;
        const std::string_view word = in_.substr(start, pos_ - start);
        bool negative = false;
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        bool hasParameter = false;
        long long parameter = 0;
        while (pos_ < in_.size() && IsDigit(in_[pos_])) {
            hasParameter = true;
            parameter = std::min(parameter * 10 + (in_[pos_] - '0'), kMaxParameter);
            ++pos_;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        HandleWord(LookUpControlWord(word), hasParameter, int(negative ? -parameter : parameter));
    }

    void ReadSymbol(char symbol)
    {
        switch (symbol) {
        case '\'': {
            const std::size_t start = pos_;
            const int high = ReadHexDigit();
            const int low = high < 0 ? -1 : ReadHexDigit();
            if (low < 0) {
                pos_ = start;
                return;   // a broken escape is dropped
            }
            const char byte = char(high * 16 + low);
            TakeBytes(std::string_view(&byte, 1), true);
            return;
        }
        case '\\':
        case '{':
        case '}':
            TakeBytes(std::string_view(&symbol, 1), true);
            return;
        case '*':
            // Only right after a group's brace: elsewhere (StarWriter writes `{\b0\*\cs7 text}`)
            // it marks nothing.
            destinationMark_ = groupJustOpened_;
            return;
        case '\r':
        case '\n':
            HandleWord(ControlWord{WordKind::ParagraphBreak}, false, 0);
            return;
        case '~':
            HandleWord(ControlWord{WordKind::Character, 0xA0}, false, 0);
            return;
        case '_':
            HandleWord(ControlWord{WordKind::Character, 0x2011}, false, 0);
            return;
        case '-':   // the optional hyphen, kept so that a save writes it back
            HandleWord(ControlWord{WordKind::Character, 0xAD}, false, 0);
            return;
        default:   // index and formula marks: nothing to show
            HandleWord(ControlWord{}, false, 0);
            return;
        }
    }

    // One digit of a \'hh escape; line ends before it are noise here too, as writers that wrap
    // their lines at a fixed width may split an escape.
    int ReadHexDigit()
    {
        while (pos_ < in_.size() && (in_[pos_] == '\r' || in_[pos_] == '\n'))
            ++pos_;
        const int digit = pos_ < in_.size() ? HexValue(in_[pos_]) : -1;
        if (digit >= 0)
            ++pos_;
        return digit;
    }

    void HandleWord(ControlWord word, bool hasParameter, int parameter)
    {
        const bool marked = std::exchange(destinationMark_, false);
        if (word.kind == WordKind::Binary) {
            // Raw bytes that must not be parsed; a count past the end stops at the end.
            const std::size_t count = std::max(parameter, 0);
            pos_ += std::min(count, in_.size() - pos_);
            return;
        }
        if (fallbackToSkip_ > 0 && word.kind != WordKind::Character) {
            --fallbackToSkip_;
            return;
        }
        FlushPending();
        if (marked && !IsDestination(word.kind)) {
            ChangeState().destination = Destination::Skipped;   // an ignorable destination we do not know
            return;
        }
        HandleDocumentWord(word, hasParameter, parameter);
        switch (State().destination) {
        case Destination::Text:
            HandleTextWord(word, hasParameter, parameter);
            break;
        case Destination::FontTable:
            HandleFontTableWord(word, parameter);
            break;
        case Destination::ColorTable:
            HandleColorTableWord(word, parameter);
            break;
        case Destination::ListLabel:
            // Its characters and their formats; it ends no paragraph, cell or row.
            if (!EndsTextUnit(word.kind))
                HandleTextWord(word, hasParameter, parameter);
            break;
        case Destination::DefaultCharacters:
            if (word.kind == WordKind::Font)
                defaultCharactersFont_ = parameter;
            else if (word.kind == WordKind::FontSize)
                defaultCharactersHalfPoints_ = hasParameter ? std::clamp(parameter, 0, kMaxHalfPoints) : kRtfDefaultHalfPoints;
            break;
        case Destination::LegacyList:
            if (word.kind == WordKind::LegacyBullet)
                labels_.OldStyleOfBullets();
            break;
        case Destination::LegacyListLabel:
            if (word.kind == WordKind::Character || word.kind == WordKind::Unicode)
                HandleTextWord(word, hasParameter, parameter);
            break;
        case Destination::Skipped:
            break;
        }
        if (IsDestination(word.kind))
            EnterDestination(word.kind);
    }

    void HandleDocumentWord(ControlWord word, bool hasParameter, int parameter)
    {
        switch (word.kind) {
        case WordKind::DefaultTab:
            // The document's, as a file can hold only one: from its head, for every paragraph;
            // a later one would leave the paragraphs read before it with another.
            if (parameter > 0 && builder_.Length() == 0 && !pendingBreak_) {
                defaultTab_ = std::min(parameter, kMaxLength);
                groups_.ChangeEvery([&](GroupState &state) { state.paragraph.defaultTab = defaultTab_; });
            }
            break;
        case WordKind::DefaultFont:
            defaultFont_ = hasParameter ? parameter : 0;
            break;
        case WordKind::AnsiCodePage:
            if (parameter > 0)
                codePage_ = parameter;
            break;
        case WordKind::CharacterSet:
            codePage_ = word.value;
            break;
        case WordKind::UnicodeSkip:
            ChangeState().unicodeSkip = std::clamp(parameter, 0, 255);
            break;
        default:
            break;
        }
    }

    // A footnote's text stands in its paragraph, after its mark: its own paragraphs and cells
    // are lines and tabs of it.
    void HandleNoteWord(ControlWord word)
    {
        const char16_t separator = word.kind == WordKind::Cell ? u'\t' : u'\u2028';
        AppendText(std::u16string_view(&separator, 1));
    }

    // The mark of the footnote that follows, as its number: the file's own marks are numbered
    // in turn, as a word processor shows them.
    void TakeNoteMark()
    {
        if (State().inNote)
            return;   // the note repeats its mark at its start: it shows once, before the note
        const std::string number = std::to_string(++noteMarks_);
        EmitPendingBreaks();   // in the format of the text before the mark
        inNoteMark_ = formatChanged_ = true;
        AppendWindows1252(number);
        inNoteMark_ = false;
        formatChanged_ = true;
    }

    void HandleTextWord(ControlWord word, bool hasParameter, int parameter)
    {
        const bool on = !hasParameter || parameter != 0;
        if (State().inNote && EndsTextUnit(word.kind)) {
            HandleNoteWord(word);
            return;
        }
        switch (word.kind) {
        case WordKind::SectionBreak:
            // A section's end ends its paragraph, unless that paragraph has just ended.
            if (pendingBreak_)
                return;
            [[fallthrough]];
        case WordKind::ParagraphBreak:
            if (State().inTable) {
                // A cell's paragraphs are lines of its row; its last one ends with the cell.
                row_.EndParagraphInCell();
                return;
            }
            // The break before it goes in now, as text or a break follows it.
            EmitPendingBreaks();
            PendBreak(WithBullet(State().paragraph));
            return;
        case WordKind::Cell:
            row_.EndCell();
            return;
        case WordKind::Row: {
            // A row is one paragraph, its cells separated by tabs at their left edges.
            row_.EndRow();
            EmitPendingBreaks();
            store::ParagraphFormat row = WithBullet(State().paragraph);
            row.tabs.clear();
            for (const store::Twips edge : row_.InnerEdges())
                AddTab(row, store::TabStop{std::max(edge, 0)});
            PendBreak(row);
            return;
        }
        case WordKind::RowDefaults:
            row_.Restart();
            return;
        case WordKind::CellEdge:
            row_.AddCellEdge(Length(parameter));
            return;
        case WordKind::FootnoteMark:
            TakeNoteMark();
            return;
        case WordKind::Character:
            TakeCharacter(char32_t(word.value));
            return;
        case WordKind::Unicode:
            TakeCharacter(char32_t(parameter < 0 ? parameter + 0x10000 : parameter));
            fallbackToSkip_ = State().unicodeSkip;
            return;
        default:
            break;
        }
        if (ChangesParagraph(word.kind))
            HandleParagraphWord(word, parameter, on);
        else if (ChangesCharacters(word.kind))
            HandleCharacterWord(word, hasParameter, parameter, on);
    }

    static bool ChangesParagraph(WordKind kind)
    {
        return kind == WordKind::InTable || (kind >= WordKind::ParagraphDefault && kind <= WordKind::TabPosition);
    }

    static bool ChangesCharacters(WordKind kind)
    {
        return (kind >= WordKind::Plain && kind <= WordKind::Hidden) || (kind >= WordKind::Strike && kind <= WordKind::Highlight);
    }

    void HandleParagraphWord(ControlWord word, int parameter, bool on)
    {
        GroupState &state = ChangeState();
        switch (word.kind) {
        case WordKind::InTable:
            state.inTable = true;
            return;
        case WordKind::ParagraphDefault:
            state.paragraph = store::ParagraphFormat{};
            state.paragraph.defaultTab = defaultTab_;
            state.inTable = false;
            tabKind_ = store::TabStop::Kind::Left;
            return;
        case WordKind::Alignment: state.paragraph.alignment = store::ParagraphFormat::Alignment(word.value); return;
        case WordKind::LeftIndent: state.paragraph.leftIndent = Length(parameter); return;
        case WordKind::RightIndent: state.paragraph.rightIndent = Length(parameter); return;
        case WordKind::FirstLineIndent: state.paragraph.firstLineIndent = Length(parameter); return;
        case WordKind::SpaceBefore: state.paragraph.spaceBefore = std::max(Length(parameter), 0); return;
        case WordKind::SpaceAfter: state.paragraph.spaceAfter = std::max(Length(parameter), 0); return;
        case WordKind::LineSpacing: state.paragraph.lineSpacing = Length(parameter); return;
        case WordKind::LineMultiple: state.paragraph.lineMultiple = on; return;
        case WordKind::TabKind: tabKind_ = store::TabStop::Kind(word.value); return;
        case WordKind::TabPosition:
            AddTab(state.paragraph, store::TabStop{std::max(Length(parameter), 0), tabKind_});
            tabKind_ = store::TabStop::Kind::Left;
            return;
        default:
            return;
        }
    }

    void HandleCharacterWord(ControlWord word, bool hasParameter, int parameter, bool on)
    {
        GroupState &state = ChangeState();
        switch (word.kind) {
        case WordKind::Plain:
            state.font = -1;
            state.halfPoints = 0;
            state.color = 0;
            state.bold = state.italic = state.underline = state.hidden = state.strike = false;
            state.script = store::CharFormat::Script::Normal;
            state.raise = state.highlight = 0;
            break;
        case WordKind::Font: state.font = std::max(parameter, 0); break;
        case WordKind::FontSize: state.halfPoints = hasParameter ? std::clamp(parameter, 0, kMaxHalfPoints) : kRtfDefaultHalfPoints; break;
        case WordKind::Bold: state.bold = on; break;
        case WordKind::Italic: state.italic = on; break;
        case WordKind::Underline: state.underline = on; break;
        case WordKind::UnderlineNone: state.underline = false; break;
        case WordKind::Color: state.color = std::max(parameter, 0); break;
        case WordKind::Hidden: state.hidden = on; break;
        case WordKind::Strike: state.strike = on; break;
        case WordKind::Superscript: state.script = on ? store::CharFormat::Script::Super : store::CharFormat::Script::Normal; break;
        case WordKind::Subscript: state.script = on ? store::CharFormat::Script::Sub : store::CharFormat::Script::Normal; break;
        case WordKind::NoSuperSub: state.script = store::CharFormat::Script::Normal; break;
        case WordKind::Up: state.raise = hasParameter ? std::clamp(parameter, -kMaxRaise, kMaxRaise) : kDefaultRaise; break;
        case WordKind::Down: state.raise = -(hasParameter ? std::clamp(parameter, -kMaxRaise, kMaxRaise) : kDefaultRaise); break;
        case WordKind::Highlight: state.highlight = std::max(parameter, 0); break;
        default:
            return;
        }
        formatChanged_ = true;
    }

    void HandleFontTableWord(ControlWord word, int parameter)
    {
        switch (word.kind) {
        case WordKind::Font:
            if (fontEntry_.Open())
                FinishFontEntry();
            fontEntry_.Begin(parameter);
            break;
        case WordKind::Charset: fontEntry_.SetCharset(parameter); break;
        case WordKind::FontCodePage: fontEntry_.SetCodePage(parameter); break;
        case WordKind::Character: TakeCharacter(char32_t(word.value)); break;
        case WordKind::Unicode:
            TakeCharacter(char32_t(parameter < 0 ? parameter + 0x10000 : parameter));
            fallbackToSkip_ = State().unicodeSkip;
            break;
        default:
            break;
        }
    }

    void HandleColorTableWord(ControlWord word, int parameter)
    {
        const std::uint32_t component = std::uint32_t(std::clamp(parameter, 0, 255));
        switch (word.kind) {
        case WordKind::Red: colorEntry_ = (colorEntry_.value_or(0) & 0x00FFFF) | component << 16; break;
        case WordKind::Green: colorEntry_ = (colorEntry_.value_or(0) & 0xFF00FF) | component << 8; break;
        case WordKind::Blue: colorEntry_ = (colorEntry_.value_or(0) & 0xFFFF00) | component; break;
        default: break;
        }
    }

    void EnterDestination(WordKind kind)
    {
        GroupState &state = ChangeState();
        switch (kind) {
        case WordKind::FontTable:
            state.destination = Destination::FontTable;
            break;
        case WordKind::ColorTable:
            state.destination = Destination::ColorTable;
            colors_.Clear();
            colorEntry_.reset();
            break;
        case WordKind::SkippedDestination:
            state.destination = Destination::Skipped;
            break;
        case WordKind::DefaultCharacters:
            state.destination = Destination::DefaultCharacters;
            defaultCharactersHalfPoints_ = 0;
            break;
        case WordKind::Footnote:
            // Its text shows after its mark, where text shows.
            if (state.destination == Destination::Text) {
                state.inNote = true;
                formatChanged_ = true;
            }
            break;
        case WordKind::LegacyList:
            // An old-style list's paragraph: its bullet, where no label gave one.
            if (state.destination == Destination::Text) {
                state.destination = Destination::LegacyList;
                labels_.StartOldStyle();
            } else {
                state.destination = Destination::Skipped;
            }
            break;
        case WordKind::LegacyListLabel:
            state.destination = state.destination == Destination::LegacyList ? Destination::LegacyListLabel : Destination::Skipped;
            break;
        case WordKind::ListText:
            // A list's label, as written for readers that know no lists: a bullet is the
            // paragraph's, any other label its text. Only where text shows.
            if (state.destination == Destination::Text) {
                state.destination = Destination::ListLabel;
                labels_.StartLabel();
            }
            break;
        default:   // a destination whose text shows stays where it is
            break;
        }
    }

    void FinishFontEntry()
    {
        FlushPending();
        if (fontEntry_.Open())
            formatChanged_ = true;
        fontEntry_.FinishInto(fonts_);
    }

    void FinishColorEntry()
    {
        colors_.Add(colorEntry_);
        colorEntry_.reset();
        formatChanged_ = true;
    }

    int FontNumber() const { return State().font < 0 ? defaultFont_ : State().font; }

    int CurrentCodePage() const
    {
        int codePage = 0;
        if (State().destination == Destination::FontTable)
            codePage = fontEntry_.CodePage();
        else
            codePage = fonts_.Find(FontNumber()).codePage;
        return codePage > 0 ? codePage : codePage_;
    }

    // The format of the text being read, as a number in the document's table: a run refers
    // to its format, so that a file changing it at every character costs no copies of it.
    store::FormatId CurrentFormat()
    {
        if (formatChanged_) {
            const GroupState &state = State();
            store::CharFormat format;
            // Text in the document's default font and size, when that is the default font, is in
            // the pane's own: how the pane writes it, named so that other programs show it too. Text
            // of no size has the default characters' size, or else RTF's 12 points.
            const int halfPoints = state.halfPoints > 0 ? state.halfPoints : std::max(defaultCharactersHalfPoints_, 0);
            if (FontNumber() != defaultCharactersFont_ || FontNumber() != defaultFont_
                || halfPoints != defaultCharactersHalfPoints_) {
                format.family = fonts_.Find(FontNumber()).family;
                format.halfPoints = halfPoints > 0 ? halfPoints : kRtfDefaultHalfPoints;
            }
            format.bold = state.bold;
            format.italic = state.italic;
            format.underline = state.underline;
            if (state.color > 0)
                format.color = colors_.At(std::size_t(state.color));
            format.strike = state.strike;
            format.hidden = state.hidden;
            format.note = inNoteMark_ ? store::CharFormat::Note::Mark
                : state.inNote        ? store::CharFormat::Note::Text
                                      : store::CharFormat::Note::None;
            format.script = state.script;
            format.raise = std::int16_t(state.raise);
            if (state.highlight > 0)
                format.highlight = colors_.At(std::size_t(state.highlight)).value_or(store::CharFormat::kNoHighlight);
            format_ = builder_.Intern(format);
            charFormat_ = std::move(format);
            formatChanged_ = false;
        }
        return format_;
    }

    bool ShowsText() const { return State().destination == Destination::Text; }

    void FlushPending() { DecodePending(true); }

    // Decodes the bytes that wait; unless the run ends, a character cut at their end waits on.
    void DecodePending(bool runEnds)
    {
        if (pending_.empty() || groups_.Empty())
            return;
        const int codePage = CurrentCodePage();
        if (codePage == kWindows1252 && ShowsText()) {
            // The document keeps Windows-1252 as it is: no need to widen it on the way.
            SplitAtLineFeeds(std::string_view(pending_), [&](std::string_view piece) { AppendWindows1252(piece); });
            pending_.clear();
            return;
        }
        decoded_.clear();
        if (runEnds) {
            decoder_.AppendLast(codePage, pending_, decoded_);
            // A list label's bytes that are no characters of its font's code page (a lone lead
            // byte of a double-byte one) are the Windows-1252 dash or bullet a word processor
            // took from another font.
            if (State().destination == Destination::ListLabel && decoded_.find(u'\uFFFD') != decoded_.npos) {
                decoded_.clear();
                base::AppendWindows1252(pending_, decoded_);
            }
            pending_.clear();
        } else {
            pending_.erase(0, decoder_.AppendPiece(codePage, pending_, decoded_));
        }
        Emit(decoded_);
    }

    void Emit(std::u16string_view text)
    {
        if (State().destination == Destination::FontTable) {
            fontEntry_.AppendName(text);
        } else if (ShowsText()) {
            AppendText(text);
        } else if (State().destination == Destination::ListLabel) {
            AppendText(labels_.Take(text));
        } else if (State().destination == Destination::LegacyListLabel) {
            labels_.TakeOldStyle(text);
        }
    }

    // Control characters (a file's, or a broken one's) go no further.
    void AppendText(std::u16string_view text)
    {
        SplitAtLineFeeds(text, [&](std::u16string_view piece) {
            while (!piece.empty()) {
                const auto control = std::find_if(piece.begin(), piece.end(), [](char16_t c) { return IsUnshownControl(c) || c == u'\r'; });
                const std::size_t shown = std::size_t(control - piece.begin());
                if (shown > 0) {
                    EmitPendingBreaks();
                    builder_.Append(piece.substr(0, shown), CurrentFormat());
                }
                piece.remove_prefix(std::min(shown + 1, piece.size()));
            }
        });
    }

    // Leaves out the control characters that never show; the first `plain` bytes hold none.
    void AppendWindows1252(std::string_view bytes, std::size_t plain = 0)
    {
        while (!bytes.empty()) {
            const std::size_t shown = plain >= bytes.size() ? bytes.size() : NextControlCharacter(bytes, plain, true);
            plain = 0;
            if (shown > 0) {
                EmitPendingBreaks();
                builder_.AppendWindows1252(bytes.substr(0, shown), CurrentFormat());
            }
            bytes.remove_prefix(std::min(shown + 1, bytes.size()));
        }
    }

    // A line feed that comes as a character (an escape, a code page's) ends its paragraph as
    // \par does, and the paragraph keeps its format.
    template <class Char, class Append> void SplitAtLineFeeds(std::basic_string_view<Char> text, const Append &append)
    {
        for (std::size_t end = text.find(Char('\n')); end != text.npos; end = text.find(Char('\n'))) {
            append(text.substr(0, end));
            HandleTextWord(ControlWord{WordKind::ParagraphBreak}, false, 0);
            text.remove_prefix(end + 1);
        }
        append(text);
    }

    // The paragraph being read, with the bullet its label gave it.
    store::ParagraphFormat WithBullet(store::ParagraphFormat paragraph) const
    {
        paragraph.bullet = labels_.Bullet();
        return paragraph;
    }

    // A paragraph break goes in only once text or another break follows it, so that the last
    // one starts no empty paragraph; it keeps the format it was given. Within a row, a cell's
    // end goes in as a tab and a paragraph within a cell as a line, only once its text goes on.
    void EmitPendingBreaks()
    {
        if (pendingBreak_)
            builder_.AppendParagraphBreak(*pendingBreak_);
        pendingBreak_.reset();
        if (row_.TakeLineBreak())
            builder_.Append(u"\u2028", CurrentFormat());
        if (row_.TakeTab())
            builder_.Append(u"\t", CurrentFormat());
        // A note's paragraph format is not that of the paragraph it stands in.
        if (!State().inNote && !(openParagraph_ == State().paragraph))
            openParagraph_ = State().paragraph;
    }

    // A break in the present character format, carrying `paragraph`.
    void PendBreak(const store::ParagraphFormat &paragraph)
    {
        const store::FormatId characters = CurrentFormat();
        // Paragraph after paragraph in the same formats, as most files go on: the last break's.
        if (!lastBreak_ || characters != lastBreakCharacters_ || !(paragraphRef_.Get() == paragraph)) {
            store::CharFormat format = charFormat_;
            format.paragraph = ParagraphRefOf(paragraph);
            lastBreak_ = builder_.Intern(format);
            lastBreakCharacters_ = characters;
        }
        pendingBreakParagraph_ = paragraphRef_;
        pendingBreak_ = lastBreak_;
        labels_.EndParagraph();
    }

    // The same shared format for paragraph after paragraph in the same format.
    const store::ParagraphRef &ParagraphRefOf(const store::ParagraphFormat &paragraph)
    {
        if (!(paragraphRef_.Get() == paragraph))
            paragraphRef_ = store::ParagraphRef(paragraph);
        return paragraphRef_;
    }

    // A stop at a position already stopped at replaces it; a paragraph keeps a bounded number.
    static void AddTab(store::ParagraphFormat &paragraph, store::TabStop tab)
    {
        auto &tabs = paragraph.tabs;
        const auto at = std::lower_bound(tabs.begin(), tabs.end(), tab.position,
                                         [](const store::TabStop &stop, store::Twips position) { return stop.position < position; });
        if (at != tabs.end() && at->position == tab.position)
            *at = tab;
        else if (tabs.size() < kMaxTabs)
            tabs.insert(at, tab);
    }

    // A length in twips, bounded to what a page could hold many times over.
    static store::Twips Length(int parameter) { return std::clamp(parameter, -kMaxLength, kMaxLength); }

    std::string_view in_;
    std::size_t pos_ = 0;
    GroupStack groups_;
    bool groupJustOpened_ = false;   // nothing but line ends since a group's brace
    bool destinationMark_ = false;   // \* seen: the next word starts an ignorable destination
    int fallbackToSkip_ = 0;

    int codePage_ = kWindows1252;
    int defaultFont_ = 0;
    int defaultCharactersFont_ = -1;       // none
    int defaultCharactersHalfPoints_ = -1;   // none; 0: the default characters give no size
    FontTable fonts_;
    FontEntry fontEntry_;
    ColorTable colors_;
    std::optional<std::uint32_t> colorEntry_;

    std::string pending_;     // text bytes not yet decoded, so a double-byte character stays whole
    std::u16string decoded_;
    CodePageDecoder decoder_;
    store::DocumentBuilder builder_;
    store::FormatId format_ = store::FormatTable::kPaneFormat;
    bool formatChanged_ = true;
    std::optional<store::FormatId> pendingBreak_;
    store::ParagraphRef pendingBreakParagraph_;
    std::optional<store::FormatId> lastBreak_;   // of paragraphRef_ and the characters below
    store::FormatId lastBreakCharacters_ = store::FormatTable::kPaneFormat;
    store::CharFormat charFormat_;            // what format_ stands for
    store::ParagraphRef paragraphRef_;        // the last paragraph format shared
    store::ParagraphFormat openParagraph_;    // of the paragraph text was last read into
    store::Twips defaultTab_ = store::kDefaultTabWidth;
    store::TabStop::Kind tabKind_ = store::TabStop::Kind::Left;   // of the next \tx
    TableRow row_;
    ListLabels labels_;
    int noteMarks_ = 0;                  // footnote marks read
    bool inNoteMark_ = false;            // a footnote's mark is being read
};

} // namespace

bool HasRtfMark(std::string_view bytes)
{
    return bytes.starts_with("{\\rtf");
}

std::optional<store::Document> ReadRtf(std::string_view bytes, const base::TextRecognizer *recognizer)
{
    if (!HasRtfMark(bytes))
        return std::nullopt;
    return RtfReader(bytes, recognizer).Read();
}

} // namespace pane::rtf
