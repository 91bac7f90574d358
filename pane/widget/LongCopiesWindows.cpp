// Windows' clipboard takes a copy of its own of what it is given, whole, when it is given:
// there is no request to answer in pieces, and the copy is written as for any other format.
#include "pane/widget/LongCopies.h"

void ServeLongCopiesInPieces() {}
