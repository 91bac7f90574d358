"""The list pane as a screen reader reads it over AT-SPI: its character count and caret as the
user types, what the program tells of each change, and a long list read in pieces."""

import time

import harness
from harness import PRIMES_TO_101, RESULTS_FILE, expect

# AtspiTextBoundaryType
WORD_START = 1
SENTENCE_START = 3

# What one answer holds at most: the pane's text is read in pieces of this size.
ANSWER_LIMIT = 1 << 20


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


if __name__ == "__main__":
    harness.run_scenarios({
        "typing_is_read_back": typing_is_read_back,
        "long_list_is_read_in_pieces": long_list_is_read_in_pieces,
    })
