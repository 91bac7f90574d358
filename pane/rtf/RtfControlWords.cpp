/*
 * Turns the name of an RTF control word into what the reader does with it: a kind, and for some
 * kinds a value. The reader looks up each word without its backslash or parameter, acts on the
 * kind, and then asks whether that kind opens a destination, to switch the group's state. The same
 * question decides the fate of a group marked with \*: a kind that is no destination has the whole
 * group skipped. The table is built once and then only read.
 */
#include "pane/rtf/RtfControlWords.h"

#include <unordered_map>

namespace pane::rtf {
namespace {

using enum WordKind;

// The keys are views of string literals, which last as long as the program, so the table owns no
// text. The words added after the initial list go in with emplace, which leaves an existing entry
// as it is: a word listed in both places would keep its first meaning.
std::unordered_map<std::string_view, ControlWord> MakeTable()
{
    // An entry with a kind alone has the value 0. The reader casts the numbers of Alignment and
    // TabKind words straight to the store's enums, so they must follow the order of those enums:
    // \qc gives 1, which becomes Alignment(1).
    std::unordered_map<std::string_view, ControlWord> table = {
        {"fonttbl", {FontTable}}, {"colortbl", {ColorTable}}, {"defchp", {DefaultCharacters}},
        {"fldrslt", {TextDestination}}, {"field", {TextDestination}},
        // An object shows its result; what it is made of is skipped below.
        {"object", {TextDestination}}, {"result", {TextDestination}},
        // A nested row's properties, where some writers put the nested cells themselves.
        {"nesttableprops", {TextDestination}},
        {"listtext", {ListText}}, {"pntext", {ListText}},
        {"pn", {LegacyList}}, {"pntxtb", {LegacyListLabel}}, {"pnlvlblt", {LegacyBullet}},
        {"footnote", {Footnote}}, {"chftn", {FootnoteMark}},
        {"par", {ParagraphBreak}}, {"sect", {SectionBreak}}, {"page", {ParagraphBreak}},
        {"row", {Row}}, {"cell", {Cell}}, {"intbl", {InTable}}, {"trowd", {RowDefaults}}, {"cellx", {CellEdge}},
        // A nested table's cells and rows are cells of the row around it.
        {"nestcell", {Cell}}, {"nestrow", {Cell}},
        {"line", {Character, 0x2028}}, {"tab", {Character, '\t'}},
        {"emdash", {Character, 0x2014}}, {"endash", {Character, 0x2013}},
        {"emspace", {Character, 0x2003}}, {"enspace", {Character, 0x2002}},
        {"qmspace", {Character, 0x2005}}, {"bullet", {Character, 0x2022}},
        {"lquote", {Character, 0x2018}}, {"rquote", {Character, 0x2019}},
        {"ldblquote", {Character, 0x201C}}, {"rdblquote", {Character, 0x201D}},
        {"zwj", {Character, 0x200D}}, {"zwnj", {Character, 0x200C}}, {"zwbo", {Character, 0x200B}},
        {"ltrmark", {Character, 0x200E}}, {"rtlmark", {Character, 0x200F}},
        {"plain", {Plain}}, {"f", {Font}}, {"fs", {FontSize}}, {"b", {Bold}}, {"i", {Italic}},
        {"ul", {Underline}}, {"ulnone", {UnderlineNone}}, {"cf", {Color}}, {"v", {Hidden}},
        {"uc", {UnicodeSkip}}, {"u", {Unicode}}, {"bin", {Binary}},
        {"deff", {DefaultFont}}, {"ansicpg", {AnsiCodePage}},
        {"ansi", {CharacterSet, 1252}}, {"mac", {CharacterSet, 10000}},
        {"pc", {CharacterSet, 437}}, {"pca", {CharacterSet, 850}},
        {"fcharset", {Charset}}, {"cpg", {FontCodePage}},
        {"red", {Red}}, {"green", {Green}}, {"blue", {Blue}},
        {"strike", {Strike}}, {"striked", {Strike}}, {"super", {Superscript}}, {"sub", {Subscript}},
        {"nosupersub", {NoSuperSub}}, {"up", {Up}}, {"dn", {Down}},
        {"highlight", {Highlight}}, {"chcbpat", {Highlight}}, {"cb", {Highlight}},
        {"pard", {ParagraphDefault}}, {"ql", {Alignment, 0}}, {"qc", {Alignment, 1}}, {"qr", {Alignment, 2}},
        {"qj", {Alignment, 3}}, {"li", {LeftIndent}}, {"ri", {RightIndent}}, {"fi", {FirstLineIndent}},
        {"sb", {SpaceBefore}}, {"sa", {SpaceAfter}}, {"sl", {LineSpacing}}, {"slmult", {LineMultiple}},
        {"tqc", {TabKind, 1}}, {"tqr", {TabKind, 2}}, {"tqdec", {TabKind, 3}}, {"tx", {TabPosition}},
        {"deftab", {DefaultTab}},
    };
    // Every style of underline shows as underlined.
    for (const std::string_view style : {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash",
                                         "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash",
                                         "ululdbwave", "ulw", "ulwave"})
        table.emplace(style, ControlWord{Underline});
    // Destinations whose content is not part of the text.
    for (const std::string_view skipped :
         {"stylesheet", "info", "pict", "objdata", "objclass", "objname", "objalias", "objsect", "objitem",
          "objtopic", "oleclsid", "header", "headerl", "headerr", "headerf", "footer", "footerl",
          "footerr", "footerf", "annotation", "fldinst", "datafield", "themedata",
          "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "listtable", "listoverridetable",
          "rsidtbl", "generator", "pgdsctbl", "filetbl", "revtbl", "nonshppict", "shp", "xe", "tc", "txe",
          "rxe", "template", "private", "userprops", "docvar", "bkmkstart", "bkmkend", "atnid", "atnauthor",
          "atnref", "atntime", "atndate", "mmathPr", "fchars", "lchars", "ftnsep", "ftnsepc", "ftncn",
          "aftnsep", "aftnsepc", "aftncn", "ud",
          // What readers that know no nested tables, or no lists, read instead.
          "nonesttables", "list", "leveltext", "levelnumbers", "listname"})
        table.emplace(skipped, ControlWord{SkippedDestination});
    return table;
}

} // namespace

// The match is exact, and case counts: "par" is found, "PAR" is not. A word without an entry comes
// back as Unknown with the value 0, which the reader passes over, unless \* marked it and its
// group is skipped.
ControlWord LookUpControlWord(std::string_view word)
{
    // Built at the first call; C++ runs this initialization once even when several threads arrive
    // together.
    static const std::unordered_map<std::string_view, ControlWord> table = MakeTable();
    const auto found = table.find(word);
    return found == table.end() ? ControlWord{} : found->second;
}

// A new destination kind must be added here as well as to the reader's EnterDestination, which is
// called only for kinds that pass this test.
bool IsDestination(WordKind kind)
{
    // TextDestination counts although entering it changes no state: without it, a group opening
    // with \*\nesttableprops would be skipped, and the nested cells some writers put there would
    // be lost.
    return kind == FontTable || kind == ColorTable || kind == DefaultCharacters || kind == SkippedDestination
        || kind == TextDestination || kind == ListText || kind == Footnote || kind == LegacyList
        || kind == LegacyListLabel;
}

} // namespace pane::rtf
