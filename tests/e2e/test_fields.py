"""The two numeric fields under real keys: menu keys, Enter with a modifier, characters
beyond 16 bits, and pastes taken from the program's own clipboard."""

import os

import harness
from harness import PRIMES_TO_101, RESULTS_FILE, expect


def is_prime(n):
    return n > 1 and all(n % d for d in range(2, int(n ** 0.5) + 1))


def verdict(n):
    return f"{n} est un nombre premier." if is_prime(n) else f"{n} n'est pas un nombre premier."


def search_list(limit):
    """The list the search gives for a limit: the seed, then passes of two candidates."""
    found = [2, 3, 5, 7, 11, 13, 17]
    start = 17
    while start <= limit:
        found += [n for n in (start + 2, start + 6) if is_prime(n)]
        start += 6
    return harness.primes_text(*found)


def to_number_field(session):
    session.key("Tab", "Tab")
    session.wait_focused(session.number_field)


def back_to_limit_field(session):
    session.key("Tab", "Tab")
    session.wait_focused(session.limit_field)


def menu_keys(session):
    """Alt or Meta with a character types nothing in either field; Alt+F still opens the
    File menu, whose letters choose its items."""
    session.key("alt+c", "alt+e", "alt+q", "super+c")
    to_number_field(session)
    session.type("12")
    session.key("alt+a", "alt+x", "alt+5", "super+a")
    session.key("Return")
    session.wait_label("12 n'est pas un nombre premier.")
    back_to_limit_field(session)
    expect(session.limit_field.text == "20", f"limit field reads {session.limit_field.text!r}")
    expect(session.number_field.text == "12", f"number field reads {session.number_field.text!r}")

    session.type("100")
    session.key("Return")
    session.wait_text(session.list_pane, PRIMES_TO_101)
    session.key("alt+f")
    session.key("e")
    harness.wait_for(lambda: os.path.exists(session.path(RESULTS_FILE)), "the file saved by Alt+F, E")
    session.key("ctrl+a")
    session.type("30")
    session.key("Return")
    session.wait_text(session.list_pane, search_list(30))
    session.key("alt+f")
    session.key("c")
    session.wait_text(session.list_pane, PRIMES_TO_101)
    session.key("alt+f")
    session.key("q")
    code = session.wait_exit()
    expect(code == 0, f"the program ended with {code}")


ENTER_KEYS = ["Return", "shift+Return", "ctrl+Return", "alt+Return", "ctrl+KP_Enter"]


def enter_with_modifiers(session):
    """Shift, Ctrl or Alt with Enter starts the search in the limit field and the verdict in
    the number field, as Enter does."""
    for limit, key in zip(range(30, 30 + 6 * len(ENTER_KEYS), 6), ENTER_KEYS):
        session.type(str(limit))
        session.key(key)
        session.wait_text(session.list_pane, search_list(limit))
        session.key("ctrl+a")
    to_number_field(session)
    for number, key in zip(range(91, 91 + 2 * len(ENTER_KEYS), 2), ENTER_KEYS):
        session.key("ctrl+a")
        session.type(str(number))
        session.key(key)
        session.wait_label(verdict(number))
        expect(session.number_field.text == str(number), f"{key}: the field reads {session.number_field.text!r}")


def wide_characters(session):
    """A character beyond 16 bits (an emoji) is refused like any character that is no digit."""
    session.type("\U0001F600")
    to_number_field(session)
    session.type("12\U0001F600")
    back_to_limit_field(session)
    expect(session.limit_field.text == "20", f"limit field reads {session.limit_field.text!r}")
    expect(session.number_field.text == "12", f"number field reads {session.number_field.text!r}")


def copy_through_the_pane(session, text):
    """Puts text on the clipboard: loaded into the list pane from the results file, copied there."""
    with open(session.path(RESULTS_FILE), "w", encoding="cp1252") as file:
        file.write(text)
    session.click(session.list_pane)
    session.wait_focused(session.list_pane)
    session.key("ctrl+l")
    harness.wait_for(lambda: len(session.list_pane.text) == len(text), "the text in the pane")
    session.key("ctrl+a", "ctrl+c")


def paste_into(session, field):
    session.click(field)
    session.wait_focused(field)
    session.key("ctrl+a", "ctrl+v")


def pasted_limit_with_decimals(session):
    """100,6 pasted into the limit field searches to 100 (not 101) however the search starts."""
    starts = {
        "Enter": lambda: session.key("Return"),
        "click": lambda: session.click(session.search_button),
        "Tab, then click": lambda: (session.key("Tab"), session.click(session.search_button)),
    }
    for name, start in starts.items():
        copy_through_the_pane(session, "100,6")
        paste_into(session, session.limit_field)
        session.wait_text(session.limit_field, "100,6")
        start()
        try:
            session.wait_text(session.list_pane, PRIMES_TO_101)
        except harness.E2EFailure as failure:
            raise harness.E2EFailure(f"{name}: {failure}") from None


def pasted_number_with_decimals(session):
    """7,999 pasted into the number field, left and come back to: Enter judges 7."""
    copy_through_the_pane(session, "7,999")
    paste_into(session, session.number_field)
    session.key("Tab")
    session.wait_focused(session.search_button)
    session.wait_text(session.number_field, "8")
    session.click(session.number_field)
    session.key("Return")
    session.wait_label("7 est un nombre premier.")
    expect(session.number_field.text == "7,999", f"number field reads {session.number_field.text!r}")


def paste_too_long(session):
    """30,000 zeros and 1234567 are more than the limit field holds: the paste is refused."""
    copy_through_the_pane(session, "0" * 30000 + "1234567")
    paste_into(session, session.limit_field)
    session.key("Return")
    session.wait_text(session.list_pane, search_list(20))
    expect(session.limit_field.text == "20", f"limit field holds {harness.shorten(session.limit_field.text)}")


if __name__ == "__main__":
    harness.run_scenarios({
        "menu_keys": menu_keys,
        "enter_with_modifiers": enter_with_modifiers,
        "wide_characters": wide_characters,
        "pasted_limit_with_decimals": pasted_limit_with_decimals,
        "pasted_number_with_decimals": pasted_number_with_decimals,
        "paste_too_long": paste_too_long,
    })
