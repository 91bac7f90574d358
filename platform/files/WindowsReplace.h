#pragma once

#include <QString>

#include <string>

// The results file replaced whole on Windows, by the system's own replace (ReplaceFileW), which
// gives the new file the old one's attributes, security (ACL) and streams. The new content is
// written whole and flushed to disk first under a name of its own beside the file,
// "<name>.quorvane-<random>.nouveau"; the replace moves the old file aside as
// "<name>.quorvane-<random>.ancien", puts the new one in its place, and the old one goes. Each
// step is a rename, so that a crash at any moment leaves the old file or the new one whole
// under one of these names: the next load or save puts the old one back where the file's own
// name is missing, and clears what a save left. Saves of one file, in any process, take turns.

// Holds the turn of saves of the file `fileName` names for as long as it lives.
class SaveTurn {
public:
    explicit SaveTurn(const QString &fileName);
    ~SaveTurn();
    SaveTurn(const SaveTurn &) = delete;
    SaveTurn &operator=(const SaveTurn &) = delete;

private:
    void *mutex_;
};

// Names beside the file for a save's new content and the old file moved aside.
struct ReplaceNames {
    std::wstring fresh;
    std::wstring old;
};
ReplaceNames NewReplaceNames(const std::wstring &target);

// Puts the new content, whole and on disk as `names.fresh`, in the place of `target`, which keeps
// its attributes and ACL; where there is no such file yet, the new one takes the name. False,
// with the file as it was and the new content gone, when the system refuses (the file in use,
// one whose security cannot be given to the new one).
bool ReplaceWith(const std::wstring &target, bool exists, const ReplaceNames &names);

// Puts back a file that a save killed midway left moved aside, and clears what saves left
// beside it. Called with the save's turn held.
void FinishInterruptedReplace(const std::wstring &target);
