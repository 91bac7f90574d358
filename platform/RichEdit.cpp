#include "RichEdit.h"

#include "Windows1252.h"

#include <QPalette>
#include <QScrollBar>

namespace {

// The pane's text from Windows-1252 bytes, with CR LF and a lone CR ending a paragraph as LF does.
QString TextFromWindows1252(const AnsiString &text)
{
    std::u16string decoded;
    decoded.reserve(text.size());
    rtf::AppendWindows1252(text, decoded);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i] == u'\r') {
            decoded[kept++] = u'\n';
            if (i + 1 < decoded.size() && decoded[i + 1] == u'\n')
                ++i;
        } else {
            decoded[kept++] = decoded[i];
        }
    }
    return QString(reinterpret_cast<const QChar *>(decoded.data()), qsizetype(kept));
}

} // namespace

TRichEdit::TRichEdit(QWidget *parent) : QTextEdit(parent), Lines(new TRichEditStrings(*this))
{
    setAcceptRichText(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The bar stays on screen, greyed while the whole text fits.
    QScrollBar *bar = verticalScrollBar();
    bar->setEnabled(false);
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int minimum, int maximum) { bar->setEnabled(maximum > minimum); });

    // The selection stays visible when the focus is elsewhere.
    QPalette colors = palette();
    colors.setColor(QPalette::Inactive, QPalette::Highlight, colors.color(QPalette::Active, QPalette::Highlight));
    colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    colors.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colors);
}

TRichEdit::~TRichEdit()
{
    delete Lines;
}

void TRichEdit::SetText(const AnsiString &text)
{
    // The new text takes the pane's own format, not the one a loaded file left at the cursor.
    setCurrentCharFormat(QTextCharFormat());
    setPlainText(TextFromWindows1252(text));
}
