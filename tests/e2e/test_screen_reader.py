"""The list pane as a screen reader reads it over AT-SPI: its character count and caret as the
user types, what the program tells of each change, a long list read in pieces, and the end of
a list longer than AT-SPI's 32-bit offsets count."""

import os
import time

import harness
from harness import PRIMES_TO_101, RESULTS_FILE, expect

# AtspiTextBoundaryType
WORD_START = 1
SENTENCE_START = 3
LINE_START = 5

# What one answer holds at most: the pane's text is read in pieces of this size.
ANSWER_LIMIT = 1 << 20

# What offsets address of a list longer than an int counts: a window of it around the caret.
OFFSET_WINDOW = 1 << 30
# The end of the list to the top limit, 4294967290 (2,178,719,347 characters).
TOP_LIST_END = "4294967279 4294967291 "


def typing_is_read_back(session):
    """A character typed at the end of the list shows in the pane's CharacterCount and
    CaretOffset, and the program tells the insertion, the deletion and the caret's moves;
    a caret set by the screen reader is where the next key types."""
    session.type("100")
    session.key("Return")
    pane = session.list_pane
    session.wait_text(pane, PRIMES_TO_101)
    length = len(PRIMES_TO_101)
    expect(pane.character_count == length, f"character count {pane.character_count}")
    session.key("Tab")
    session.wait_focused(pane)
    session.key("ctrl+End")
    harness.wait_for(lambda: pane.caret_offset == length, "the caret at the end of the list")

    told = session.a11y.listen("Object:TextChanged", "Object:TextCaretMoved")
    pane.caret_offset  # a round trip: the program has the request before the keys come
    session.type("x")
    harness.wait_for(lambda: pane.character_count == length + 1, "one character more")
    expect(pane.caret_offset == length + 1, f"caret at {pane.caret_offset}")
    expect(pane.text == PRIMES_TO_101 + "x", f"the pane holds {harness.shorten(pane.text)}")
    harness.wait_for(lambda: ("TextChanged", "insert", length, 1, "x") in told,
                     f"the insertion told (told: {told})")
    harness.wait_for(lambda: ("TextCaretMoved", "", length + 1, 0, length + 1) in told,
                     f"the caret's move told (told: {told})")

    session.key("BackSpace")
    harness.wait_for(lambda: pane.character_count == length, "the character deleted")
    harness.wait_for(lambda: ("TextChanged", "delete", length, 1, "x") in told,
                     f"the deletion told in its own words (told: {told})")

    expect(pane.set_caret_offset(2), "SetCaretOffset refused")
    harness.wait_for(lambda: pane.caret_offset == 2, "the caret where the screen reader put it")
    session.type("y")
    session.wait_text(pane, "2 y" + PRIMES_TO_101[2:])
    word = pane.text_at_offset(3, WORD_START)
    expect(word == ("y3 ", 2, 5), f"the word at 3 is {word}")


def long_list_is_read_in_pieces(session):
    """A results file of 5,242,880 characters loads whole; the whole text asked at once comes
    back at once as its first 1,048,576 characters (the time is printed), and the rest is
    there to be read piece by piece."""
    length = 5 * ANSWER_LIMIT
    with open(session.path(RESULTS_FILE), "wb") as file:
        file.write(b"7 " * (length // 2))
    session.key("ctrl+l")
    pane = session.list_pane
    harness.wait_for(lambda: pane.character_count == length, "the long list in the pane")

    start = time.monotonic()
    whole = pane.get_text(0, -1)
    print(f"GetText(0, -1) on {length} characters: {len(whole)} characters "
          f"in {(time.monotonic() - start) * 1000:.0f} ms")
    expect(whole == "7 " * (ANSWER_LIMIT // 2), f"GetText(0, -1) gave {harness.shorten(whole)}")
    piece = pane.text_at_offset(ANSWER_LIMIT + 5, SENTENCE_START)
    expect(piece[1:] == (ANSWER_LIMIT, 2 * ANSWER_LIMIT) and len(piece[0]) == ANSWER_LIMIT,
           f"the second piece runs from {piece[1]} to {piece[2]}")
    expect(pane.get_text(length - 4, length) == "7 7 ", "the end of the list")


def expect_line_at_caret(pane, ending):
    """The line at the caret ends with ending at the end of the text, and is the text its
    range names."""
    count = pane.character_count
    line, start, end = pane.text_at_offset(pane.caret_offset, LINE_START)
    expect(line.endswith(ending) and end == count and 0 <= start < end,
           f"the line at the caret is {harness.shorten(line)} from {start} to {end} of {count}")
    expect(pane.get_text(start, end) == line, f"GetText({start}, {end}) is not the line there")


def top_list_end_is_read(session):
    """Limit 4294967290 and Enter: the list of 2,178,719,347 characters is read through a window
    of 2^30 characters around the caret. At its end (Tab, Ctrl+End) the caret is at the count,
    the last 22 characters and the caret's line are read there, and a character typed there is
    counted, placed and told at its offset."""
    if os.environ.get("QUORVANE_SANITIZED_BUILD"):
        print("skipped: the search to the top limit is too slow under the sanitizers")
        return
    session.type("4294967290")
    session.key("Return")
    pane = session.list_pane
    harness.wait_for(lambda: pane.character_count == OFFSET_WINDOW, "the window of the top list in the pane",
                     timeout=4 * harness.TIMEOUT)
    session.wait_focused(session.limit_field)
    session.key("Tab")
    session.wait_focused(pane)
    session.key("ctrl+End")
    harness.wait_for(lambda: pane.caret_offset == pane.character_count, "the caret at the end of the count")
    count = pane.character_count
    expect(count == OFFSET_WINDOW, f"character count {count} at the end")
    last = pane.get_text(count - 22, count)
    expect(last == TOP_LIST_END, f"the last 22 characters read as {harness.shorten(last)}")
    expect_line_at_caret(pane, TOP_LIST_END)

    told = session.a11y.listen("Object:TextChanged", "Object:TextCaretMoved")
    pane.caret_offset  # a round trip: the program has the request before the keys come
    session.type("x")
    harness.wait_for(lambda: pane.character_count == count + 1, "one character more")
    expect(pane.caret_offset == count + 1, f"caret at {pane.caret_offset}")
    last = pane.get_text(count - 22, count + 1)
    expect(last == TOP_LIST_END + "x", f"the end reads as {harness.shorten(last)}")
    expect_line_at_caret(pane, TOP_LIST_END + "x")
    harness.wait_for(lambda: ("TextChanged", "insert", count, 1, "x") in told,
                     f"the insertion told at its offset (told: {told})")
    harness.wait_for(lambda: ("TextCaretMoved", "", count + 1, 0, count + 1) in told,
                     f"the caret's move told (told: {told})")


if __name__ == "__main__":
    harness.run_scenarios({
        "typing_is_read_back": typing_is_read_back,
        "long_list_is_read_in_pieces": long_list_is_read_in_pieces,
        "top_list_end_is_read": top_list_end_is_read,
    })
