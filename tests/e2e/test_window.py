"""The window as a user meets it: its controls in place, the search, the verdict, the focus."""

import harness
from harness import PRIMES_TO_101, expect

NOTICE = ["Attention, les nombres premiers vont être calculés",
          "jusqu'à la valeur que vous avez entrez. Il y a une",
          "valeur au maximum qui sera supérieur à cette",
          "valeur à cause d'une optimisation."]


def layout(session):
    """Every control where the form puts it, in the client area below the menu bar."""
    x, _, width, _ = session.window.extents()
    _, bar_y, _, bar_height = session.window.find("menu bar").extents()
    expect((x, bar_y) == (242, 112), f"window at {x}, {bar_y}")
    expect(width == 482, f"client width {width}")

    def place(node):
        left, top, w, h = node.extents()
        return (left - x, top - bar_y - bar_height, w, h)

    notice = next(n for n in session.window.descendants()
                  if n.role == "label" and n.name.startswith("Attention"))
    expect(notice.name.splitlines() == NOTICE, f"notice reads {notice.name!r}")
    expected = {
        "notice": (notice, (216, 0, 249, 57)),
        "Chercher": (session.search_button, (16, 8, 75, 25)),
        "Limite": (session.limit_field, (104, 8, 97, 18)),
        "Nombre à tester": (session.number_field, (80, 40, 97, 18)),
        "Liste des nombres premiers": (session.list_pane, (0, 80, 482, 192)),
    }
    for name, (node, geometry) in expected.items():
        expect(place(node) == geometry, f"{name} at {place(node)}, expected {geometry}")
    expect(session.limit_field.text == "20", f"limit field shows {session.limit_field.text!r}")
    expect(session.number_field.text == "0", f"number field shows {session.number_field.text!r}")
    expect(session.list_pane.text == "", "the list pane is not empty at start")


def search_by_enter(session):
    """Limit 100 and Enter: the 26 primes from 2 to 101, the focus still in the limit field."""
    session.type("100")
    session.key("Return")
    session.wait_text(session.list_pane, PRIMES_TO_101)
    session.wait_focused(session.limit_field)


def search_by_click(session):
    """1000 typed, then a click on the button: the exit of the field comes first."""
    session.type("1000")
    session.click(session.search_button)
    harness.wait_for(lambda: session.list_pane.text.endswith(" 983 991 997 "),
                     "the list up to 1000 in the pane")
    session.wait_focused(session.limit_field)


def long_list(session):
    """Limit 10,000,000 and Enter: the whole list of 5,227,116 characters reaches the pane,
    and the window takes input again."""
    session.type("10000000")
    session.key("Return")
    # Counted, not fetched: the text alone would take seconds to cross the bus. While the
    # window is busy, the calls time out and the poll goes on.
    harness.wait_for(lambda: session.list_pane.character_count == 5227116,
                     "the 5,227,116 characters of the list in the pane", timeout=3 * harness.TIMEOUT)
    session.wait_focused(session.limit_field)
    tab_to_the_verdict_of_97(session)


def tab_to_the_verdict_of_97(session):
    """From the limit field, Tab through the pane to the number field, and the verdict on 97."""
    session.key("Tab")
    session.wait_focused(session.list_pane)
    session.key("Tab")
    session.wait_focused(session.number_field)
    session.type("97")
    session.key("Return")
    session.wait_label("97 est un nombre premier.")


def tab_and_verdict(session):
    """Tab walks the tab order; Enter in the number field writes the verdict, keeping the focus."""
    tab_to_the_verdict_of_97(session)
    session.type("9")
    session.key("Return")
    session.wait_label("979 n'est pas un nombre premier.")
    session.wait_focused(session.number_field)
    session.key("Tab")
    session.wait_focused(session.search_button)
    session.key("Tab")
    session.wait_focused(session.limit_field)


if __name__ == "__main__":
    harness.run_scenarios({
        "layout": layout,
        "search_by_enter": search_by_enter,
        "search_by_click": search_by_click,
        "long_list": long_list,
        "tab_and_verdict": tab_and_verdict,
    })
