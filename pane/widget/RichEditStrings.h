#pragma once

#include "base/TextRecognizer.h"

#include <QString>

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
    // Text of a loaded file that `recognizer` describes is referred to, not held.
    void DescribeWith(const base::TextRecognizer *recognizer) { recognizer_ = recognizer; }

private:
    TRichEdit &owner_;
    const base::TextRecognizer *recognizer_ = nullptr;
};
