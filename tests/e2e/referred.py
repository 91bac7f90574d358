"""A long paragraph of words, no list, that the pane refers to in its file rather than copy, and
another program that overwrites the file meanwhile."""

import subprocess
import time

import harness
from harness import RESULTS_FILE, expect


def load_long_paragraph(session, mib):
    """Writes `mib` MiB of words in one paragraph, loads it with Ctrl+L and waits for it; returns
    its bytes."""
    words = b"".join(b"mot%d " % i for i in range(977))
    content = words * ((mib << 20) // len(words))
    with open(session.path(RESULTS_FILE), "wb") as file:
        file.write(content)
    session.key("ctrl+l")
    harness.wait_for(lambda: session.list_pane.character_count == len(content), "the paragraph in the pane",
                     timeout=2 * harness.TIMEOUT)
    return content


def overwrite(session):
    """Another program writes "autre" over the file; returns how long its write took."""
    path = session.path(RESULTS_FILE)
    start = time.monotonic()
    subprocess.run(["sh", "-c", 'printf autre > "$0"', path], check=True, timeout=60)
    took = time.monotonic() - start
    with open(path, "rb") as file:
        expect(file.read() == b"autre", "the overwrite did not complete")
    return took


def expect_reads_as_loaded(session, content):
    """The pane's length, start, middle and end are the paragraph's."""
    pane = session.list_pane
    expect(pane.character_count == len(content), "the pane's length changed with the file")
    for offset in (0, len(content) // 2, len(content) - 20):
        shown = pane.get_text(offset, offset + 20)
        expect(shown == content[offset:offset + 20].decode(), f"at {offset} the pane reads {shown!r}")
