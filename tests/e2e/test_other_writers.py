"""Others who write where the program cannot hear them, through the real window: a program that
writes the folder under an overlay or a FUSE mount (the host writing a container's upper layer,
another client of a network file system) changes nothing the pane shows or saves; another
user's link, planted in a sticky folder anyone may write, is not followed by a save.

These need root (mounts, another user); elsewhere they say so and pass."""

import contextlib
import os
import subprocess

import harness
from harness import RESULTS_FILE, expect

WORDS = b"".join(b"mot%d " % i for i in range(977))
# Long enough that the pane would refer to the file rather than copy it, were it kept.
CONTENT = WORDS * ((64 << 20) // len(WORDS))


def root_only():
    if os.geteuid() != 0:
        print("skipped: needs root")
        return True
    return False


@contextlib.contextmanager
def mounted(session, kind):
    """A mount of `kind` in the session's folder: yields (the folder it shows, the folder under
    it that others write), or None where it cannot be mounted."""
    base = os.path.join(session.root, "montage")
    under, shown, lower, work = (os.path.join(base, name) for name in ("dessus", "vu", "dessous", "travail"))
    for folder in (under, shown, lower, work):
        os.makedirs(folder)
    if kind == "overlay":
        command = ["mount", "-t", "overlay", "overlay", "-o", f"lowerdir={lower},upperdir={under},workdir={work}", shown]
    else:
        command = ["bindfs", under, shown]
    if subprocess.run(command, capture_output=True).returncode != 0:
        yield None
        return
    try:
        yield shown, under
    finally:
        subprocess.run(["umount", "-l", shown], capture_output=True)


def written_behind_the_mount(session, kind):
    """The results file lies on the mount: loaded, then overwritten from under the mount, the
    pane reads as loaded and its save holds the text it shows."""
    if root_only():
        return
    if os.environ.get("QUORVANE_SANITIZED_BUILD"):
        print("skipped: 64 MiB is beyond the sanitizers' time")
        return
    with mounted(session, kind) as folders:
        if folders is None:
            print(f"skipped: this machine mounts no {kind} here")
            return
        shown, under = folders
        with open(os.path.join(under, RESULTS_FILE), "wb") as file:
            file.write(CONTENT)
        os.symlink(os.path.join(shown, RESULTS_FILE), session.path(RESULTS_FILE))
        session.key("ctrl+l")
        harness.wait_for(lambda: session.list_pane.character_count == len(CONTENT), "the paragraph in the pane",
                         timeout=2 * harness.TIMEOUT)
        # Overwritten under the mount, as another program there would.
        with open(os.path.join(under, RESULTS_FILE), "wb") as file:
            file.write(b"autre")
        pane = session.list_pane
        for offset in (0, len(CONTENT) // 2, len(CONTENT) - 20):
            read = pane.get_text(offset, offset + 20)
            expect(read == CONTENT[offset:offset + 20].decode(), f"at {offset} the pane reads {read!r}")
        session.key("ctrl+e")
        middle = CONTENT[len(CONTENT) // 2:len(CONTENT) // 2 + 40]

        def saved_whole():
            with open(os.path.join(under, RESULTS_FILE), "rb") as file:
                saved = file.read()
            return saved.startswith(b"{\\rtf") and saved.rstrip().endswith(b"}") and middle in saved

        harness.wait_for(saved_whole, "the save of the text shown", timeout=harness.TIMEOUT)
        with open(os.path.join(under, RESULTS_FILE), "rb") as file:
            saved = file.read()
        expect(b"\\'00" not in saved and b"autre" not in saved, "the save holds text the pane does not show")


def planted_link_in_a_shared_folder(session):
    """The program's folder is sticky and anyone may write it, as /tmp: another user links
    "Nombre premier.txt" to a file of ours. Ctrl+E says "Impossible de créer le fichier Nombre
    premier.txt." and our file is as it was."""
    if root_only():
        return
    os.chmod(session.root, 0o711)
    os.chmod(session.workdir, 0o1777)
    ours = os.path.join(session.root, "mes comptes.txt")
    with open(ours, "wb") as file:
        file.write(b"nos comptes")
    planted = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "ln", "-s", ours,
                              session.path(RESULTS_FILE)], capture_output=True, text=True)
    expect(planted.returncode == 0, f"the other user could not plant the link: {planted.stderr}")
    session.key("ctrl+e")
    message = session.wait_box(harness.APPLICATION_TITLE)
    expect(message == "Impossible de créer le fichier Nombre premier.txt.", f"box says {message!r}")
    session.close_box(harness.APPLICATION_TITLE)
    with open(ours, "rb") as file:
        expect(file.read() == b"nos comptes", "the save wrote through the other user's link")


if __name__ == "__main__":
    harness.run_scenarios({
        "written_behind_an_overlay": lambda session: written_behind_the_mount(session, "overlay"),
        "written_behind_a_fuse_mount": lambda session: written_behind_the_mount(session, "fuse"),
        "planted_link_in_a_shared_folder": planted_link_in_a_shared_folder,
    })
