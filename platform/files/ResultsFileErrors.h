#pragma once

#include "platform/Exception.h"

#include <QString>

// The messages a load or a save can end with (LoadError() is in ResultsFile.h, for the reader's
// own failures too).

Exception OpenError(const QString &fileName);
Exception CreateError(const QString &fileName);
Exception SaveError();
