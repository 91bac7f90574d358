"""The File menu through the real window: the results file saved, loaded, missing; quitting."""

import os
import subprocess
import time

import harness
from harness import PRIMES_TO_101, RESULTS_FILE, expect


def search_100(session):
    session.type("100")
    session.key("Return")
    session.wait_text(session.list_pane, PRIMES_TO_101)


def read_with_pandoc(path):
    return subprocess.run(["pandoc", "-f", "rtf", "-t", "plain", "--wrap=none", path],
                          check=True, capture_output=True, text=True).stdout


def save_then_load(session):
    """Ctrl+E from the limit field writes RTF that pandoc reads as the list; after the user's
    own edits in the pane, Ctrl+L from the pane gets the list back."""
    search_100(session)
    session.key("ctrl+e")
    # The save puts the whole file in place at once; pandoc reads it from then on.
    harness.wait_for(lambda: os.path.exists(session.path(RESULTS_FILE)), "the saved file")
    harness.wait_for(lambda: read_with_pandoc(session.path(RESULTS_FILE)).strip()
                     == PRIMES_TO_101.strip(), "the saved list, read by pandoc")
    session.key("Tab")
    session.wait_focused(session.list_pane)
    session.type("edit")
    harness.wait_for(lambda: "edit" in session.list_pane.text, "the user's edit in the pane")
    session.key("ctrl+l")
    session.wait_text(session.list_pane, PRIMES_TO_101)


def load_plain_text(session):
    """A plain Windows-1252 file loads as its text, from the number field."""
    with open(session.path(RESULTS_FILE), "wb") as file:
        file.write(b"Nombres charg\xe9s \x80 \xab 100 \xbb\r\n2 3 5 7")
    session.key("Tab")
    session.key("Tab")
    session.wait_focused(session.number_field)
    session.key("ctrl+l")
    session.wait_text(session.list_pane, "Nombres chargés € « 100 »\n2 3 5 7")
    session.wait_focused(session.number_field)


def open_error(session):
    """Ctrl+L without the file: the open error in a box captioned with the title; the pane stays."""
    search_100(session)
    session.key("ctrl+l")
    message = session.wait_box(harness.APPLICATION_TITLE)
    expect(message == f"Impossible d'ouvrir le fichier {RESULTS_FILE}.", f"box says {message!r}")
    session.close_box(harness.APPLICATION_TITLE)
    session.wait_text(session.list_pane, PRIMES_TO_101)


def load_error_keeps_the_list(session, make_file):
    """Ctrl+L on a results file that is no regular file: the load error box, which comes at once
    (the time is printed), and the list stays in the pane of a program that goes on."""
    search_100(session)
    make_file(session.path(RESULTS_FILE))
    start = time.monotonic()
    session.key("ctrl+l")
    message = session.wait_box(harness.APPLICATION_TITLE)
    print(f"the box came {time.monotonic() - start:.2f} s after Ctrl+L")
    expect(message == "Erreur au chargement du flux.", f"box says {message!r}")
    session.close_box(harness.APPLICATION_TITLE)
    session.wait_text(session.list_pane, PRIMES_TO_101)
    expect(session.process.poll() is None, "the program ended")


def load_endless_stream(session):
    """The results file a link to /dev/zero, which would never end."""
    load_error_keeps_the_list(session, lambda path: os.symlink("/dev/zero", path))


def load_fifo(session):
    """The results file a FIFO that no program writes, which would block the reader for good."""
    load_error_keeps_the_list(session, os.mkfifo)


def quit_from_pane(session):
    """Ctrl+Q from the list pane ends the program at once, an unsaved list notwithstanding."""
    search_100(session)
    session.key("Tab")
    session.wait_focused(session.list_pane)
    session.key("ctrl+q")
    code = session.wait_exit()
    expect(code == 0, f"the program ended with {code}")


if __name__ == "__main__":
    harness.run_scenarios({
        "save_then_load": save_then_load,
        "load_plain_text": load_plain_text,
        "open_error": open_error,
        "load_endless_stream": load_endless_stream,
        "load_fifo": load_fifo,
        "quit_from_pane": quit_from_pane,
    })
