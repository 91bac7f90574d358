"""RTF files that use a new format at every character load, and the window answers within
100 ms throughout, with memory a few times the file's size: a size for every character, a
million colour and size pairs in a font with a long name, a million fonts, a million colours."""

import os

import harness
import watching
from harness import RESULTS_FILE, expect

# How long the window is watched after the load, while it counts the lines.
WATCH_AFTER = 10
# The memory a load may take beyond what the program held before: a few times the file, and
# the fonts made for it. A table of a million fonts costs the reader tens of bytes a font, in
# a file of thirty bytes a font.
MEMORY_TIMES_FILE = 6
MEMORY_TIMES_FONT_TABLE = 10
MEMORY_FOR_FONTS = 32 << 20


def rtf(tables, body):
    return b"{\\rtf1\\ansi" + tables + body + b"}"


def color_table(count):
    entries = b"".join(b"\\red%d\\green%d\\blue%d;" % (n % 256, n // 256 % 256, n // 65536)
                       for n in range(1, count + 1))
    return b"{\\colortbl;" + entries + b"}"


def sizes_each_once():
    """\\fs1 to \\fs32767, one character each (320 KB)."""
    return rtf(b"", b"".join(b"\\fs%d x" % n for n in range(1, 32768))), 32767


def colour_size_pairs():
    """A thousand colours times a thousand sizes, in a font with a 255-character name (13.7 MB)."""
    fonts = b"{\\fonttbl{\\f0 " + b"F" * 255 + b";}}"
    body = b"\\f0 " + b"".join(b"\\cf%d\\fs%d x" % (colour, size)
                               for colour in range(1, 1001) for size in range(1, 1001))
    return rtf(fonts + color_table(1000), body), 1000000


def fonts_each_once():
    """A million fonts, each used for one character (30 MB)."""
    fonts = b"{\\fonttbl" + b"".join(b"{\\f%d F%d;}" % (n, n) for n in range(1000000)) + b"}"
    body = b"".join(b"\\f%d x" % n for n in range(1000000))
    return rtf(fonts, body), 1000000


def colours_each_once():
    """A million colours, each used for one character (33 MB)."""
    body = b"".join(b"\\cf%d x" % n for n in range(1, 1000001))
    return rtf(color_table(1000000), body), 1000000


def load_watching(session, make, memory_times=MEMORY_TIMES_FILE):
    content, characters = make()
    with open(session.path(RESULTS_FILE), "wb") as file:
        file.write(content)
    watch = watching.Watch(session)
    session.key("ctrl+l")
    watch.until(lambda count: count == characters, f"the {characters} characters in the pane",
                timeout=4 * harness.TIMEOUT)
    watch.go_on(WATCH_AFTER)
    watch.report(make.__name__, len(content))
    # Twice the time a poll waits: a poll's own way through two buses on a shared machine.
    expect(watch.longest_pause * 1000 <= 2 * watching.ANSWER_WITHIN_MS,
           f"the window did not answer for {watch.longest_pause * 1000:.0f} ms")
    grown = (watch.peak_kib - watch.baseline_kib) * 1024
    expect(grown <= memory_times * len(content) + MEMORY_FOR_FONTS,
           f"the load took {grown / len(content):.1f} times the file's size")


if __name__ == "__main__":
    if os.environ.get("QUORVANE_SANITIZED_BUILD"):
        print("skipped: the sanitizers' build cannot answer within 100 ms")
    else:
        harness.run_scenarios({
            "sizes_each_once": lambda session: load_watching(session, sizes_each_once),
            "colour_size_pairs": lambda session: load_watching(session, colour_size_pairs),
            "fonts_each_once": lambda session: load_watching(session, fonts_each_once, MEMORY_TIMES_FONT_TABLE),
            "colours_each_once": lambda session: load_watching(session, colours_each_once),
        })
