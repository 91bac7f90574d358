#pragma once

#include <QByteArray>

#include <string>

// Symbolic links followed by the program itself, one after another, as the system follows
// them; the folders on the way are the system's to resolve.

// The path `path` leads to once its links are followed; empty when a link cannot be read or
// the chain is too long. A missing file at the end is where it leads.
std::string LinkTarget(const QByteArray &path);

// Whether following the links from `path` would cross one that another user put in a sticky
// folder anyone may write (/tmp and its like), where neither we nor the folder's owner made
// it. The system refuses to follow such links (fs.protected_symlinks); a save that resolves
// links itself must refuse them too, or it would write wherever that user pointed it.
bool CrossesPlantedLink(const QByteArray &path);
