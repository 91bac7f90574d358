"""What a person feels while the program works: whether the window answers, and how much
memory the program holds.

A Watch polls the list pane's character count over AT-SPI every 50 ms with a 100 ms time-out,
as a screen reader or a hand on the keyboard would find the window; the longest run of
unanswered polls is the longest pause. It samples the program's anonymous memory at the same
pace (file pages of a mapped file do not count)."""

import time

from gi.repository import Gio, GLib

POLL_EVERY = 0.05
ANSWER_WITHIN_MS = 100


def status_kib(pid, field):
    """A field of the program's /proc status in KiB; 0 once the program has ended (the test says
    why)."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return 0


class Watch:
    def __init__(self, session):
        self.session = session
        self.pane = session.list_pane
        self.pid = session.process.pid
        self.baseline_kib = status_kib(self.pid, "RssAnon")
        self.peak_kib = self.baseline_kib
        self.longest_pause = 0.0
        self.polls = 0
        self._unanswered_since = None

    def count(self):
        """The pane's character count, or None when the window did not answer in time."""
        try:
            (value,) = self.pane.a11y.bus.call_sync(
                self.pane.ref[0], self.pane.ref[1], "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", ("org.a11y.atspi.Text", "CharacterCount")),
                GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, ANSWER_WITHIN_MS, None).unpack()
            return value
        except GLib.Error as error:
            if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT):
                return None
            raise

    def poll(self):
        """One poll; returns the count or None."""
        sent = time.monotonic()
        value = self.count()
        now = time.monotonic()
        self.polls += 1
        # A pause runs from the first poll left unanswered; one that has not ended counts too.
        waiting_since = sent if self._unanswered_since is None else self._unanswered_since
        self.longest_pause = max(self.longest_pause, now - waiting_since)
        self._unanswered_since = waiting_since if value is None else None
        self.peak_kib = max(self.peak_kib, status_kib(self.pid, "RssAnon"))
        time.sleep(max(0.0, sent + POLL_EVERY - time.monotonic()))
        return value

    def until(self, condition, what, timeout):
        """Polls until condition(count) holds for an answered poll."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.poll()
            if value is not None and condition(value):
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out after {timeout:.0f} s waiting for {what}")

    def go_on(self, seconds):
        """Polls for a while longer, as the window finishes what it does when idle."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.poll()

    def report(self, what, file_bytes):
        grown = (self.peak_kib - self.baseline_kib) * 1024
        print(f"{what}: longest pause {self.longest_pause * 1000:.0f} ms over {self.polls} polls; "
              f"memory {self.baseline_kib / 1024:.0f} MiB before, peak {self.peak_kib / 1024:.0f} MiB "
              f"({grown / max(file_bytes, 1):.1f} times the file's {file_bytes / 1e6:.1f} MB)")
