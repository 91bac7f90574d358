"""What a blind user hears: Debian's screen reader, Orca 43, in French, driven as a user drives
it (keys through XTEST), its speech read from its debug file (spoken.py tells how it is set up).

Goals: Orca says the verdict within a second of Enter, for a prime, a non-prime and the
ceiling's refusal; it says that the list is there within a second of the list showing, for
1000 and for the top limit; a long save and a long load are said busy, then done; Tab speaks
every control with its name and role, the empty number field included, on every visit.

What was learnt, on Qt 6.4 and Orca 43.1:
- Orca speaks a change away from the focus only for an object of role notification that is
  shown (object:state-changed:showing): it says «notification» and the object's name, and keeps
  it in its list of notifications. It drops name changes of anything but the focus (the verdict
  label's new text), fails on Qt's description-change event, and speaks inserted text only for
  the focus and only with a cause (a typed key, a paste). Qt 6.4 has no announcement event
  (6.8's object:announcement). The program's notifications are accessible objects only, under
  the control they speak for; nothing of them shows.
- Orca cuts what it says for what comes next: the list's notice is sent once the search's
  handler has ended, after the focus it gives back to the limit field has been told.
- Orca says nothing of a focus event for the object it already moved to: a caret event of a
  focused object before the focus event moves it there silently. Qt tells the focus only after
  the widget's focus-in has run, so a field's rewrite on focus ("0" becoming "", "12" becoming
  "12,25") is not told at all; a caret placed in advance cannot cover a text that grows.
- Orca skips one of two equal events queued together: a focus event sent early by hand is
  dropped as a duplicate of Qt's own. It presents state-changed:focused, not focus:.
- Orca takes a key's echo («tabulation », «entrée ») before what the key does, and must have
  said where the focus is before the next key means what the test expects (the button said
  before Space). Its lines reach the file some milliseconds after the event; times here are
  those of the poll that read them (every 20 ms), an upper bound.
- speech-dispatcher ends at start-up when it cannot set the locale it is given, and the
  machine may have no French locale generated: the test compiles its own (localedef, from the
  locales package) and names it with LOCPATH for Orca and speech-dispatcher only. Its dummy
  module still opens a sound device: libao's null one, named in the .libao of its own home.
- xdotool matches window titles byte by byte: «é» is two bytes.
- The search to the top limit shows its list within a quarter of a second here, and a save of
  the list to 10^9 (500 MB) takes less: neither is long enough for the window to show it busy.
  The long save is the top list's 2.2 GB (about 1 s); its file loads in less than a quarter of
  a second, read on every core, so the long load is of a file of words whose format changes at
  each word (57 MB, about a second: each of its runs is read).
"""

import os
import time

from gi.repository import GLib

import harness
import spoken
from harness import expect

# How soon after its cause Orca must have said it.
WITHIN = 1.0
# The top limit and the window of its list that AT-SPI's offsets address.
TOP_LIMIT = "4294967290"
OFFSET_WINDOW = 1 << 30


def list_length(limit):
    """The length of the list the search gives: the primes up to the last candidate of the last
    pass of two, which starts at 17 + 6k, at most the limit, and examines its start + 6 last."""
    last = 17 + 6 * ((limit - 17) // 6) + 6
    return sum(len(str(n)) + 1 for n in range(2, last + 1) if all(n % d for d in range(2, int(n ** 0.5) + 1)))


BUSY = "Occupé, veuillez patienter."
DONE = "Terminé."
LIST_SHOWN = "La liste est affichée."


def settled(session):
    """The window opened and Orca has said where the focus is."""
    session.reader.wait_said("Limite", "Orca to speak the limit field")
    return session.reader


def said_within(reader, since, text, start, what):
    """Orca says `text` (within an utterance) no later than WITHIN after `start`."""
    when, _ = reader.wait_said(text, what, since=since)
    print(f"{what}: {when - start:.3f} s")
    expect(when - start <= WITHIN, f"{what} said {when - start:.2f} s after its cause")


def press(session, key):
    """Sends a key; returns where Orca's next words will be and when the key went."""
    since = session.reader.mark()
    start = time.monotonic()
    session.key(key)
    return since, start


def verdicts_are_spoken(session):
    """97 and 98 in the number field, each with Enter: the sentence is said within a second;
    2147483647: the refusal box is said within a second, and the field keeps the focus."""
    reader = settled(session)
    session.key("Tab")
    session.key("Tab")
    session.wait_focused(session.number_field)
    for typed, sentence in (("97", "97 est un nombre premier."), ("98", "98 n'est pas un nombre premier."),
                            ("2147483647", "La valeur maximale admissible est 2147483646.")):
        session.key("ctrl+a")
        session.type(typed)
        harness.wait_for(lambda: session.number_field.text == typed, f"{typed} in the number field")
        since, start = press(session, "Return")
        said_within(reader, since, sentence, start, f"the verdict of {typed}")
    # xdotool matches titles byte by byte: an accented letter is two bytes of UTF-8.
    box = harness.wait_for(lambda: session._search_window("^D.+passement m.+moire$"), "the refusal box's window")
    session.focus_window(box)
    session.key("Return")
    harness.wait_for(lambda: session._box("Dépassement mémoire") is None, "the refusal box to close")
    session.focus_window()
    session.wait_focused(session.number_field)


# AtspiRelationType
CONTROLLED_BY = 4


def answers_are_tied_to_their_fields(session):
    """Over AT-SPI: the verdict label is controlled by the number field, and the notice beside
    the limit field is that field's description."""
    session.key("Tab")
    session.key("Tab")
    session.wait_focused(session.number_field)
    session.type("97")
    session.key("Return")
    label = session.wait_label("97 est un nombre premier.")
    (relations,) = label._call("org.a11y.atspi.Accessible", "GetRelationSet", reply="(a(ua(so)))")
    targets = [tuple(target) for kind, found in relations if kind == CONTROLLED_BY for target in found]
    expect(targets == [session.number_field.ref], f"the verdict's relations are {relations}")
    (description,) = session.limit_field._call(
        "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Description")),
        reply="(v)")
    expect(description.startswith("Attention, les nombres premiers vont être calculés jusqu'à la valeur")
           and description.endswith("à cause d'une optimisation."), f"the limit field is described as {description!r}")


def said_as(reader, key, session, name, role):
    since, _ = press(session, key)
    reader.wait_said(lambda text: text.startswith(name) and role in text, f"{name} said as {role} after {key}",
                     since=since)


def every_control_is_spoken_on_tab(session):
    """Two rounds of Tab from the limit field: each control is said with its name and role
    (the empty number field too, each time); then the number field holding 12,25, whose text
    grows as it takes the focus ("12" without it), said again after Shift+Tab."""
    reader = settled(session)
    rounds = [("Liste des nombres premiers", "texte"), ("Nombre à tester", "texte"),
              ("Chercher", "bouton"), ("Limite", "texte")]
    for name, role in rounds * 2:
        said_as(reader, "Tab", session, name, role)
        if name == "Nombre à tester":
            expect(session.number_field.text == "", "the number field is not empty")
    said_as(reader, "Tab", session, *rounds[0])
    said_as(reader, "Tab", session, *rounds[1])
    session.type("12,25")
    said_as(reader, "Tab", session, *rounds[2])
    expect(session.number_field.text == "12", f"the number field shows {session.number_field.text!r}")
    said_as(reader, "shift+Tab", session, *rounds[1])
    expect(session.number_field.text == "12,25", f"the number field holds {session.number_field.text!r}")


def search_is_spoken(session):
    """1000 and Enter in the limit field, then 2000 and Space on "Chercher": each time, that
    the list is there is said within a second of its showing; after the button, once the focus
    back in the limit field has been said (a reader cuts what it says for what comes next)."""
    reader = settled(session)
    pane = session.list_pane
    for limit, key in ((1000, "Return"), (2000, "space")):
        session.key("ctrl+a")
        session.type(str(limit))
        if key == "space":
            since, _ = press(session, "shift+Tab")
            reader.wait_said("Chercher", "the button said", since=since)
        length = list_length(limit)
        since, _ = press(session, key)
        shown = harness.wait_for(lambda: pane.character_count == length and time.monotonic(),
                                 f"the list to {limit} in the pane", interval=0.02)
        said_within(reader, since, LIST_SHOWN, shown, f"the list to {limit}")
    said = [text for _, text in reader.said[since:]]
    focus = next((i for i, text in enumerate(said) if text.startswith("Limite")), None)
    expect(focus is not None and focus < said.index("notification " + LIST_SHOWN), f"Orca said {said}")


def top_list_save_and_load_are_spoken(session):
    """The top limit and Enter: that the list is there is said within a second of its showing;
    then Ctrl+E, said busy, then done; then Ctrl+L of a long file of formatted words in place of
    the list's, said busy, then done, and the loaded text said shown."""
    if os.environ.get("QUORVANE_SANITIZED_BUILD"):
        print("skipped: the search to the top limit is too slow under the sanitizers")
        return
    reader = settled(session)
    session.type(TOP_LIMIT)
    since, _ = press(session, "Return")
    pane = session.list_pane
    shown = harness.wait_for(lambda: pane.character_count == OFFSET_WINDOW and time.monotonic(),
                             "the top list in the pane", timeout=4 * harness.TIMEOUT, interval=0.02)
    said_within(reader, since, LIST_SHOWN, shown, "the top list")
    for key, what in (("ctrl+e", "the save"), ("ctrl+l", "the load")):
        if key == "ctrl+l":
            expect(os.path.getsize(session.path(harness.RESULTS_FILE)) > OFFSET_WINDOW, "the saved file is short")
            with open(session.path(harness.RESULTS_FILE), "w", encoding="ascii") as words:
                words.write("{\\rtf1\\ansi " + "{\\b mot}{\\i autre} " * 3000000 + "}")
        since, start = press(session, key)
        busy_at, _ = reader.wait_said(BUSY, f"{what} said busy", since=since, timeout=2 * harness.TIMEOUT)
        busy = reader.mark()
        done_at, _ = reader.wait_said(DONE, f"{what} said done", since=busy, timeout=4 * harness.TIMEOUT)
        print(f"{what}: said busy {busy_at - start:.2f} s and done {done_at - start:.2f} s after the key")
    reader.wait_said(LIST_SHOWN, "the loaded text said shown", since=busy)


if __name__ == "__main__":
    harness.run_scenarios({
        "verdicts_are_spoken": verdicts_are_spoken,
        "every_control_is_spoken_on_tab": every_control_is_spoken_on_tab,
        "answers_are_tied_to_their_fields": answers_are_tied_to_their_fields,
        "search_is_spoken": search_is_spoken,
        "top_list_save_and_load_are_spoken": top_list_save_and_load_are_spoken,
    }, spoken.SpeakingSession)
