#pragma once

// Has another program read a long copy's plain text as the window system asks for it, a piece
// at a time, rather than from one buffer of the whole text: on X11, the pane's own copy is
// served by ICCCM's incremental transfer straight from the pieces as they are made, on every
// core, so that reading the copied top list costs the program no more memory than a few
// pieces and no more time than the transfer. Called on the window's thread, once or often.
void ServeLongCopiesInPieces();
