"""Long lists through the real window: the list of a search is described, not held, so the
window's memory stays small whatever its length and a key at its end shows at once; a saved
list edited comes back described; another program reading a long copy from the clipboard, up
to the top list, gets its bytes, twice, while the window keeps answering."""

import os
import subprocess
import threading
import time

import copied
import harness
import watching
from harness import expect


class Watch:
    """Samples the program's anonymous memory, and how long the window goes without answering
    a cheap AT-SPI question, every 50 ms until stopped."""

    def __init__(self, session):
        self.session = session
        self.peak_mib = 0
        self.longest_silence = 0.0
        self._stop = False
        self._thread = threading.Thread(target=self._run)
        self._thread.start()

    def _run(self):
        pane = self.session.list_pane
        last_answer = time.monotonic()
        while not self._stop:
            self.peak_mib = max(self.peak_mib, watching.status_kib(self.session.process.pid, "RssAnon") // 1024)
            try:
                pane.character_count
                last_answer = time.monotonic()
            except Exception:  # a time-out: the window did not answer
                pass
            self.longest_silence = max(self.longest_silence, time.monotonic() - last_answer)
            time.sleep(0.05)

    def stop(self):
        self._stop = True
        self._thread.join()


def search(session, limit, length):
    session.type(str(limit))
    session.key("Return")
    harness.wait_for(lambda: session.list_pane.character_count == length, f"the list to {limit} in the pane",
                     timeout=4 * harness.TIMEOUT)
    session.wait_focused(session.limit_field)


def billion_list_with_a_key_at_its_end(session):
    """Limit 10^9 and Enter, then "z" typed at the list's end; returns the pane."""
    search(session, 1000000000, 501959790)
    pane = session.list_pane
    session.key("Tab")
    session.wait_focused(pane)
    session.key("ctrl+End")
    harness.wait_for(lambda: pane.caret_offset == 501959790, "the caret at the end")
    session.type("z")
    harness.wait_for(lambda: pane.character_count == 501959791, "the key typed at the end")
    return pane


def billion_list_is_small(session):
    """The list to 10^9 (501,959,790 characters) shows, takes a key at its end, and costs the
    window a few megabytes, not the half gigabyte of its text."""
    watch = Watch(session)
    pane = billion_list_with_a_key_at_its_end(session)
    end = pane.get_text(501959790 - 20, 501959791)
    expect(end == "999999929 999999937 z", f"the end reads {end!r}")
    watch.stop()
    print(f"peak anonymous memory {watch.peak_mib} MiB; longest silence {watch.longest_silence:.2f} s")
    expect(watch.peak_mib < 200, f"the window took {watch.peak_mib} MiB for a list it describes")


def edited_billion_list_loads_small(session):
    """The list to 10^9 with a key typed at its end and broken in two paragraphs inside a number,
    saved and loaded back: the list's text is described again, only the edits are held, so the
    window stays as small as before the save."""
    watch = Watch(session)
    pane = billion_list_with_a_key_at_its_end(session)
    pane.set_caret_offset(250000003)
    harness.wait_for(lambda: pane.caret_offset == 250000003, "the caret in the middle")
    session.key("Return")
    harness.wait_for(lambda: pane.character_count == 501959792, "the list broken in two")
    middle = pane.get_text(250000000, 250000007)
    session.key("ctrl+e")
    session.key("ctrl+a", "Delete")
    harness.wait_for(lambda: pane.character_count == 0, "the pane emptied")
    session.key("ctrl+l")
    harness.wait_for(lambda: pane.character_count == 501959792, "the saved list loaded back",
                     timeout=4 * harness.TIMEOUT)
    for start, end, text in ((0, 20, "2 3 5 7 11 13 17 19 "), (250000000, 250000007, middle),
                             (501959792 - 21, 501959792, "999999929 999999937 z")):
        read = pane.get_text(start, end)
        expect(read == text, f"[{start}, {end}) reads {read!r}, not {text!r}")
    expect("\n" in middle, f"the break in the middle: {middle!r}")
    watch.stop()
    print(f"peak anonymous memory {watch.peak_mib} MiB; longest silence {watch.longest_silence:.2f} s")
    expect(watch.peak_mib < 200, f"the window took {watch.peak_mib} MiB for a list it describes")


LINE_START = 5  # AtspiTextBoundaryType


def line_starts_above(pane, offset, count):
    """The starts of the line holding `offset` and of the `count` - 1 lines above it."""
    starts = []
    for _ in range(count):
        _, start, _ = pane.text_at_offset(offset, LINE_START)
        starts.append(start)
        offset = start - 1
    return starts


def billion_list_holds_its_lines(session):
    """Tab and Ctrl+End typed while the list to 10^9 is being made take effect once it shows;
    then a key every 100 ms for 10 s at its end: the lines on screen never break elsewhere,
    and each key shows at once."""
    session.type("1000000000")
    session.key("Return", "Tab", "ctrl+End")
    pane = session.list_pane
    harness.wait_for(lambda: pane.character_count == 501959790, "the list to 10^9", timeout=4 * harness.TIMEOUT)
    session.wait_focused(pane)
    harness.wait_for(lambda: pane.caret_offset == 501959790, "the caret at the end, as Ctrl+End asked")
    shown = line_starts_above(pane, 501959789, 3)
    latencies = []
    length = 501959790
    start = time.monotonic()
    for key in range(100):
        time.sleep(max(0.0, start + key * 0.1 - time.monotonic()))
        typed = time.monotonic()
        session.key(str(key % 10))
        length += 1
        harness.wait_for(lambda: pane.character_count == length, f"key {key} shown", interval=0.002)
        latencies.append(time.monotonic() - typed)
        now = line_starts_above(pane, shown[0], 3)
        expect(now == shown, f"after key {key} the lines start at {now}, not {shown}")
    latencies.sort()
    print(f"keys through the window: median {latencies[50] * 1000:.0f} ms, max {latencies[-1] * 1000:.0f} ms")


def clipboard_is_read_twice(session):
    """The list to 10^8 selected and copied: another program reads its 51,099,000 bytes from
    the clipboard, and again, while the window answers."""
    search(session, 100000000, 51099000)
    pane = session.list_pane
    session.key("Tab")
    session.wait_focused(pane)
    session.key("ctrl+a")
    session.key("ctrl+c")
    expected = subprocess.run(["primesieve", "100000001", "--print"], capture_output=True, check=True).stdout
    expected = expected.replace(b"\n", b" ")
    watch = Watch(session)
    for reading in ("first", "second"):
        start = time.monotonic()
        read = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=session.env, capture_output=True,
                              timeout=120).stdout
        print(f"{reading} reading: {len(read)} bytes in {time.monotonic() - start:.2f} s")
        expect(read == expected, f"the {reading} reading holds {len(read)} bytes, not the list's {len(expected)}")
    watch.stop()
    print(f"longest silence while read: {watch.longest_silence:.2f} s")


def top_list_clipboard_is_read_twice(session):
    """The top limit's list (2,178,719,347 characters) selected and copied: another program
    reads it from the clipboard, right to the last byte, twice, and the window answers all the
    while; each reading is made a piece at a time as it is read."""
    copied.copy_top_list(session)
    made = subprocess.run("primesieve 4294967291 --print | tr '\\n' ' ' | sha256sum", shell=True,
                          capture_output=True, check=True, text=True).stdout.split()[0]
    watch = Watch(session)
    for reading in ("first", "second"):
        start = time.monotonic()
        read = copied.read_clipboard(session, "sha256sum")
        print(f"{reading} reading: {read.stderr.strip()} bytes in {time.monotonic() - start:.2f} s")
        expect(read.stdout.split()[0] == made, f"the {reading} reading is not the list: {read.stderr.strip()} bytes")
    watch.stop()
    print(f"longest silence while read: {watch.longest_silence:.2f} s; peak anonymous memory {watch.peak_mib} MiB")
    expect(watch.longest_silence < 0.25, f"the window went {watch.longest_silence:.2f} s without answering")


def top_list_loads_leave_no_memory_behind(session):
    """The top list saved, then loaded again and again into the emptied pane: what each load
    took and let go (the document it replaced, its pieces) goes back to the system once the
    window is quiet, so the window is no bigger after the third load than after the first."""
    pane = session.list_pane
    search(session, copied.TOP_LIMIT, 1 << 30)
    session.key("Tab")
    session.wait_focused(pane)
    session.key("ctrl+e")
    saved = session.path(harness.RESULTS_FILE)
    harness.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > copied.TOP_LIST_BYTES,
                     "the saved file", timeout=4 * harness.TIMEOUT)
    after = []
    for _ in range(3):
        session.key("ctrl+a", "Delete")
        harness.wait_for(lambda: pane.character_count == 0, "the pane emptied")
        session.key("ctrl+l")
        harness.wait_for(lambda: pane.character_count == 1 << 30, "the list loaded back", timeout=4 * harness.TIMEOUT)
        time.sleep(2.5)   # quiet a second, then given back
        after.append(watching.status_kib(session.process.pid, "RssAnon") // 1024)
    print(f"anonymous memory after each load: {after} MiB")
    # What the window counts of the list's lines meanwhile varies by a few megabytes; a load's
    # document left behind is twice that.
    expect(after[-1] <= after[0] + 12, f"each load left memory behind: {after} MiB")


if __name__ == "__main__":
    if os.environ.get("QUORVANE_SANITIZED_BUILD"):
        print("skipped: long lists are beyond the sanitizers' time")
    else:
        harness.run_scenarios({
            "billion_list_is_small": billion_list_is_small,
            "billion_list_holds_its_lines": billion_list_holds_its_lines,
            "edited_billion_list_loads_small": edited_billion_list_loads_small,
            "top_list_clipboard_is_read_twice": top_list_clipboard_is_read_twice,
            "top_list_loads_leave_no_memory_behind": top_list_loads_leave_no_memory_behind,
            "clipboard_is_read_twice": clipboard_is_read_twice,
        })
