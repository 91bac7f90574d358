#pragma once
// CONTRACT (platform layer, list pane).

#include "AnsiString.h"

#include <QTextEdit>

class TRichEdit;

// The pane's lines as a whole, and its one file.
class TRichEditStrings {
public:
    explicit TRichEditStrings(TRichEdit &owner) : owner_(owner) {}
    // Replaces the pane's content with the file's: RTF, or plain Windows-1252 text.
    // Throws Exception("Impossible d'ouvrir le fichier <name>") or ("Erreur au chargement du flux").
    void LoadFromFile(const QString &fileName);
    // Writes the pane's content as RTF; never leaves an old file empty or half-written.
    // Throws Exception("Impossible de créer le fichier <name>") or ("Erreur à l'enregistrement du flux").
    void SaveToFile(const QString &fileName);

private:
    TRichEdit &owner_;
};

// The list pane: rich text, editable, word wrap, vertical scroll bar always shown.
class TRichEdit : public QTextEdit {
public:
    explicit TRichEdit(QWidget *parent = nullptr);
    ~TRichEdit() override;
    // Replaces the whole content with one text (Windows-1252 bytes).
    void SetText(const AnsiString &text);
    TRichEditStrings *const Lines;
};
