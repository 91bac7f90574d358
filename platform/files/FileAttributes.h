#pragma once

#include <QByteArray>

#include <sys/stat.h>

// Gives the file open as `descriptor`, which is to replace the file at `path` whose status is
// `old`, what a new file would otherwise not have: the old owner and group, every mode bit, the
// access ACL (or none, where the folder's default ACL would add one) and the user's extended
// attributes. False when any of them cannot be given, e.g. an owner other than us or a group we
// are not in: then the replacement would change who may read the list.
bool GiveAttributesOf(const QByteArray &path, const struct stat &old, int descriptor);
