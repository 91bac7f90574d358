#pragma once

#include "RichDocument.h"

class QTextDocument;

// The pane's text document and the file streams' model of it, in both directions.

// What the pane shows: every paragraph, with each run's formatting as it is drawn (the
// document's default font filling in what a run leaves unset).
rtf::RichDocument ToRichDocument(const QTextDocument &document);

// Replaces the whole content with `rich` in a few large inserts; not undoable, as a new text is.
void SetRichDocument(QTextDocument &document, const rtf::RichDocument &rich);
