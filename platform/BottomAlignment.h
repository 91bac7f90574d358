#pragma once

class QWidget;

// Docks `control` to the bottom of its parent: it keeps its height and spans the parent's whole
// width whatever the parent's size, and where the parent is shorter than it, it keeps its
// bottom edge on the parent's and covers whatever lies above, as a control aligned to the bottom
// of its form does.
void AlignToBottom(QWidget *control);
