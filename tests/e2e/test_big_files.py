"""Results files of every shape load into the pane and take a key at once after: many short
lines, the primes one per line, RTF that changes its formatting at every other character, and
the list of a search to 10^9. A long paragraph that is no list loads in little memory, and stays
as loaded when another program overwrites its file."""

import os
import subprocess
import time

import harness
import referred
import watching
from harness import RESULTS_FILE, expect


def primes_below(limit):
    """The primes below limit, for writing a file the program did not write."""
    sieve = bytearray([1]) * limit
    sieve[0:2] = b"\0\0"
    for n in range(2, int(limit ** 0.5) + 1):
        if sieve[n]:
            sieve[n * n::n] = bytes(len(range(n * n, limit, n)))
    return [n for n in range(limit) if sieve[n]]


def load_and_type(session, content, characters):
    """Writes the results file, loads it with Ctrl+L, and types a key at its end."""
    with open(session.path(RESULTS_FILE), "wb") as file:
        file.write(content)
    session.key("ctrl+l")
    pane = session.list_pane
    harness.wait_for(lambda: pane.character_count == characters,
                     f"the {characters} characters of the file in the pane")
    type_at_end(session, characters)


def type_at_end(session, characters):
    pane = session.list_pane
    session.key("Tab")
    session.wait_focused(pane)
    session.key("ctrl+End")
    harness.wait_for(lambda: pane.caret_offset == min(characters, 2**31 - 1), "the caret at the end")
    start = time.monotonic()
    session.type("z")
    harness.wait_for(lambda: pane.character_count == characters + 1, "the key typed in the pane",
                     interval=0.002)
    print(f"one key at the end of {characters} characters: "
          f"{(time.monotonic() - start) * 1000:.0f} ms to the pane's count")


def many_short_lines(session):
    """700,000 lines of one character or none (1.3 MB)."""
    content = b"".join(b"\n" if i % 10 == 0 else b"x\n" for i in range(700000))
    load_and_type(session, content, len(content) - 1)


def primes_one_per_line(session):
    """The primes to 11,000,000, one per line (5.8 MB)."""
    content = "\r\n".join(str(p) for p in primes_below(11000000)).encode() + b"\r\n"
    load_and_type(session, content, len(content.replace(b"\r\n", b"\n")) - 1)


def alternating_bold(session):
    """1 MB of RTF turning bold on and off at every other character, in one paragraph."""
    pairs = 1000000 // 7
    load_and_type(session, b"{\\rtf1\\ansi " + b"{\\b a}b" * pairs + b"}", 2 * pairs)


def billion_list(session):
    """Limit 1,000,000,000 and Enter: the 501,959,790 characters of the list in the pane, and a
    key at its end shows in its count."""
    if os.environ.get("QUORVANE_SANITIZED_BUILD"):
        print("skipped: a list of half a gigabyte is beyond the sanitizers' memory")
        return
    session.type("1000000000")
    session.key("Return")
    harness.wait_for(lambda: session.list_pane.character_count == 501959790,
                     "the 501,959,790 characters of the list in the pane", timeout=4 * harness.TIMEOUT)
    session.wait_focused(session.limit_field)
    type_at_end(session, 501959790)


def long_paragraph_stays_as_loaded(session):
    """512 MiB of words in one paragraph: the pane refers to the file's mapping rather than copy
    it; another program's overwrite of the file waits until the pane holds the text itself, and
    the pane still reads as loaded."""
    if os.environ.get("QUORVANE_SANITIZED_BUILD"):
        print("skipped: half a gigabyte is beyond the sanitizers' memory")
        return
    pid = session.process.pid
    before_kib = watching.status_kib(pid, "RssAnon")
    content = referred.load_long_paragraph(session, 512)
    held_mib = (watching.status_kib(pid, "RssAnon") - before_kib) / 1024
    print(f"{len(content) >> 20} MiB loaded: {held_mib:.0f} MiB more anonymous memory")
    expect(held_mib < 100, f"the load held {held_mib:.0f} MiB: the text was copied")
    took = referred.overwrite(session)
    print(f"another program's overwrite took {took:.2f} s; "
          f"then {(watching.status_kib(pid, 'RssAnon') - before_kib) / 1024:.0f} MiB more anonymous memory")
    referred.expect_reads_as_loaded(session, content)


def saved_list_stays_as_loaded_when_rewritten(session):
    """The list to 10^8 saved and loaded back, then overwritten by another program at once: the
    pane reads as loaded, whether the list was already told in the file or was still read where
    the file lay."""
    content = subprocess.run("primesieve 100000000 --print | tr '\\n' ' '", shell=True, check=True,
                             capture_output=True).stdout
    pane = session.list_pane
    session.type("100000000")
    session.key("Return")
    harness.wait_for(lambda: pane.character_count == len(content), "the list in the pane", timeout=4 * harness.TIMEOUT)
    session.key("ctrl+e")
    saved = session.path(harness.RESULTS_FILE)
    harness.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > len(content), "the saved file")
    session.wait_focused(session.limit_field)
    session.key("Tab")
    session.wait_focused(pane)
    session.key("ctrl+a", "Delete")
    harness.wait_for(lambda: pane.character_count == 0, "the pane emptied")
    session.key("ctrl+l")
    harness.wait_for(lambda: pane.character_count == len(content), "the list loaded back", timeout=4 * harness.TIMEOUT)
    referred.overwrite(session)
    referred.expect_reads_as_loaded(session, content)


if __name__ == "__main__":
    harness.run_scenarios({
        "many_short_lines": many_short_lines,
        "primes_one_per_line": primes_one_per_line,
        "alternating_bold": alternating_bold,
        "billion_list": billion_list,
        "long_paragraph_stays_as_loaded": long_paragraph_stays_as_loaded,
        "saved_list_stays_as_loaded_when_rewritten": saved_list_stays_as_loaded_when_rewritten,
    })
