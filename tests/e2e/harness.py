"""Drives the real Quorvane program in a private X session and reads its window back.

A Session starts its own Xvfb, a private D-Bus session bus with the accessibility bus on it,
and the program in a fresh temporary current directory; keys and clicks go through xdotool,
and the widgets are read over AT-SPI by talking D-Bus directly. Every wait polls a condition
with a deadline, so a slow build (the sanitizers) only takes longer.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

TIMEOUT = float(os.environ.get("QUORVANE_E2E_TIMEOUT", "30"))
MAIN_CAPTION_START = "Quorvane version 1.0"
APPLICATION_TITLE = "Quorvane"
RESULTS_FILE = "Nombre premier.txt"

# AT-SPI state bits (AtspiStateType).
STATE_FOCUSED = 12
STATE_SHOWING = 25

_REGISTRY_ROOT = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
_BUS_FLAGS = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
              | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)


class E2EFailure(AssertionError):
    pass


def wait_for(condition, what, timeout=TIMEOUT, interval=0.05):
    """Polls condition() until it returns a true value, and returns that value."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except GLib.Error as error:  # the window is changing under us: try again
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise E2EFailure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)
        # Signals the test listens to are handed over here.
        while GLib.MainContext.default().iteration(False):
            pass


def shorten(text, length=120):
    return repr(text) if len(text) <= length else repr(text[:length]) + f"... ({len(text)} characters)"


def expect(condition, message):
    if not condition:
        raise E2EFailure(message)


class Node:
    """One accessible object of the program, named by its bus name and object path."""

    def __init__(self, a11y, ref):
        self.a11y = a11y
        self.ref = tuple(ref)

    def _call(self, interface, method, args=None, reply="()"):
        return self.a11y.bus.call_sync(
            self.ref[0], self.ref[1], interface, method, args, GLib.VariantType(reply),
            Gio.DBusCallFlags.NONE, 5000, None).unpack()

    def children(self):
        (refs,) = self._call("org.a11y.atspi.Accessible", "GetChildren", reply="(a(so))")
        return [Node(self.a11y, ref) for ref in refs]

    @property
    def name(self):
        (value,) = self._call("org.freedesktop.DBus.Properties", "Get",
                              GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")),
                              reply="(v)")
        return value

    @property
    def role(self):
        return self._call("org.a11y.atspi.Accessible", "GetRoleName", reply="(s)")[0]

    def has_state(self, state):
        (bits,) = self._call("org.a11y.atspi.Accessible", "GetState", reply="(au)")
        return bool(bits[state // 32] & (1 << (state % 32)))

    @property
    def focused(self):
        return self.has_state(STATE_FOCUSED)

    @property
    def text(self):
        return self.get_text(0, -1)

    # -- the Text interface, as a screen reader reads a text -----------------------------------

    def _text_property(self, name):
        (value,) = self._call("org.freedesktop.DBus.Properties", "Get",
                              GLib.Variant("(ss)", ("org.a11y.atspi.Text", name)), reply="(v)")
        return value

    @property
    def character_count(self):
        """How many characters the text holds, without fetching them: cheap on long texts."""
        return self._text_property("CharacterCount")

    @property
    def caret_offset(self):
        return self._text_property("CaretOffset")

    def get_text(self, start, end):
        return self._call("org.a11y.atspi.Text", "GetText",
                          GLib.Variant("(ii)", (start, end)), reply="(s)")[0]

    def text_at_offset(self, offset, boundary):
        """(text, start, end) of the unit at offset; boundary is an AtspiTextBoundaryType."""
        return self._call("org.a11y.atspi.Text", "GetTextAtOffset",
                          GLib.Variant("(iu)", (offset, boundary)), reply="(sii)")

    def attributes(self, offset):
        """The text attributes at `offset`, by their AT-SPI names, and the run they hold over."""
        return self._call("org.a11y.atspi.Text", "GetAttributes",
                          GLib.Variant("(i)", (offset,)), reply="(a{ss}ii)")

    def set_caret_offset(self, offset):
        return self._call("org.a11y.atspi.Text", "SetCaretOffset",
                          GLib.Variant("(i)", (offset,)), reply="(b)")[0]

    def character_extents(self, offset):
        """(x, y, width, height) of the character at `offset`, on the screen."""
        return self._call("org.a11y.atspi.Text", "GetCharacterExtents",
                          GLib.Variant("(iu)", (offset, 0)), reply="(iiii)")

    def extents(self):
        """(x, y, width, height) on the screen."""
        return self._call("org.a11y.atspi.Component", "GetExtents",
                          GLib.Variant("(u)", (0,)), reply="((iiii))")[0]

    def descendants(self):
        stack = [self]
        while stack:
            node = stack.pop()
            yield node
            stack.extend(reversed(node.children()))

    def find(self, role, name=None):
        for node in self.descendants():
            if node.role == role and (name is None or node.name == name):
                return node
        return None


class A11y:
    """The accessibility bus of a session."""

    def __init__(self, session_bus_address):
        session = Gio.DBusConnection.new_for_address_sync(session_bus_address, _BUS_FLAGS,
                                                          None, None)
        # Asking before our launcher owns the name would have D-Bus start a second one.
        (owned,) = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "NameHasOwner",
                                     GLib.Variant("(s)", ("org.a11y.Bus",)),
                                     GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, 5000,
                                     None).unpack()
        if not owned:
            session.close_sync(None)
            raise GLib.Error("the accessibility bus is not up yet")
        (address,) = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                       "GetAddress", None, GLib.VariantType("(s)"),
                                       Gio.DBusCallFlags.NONE, 5000, None).unpack()
        self.bus = Gio.DBusConnection.new_for_address_sync(address, _BUS_FLAGS, None, None)
        session.close_sync(None)

    def listen(self, *events):
        """Asks the program to send these events (AT-SPI names such as "Object:TextChanged")
        and records them: a list of (member, kind, detail1, detail2, data), the newest last."""
        received = []

        def record(_connection, _sender, _path, _interface, member, parameters):
            kind, detail1, detail2, data = parameters.unpack()[:4]
            received.append((member, kind, detail1, detail2, data))

        self.bus.signal_subscribe(None, "org.a11y.atspi.Event.Object", None, None, None,
                                  Gio.DBusSignalFlags.NONE, record)
        for event in events:
            self.bus.call_sync(_REGISTRY_ROOT[0], "/org/a11y/atspi/registry",
                               "org.a11y.atspi.Registry", "RegisterEvent",
                               GLib.Variant("(sass)", (event, [], "")), None,
                               Gio.DBusCallFlags.NONE, 5000, None)
        return received

    def application(self, name):
        for app in Node(self, _REGISTRY_ROOT).children():
            if app.name == name:
                return app
        return None


class Session:
    """Xvfb, buses and the program; use as a context manager."""

    START_ATTEMPTS = 2

    def __init__(self, program):
        self.program = program

    # -- start and stop ------------------------------------------------------------------

    def __enter__(self):
        for attempt in range(1, self.START_ATTEMPTS + 1):
            try:
                self._start()
                return self
            except E2EFailure as failure:
                self.__exit__(None, None, None)
                # A shared machine can lose a display or a bus while starting: one more go.
                if attempt == self.START_ATTEMPTS:
                    raise
                print(f"start-up attempt {attempt} failed: {failure}", file=sys.stderr)
            except BaseException:
                self.__exit__(None, None, None)
                raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
        shutil.rmtree(self.root, ignore_errors=True)
        return False

    def _start(self):
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="quorvane-e2e-")
        self.workdir = os.path.join(self.root, "work")
        self.runtime_dir = os.path.join(self.root, "run")
        os.mkdir(self.workdir)
        os.mkdir(self.runtime_dir, 0o700)
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS",
                                   "DBUS_SESSION_BUS_ADDRESS", "LC_ALL", "LANGUAGE")}
        self.env.update(XDG_RUNTIME_DIR=self.runtime_dir, LANG="fr_FR.UTF-8",
                        LC_CTYPE="C.UTF-8")
        self._start_display()
        self._start_buses()
        self._start_program()

    def _spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def _start_display(self):
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-dpi", "96", "-screen", "0",
                     "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                    stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        expect(number, "Xvfb did not report its display")
        self.env["DISPLAY"] = ":" + number
        wait_for(self._display_answers, f"the display :{number} to answer", timeout=5)

    def _display_answers(self):
        return subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env,
                              capture_output=True).returncode == 0

    def _start_buses(self):
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"],
                    stderr=subprocess.DEVNULL)
        self.a11y = wait_for(self._try_a11y, "the accessibility bus")

    def _try_a11y(self):
        try:
            a11y = A11y(self.env["DBUS_SESSION_BUS_ADDRESS"])
            # The registry, started on first call, must be up before the program registers.
            Node(a11y, _REGISTRY_ROOT).children()
            return a11y
        except GLib.Error:
            return None

    def _start_program(self):
        program_env = dict(self.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen([self.program], cwd=self.workdir, env=program_env,
                                        start_new_session=True)
        self.processes.append(self.process)
        self.app = wait_for(self._running_application, "the program on the accessibility bus")
        self.window = wait_for(self._main_window, "the main window over AT-SPI")
        self.window_id = self.x_window(MAIN_CAPTION_START)
        self.focus_window()
        self.wait_focused(self.limit_field)

    def _running_application(self):
        code = self.process.poll()
        if code is not None:
            raise E2EFailure(f"the program ended at start-up with code {code}")
        return self.a11y.application(APPLICATION_TITLE)

    def _main_window(self):
        for node in self.app.children():
            if node.role == "frame" and node.name.startswith(MAIN_CAPTION_START):
                return node
        return None

    # -- X input ---------------------------------------------------------------------------

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True,
                              capture_output=True, text=True).stdout

    def x_window(self, title, whole_title=False):
        """The X window whose title begins with (or is) title, once it is shown."""
        pattern = "^" + title.replace(".", "\\.") + ("$" if whole_title else "")
        return wait_for(lambda: self._search_window(pattern), f"an X window titled {title!r}")

    def _search_window(self, pattern):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                                env=self.env, capture_output=True, text=True)
        ids = result.stdout.split()
        return ids[0] if ids else None

    def focus_window(self, window_id=None):
        # No window manager: the test gives the X focus itself.
        self.xdotool("windowfocus", "--sync", window_id or self.window_id)

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "30", text)

    def click(self, node):
        x, y, width, height = node.extents()
        self.xdotool("mousemove", "--sync", x + width // 2, y + height // 2)
        self.xdotool("click", "1")

    # -- the window's controls ---------------------------------------------------------------

    def _text_field(self, name):
        return wait_for(lambda: self.window.find("text", name), f"the field {name!r}")

    @property
    def limit_field(self):
        return self._text_field("Limite")

    @property
    def number_field(self):
        return self._text_field("Nombre à tester")

    @property
    def list_pane(self):
        return self._text_field("Liste des nombres premiers")

    @property
    def search_button(self):
        return wait_for(lambda: self.window.find("push button", "Chercher"), "the button")

    def wait_focused(self, node):
        wait_for(lambda: node.focused, f"the focus in {node.name!r}")

    def wait_text(self, node, text):
        try:
            wait_for(lambda: node.text == text, f"{node.name!r} to hold {shorten(text)}")
        except E2EFailure as failure:
            raise E2EFailure(f"{failure}; it holds {shorten(node.text)}") from None

    def wait_label(self, text):
        return wait_for(lambda: self.window.find("label", text), f"a label reading {text!r}")

    # -- message boxes -----------------------------------------------------------------------

    def wait_box(self, caption):
        """The box's message, once a box with that caption is shown."""
        box = wait_for(lambda: self._box(caption), f"a box captioned {caption!r}")
        labels = [node.name for node in box.descendants() if node.role == "label" and node.name]
        return "\n".join(labels)

    def _box(self, caption):
        for node in self.app.children():
            # Qt 6.4 names the role "alert message"; libatspi calls it "alert".
            if (node.role in ("alert", "alert message") and node.name == caption
                    and node.has_state(STATE_SHOWING)):
                return node
        return None

    def close_box(self, caption):
        """Closes the box with Enter, as a user would, and gives the focus back to the window."""
        self.focus_window(self.x_window(caption, whole_title=True))
        self.key("Return")
        wait_for(lambda: self._box(caption) is None, f"the box {caption!r} to close")
        self.focus_window()

    # -- files and the program's end ---------------------------------------------------------

    def path(self, name):
        return os.path.join(self.workdir, name)

    def wait_exit(self):
        try:
            return self.process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise E2EFailure("the program did not end") from None


def primes_text(*numbers):
    return "".join(f"{n} " for n in numbers)


PRIMES_TO_101 = primes_text(2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59,
                            61, 67, 71, 73, 79, 83, 89, 97, 101)


def run_scenarios(scenarios, session_class=None):
    """Command line of a test file: PROGRAM SCENARIO; runs that scenario in a fresh session (of
    session_class, a Session by default)."""
    program, name = sys.argv[1], sys.argv[2]
    with (session_class or Session)(program) as session:
        scenarios[name](session)
    print(f"{name}: passed")
