"""The mouse drags the list pane's selection through the real window and X's drag and drop:
it moves, one Ctrl+Z puts it back, and with Ctrl held it is copied."""

import time

import harness
from harness import expect

PRIMES_TO_31 = harness.primes_text(2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31)


def drag(session, start, end, copy=False):
    """Presses at `start`, moves by small steps to `end` and lets go there, Ctrl held if asked."""
    session.xdotool("mousemove", "--sync", *start)
    session.xdotool("mousedown", "1")
    (x0, y0), (x1, y1) = start, end
    for step in range(1, 11):
        session.xdotool("mousemove", "--sync", x0 + (x1 - x0) * step // 10, y0 + (y1 - y0) * step // 10)
        time.sleep(0.05)
    if copy:
        session.xdotool("keydown", "ctrl")
    session.xdotool("mousemove", "--sync", x1 + 1, y1)
    time.sleep(0.2)
    session.xdotool("mouseup", "1")
    if copy:
        session.xdotool("keyup", "ctrl")


def middle_of(pane, offset):
    x, y, width, height = pane.character_extents(offset)
    return x + width // 2, y + height // 2


def after_the_end(pane):
    x, y, width, height = pane.character_extents(len(PRIMES_TO_31) - 1)
    return x + width + 4, y + height // 2


def selection_moves_and_copies(session):
    session.type("30")
    session.key("Return")
    pane = session.list_pane
    session.wait_text(pane, PRIMES_TO_31)
    session.key("Tab")
    session.wait_focused(pane)
    session.key("ctrl+Home", "shift+Right", "shift+Right", "shift+Right", "shift+Right")

    drag(session, middle_of(pane, 1), after_the_end(pane))
    moved = PRIMES_TO_31[4:] + "2 3 "
    session.wait_text(pane, moved)

    session.key("ctrl+z")
    session.wait_text(pane, PRIMES_TO_31)
    expect(pane.character_count == len(PRIMES_TO_31), f"character count {pane.character_count}")

    drag(session, middle_of(pane, 1), after_the_end(pane), copy=True)
    session.wait_text(pane, PRIMES_TO_31 + "2 3 ")


if __name__ == "__main__":
    harness.run_scenarios({"selection_moves_and_copies": selection_moves_and_copies})
