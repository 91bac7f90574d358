#pragma once

#include <QByteArray>

// Whether following the symbolic link at `path`, or any link it leads to, would cross a link
// that another user put in a sticky folder anyone may write (/tmp and its like), where neither
// we nor the folder's owner made it. The system refuses to follow such links
// (fs.protected_symlinks); a save that resolves links itself must refuse them too, or it would
// write wherever that user pointed it.
bool CrossesPlantedLink(const QByteArray &path);
