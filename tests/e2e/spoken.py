"""The real screen reader of Debian 12, Orca 43, listening to the program in a harness session,
in French, and what it said.

Speech goes to speech-dispatcher's dummy output module on a socket of the session's own, so
that nothing is heard and no other user's speech server is touched. What Orca said is read from
its debug file: each `SPEECH OUTPUT: '...'` line is one utterance.

Orca renames its process `orca` and refuses to start while another process of that name runs
for the user; `--replace` and `--setup` kill every such process. Other tests (and other people)
may run Orca at the same time, so it is started through a small launcher that loads Orca's own
start-up script and changes only three of its steps: the process takes a name of its own, the
check for other Orcas looks for that name, and the debug file is written line by line (Orca
opens it block-buffered, which would hold speech back for kilobytes).
"""

import json
import os
import re
import subprocess
import time

import harness
from harness import E2EFailure

# One utterance, followed by its voice: None, a dictionary or a list of them.
SPEECH_LINE = re.compile(r"SPEECH OUTPUT: '(.*)' ?(?:None|\{.*\}|\[.*\])$")

# Loads /usr/bin/orca as a module and runs its main() with the three changes above.
LAUNCHER = r"""
import builtins, functools, importlib.machinery, importlib.util, sys
name = sys.argv.pop(1)
loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
spec = importlib.util.spec_from_loader("orca_launcher", loader)
launcher = importlib.util.module_from_spec(spec)
loader.exec_module(launcher)
set_name = launcher.setProcessName
launcher.setProcessName = lambda _name: set_name(name)
launcher.otherOrcas = lambda: []
launcher.open = functools.partial(builtins.open, buffering=1)
sys.exit(launcher.main())
"""

# Orca's settings: speech through speech-dispatcher in French, keys echoed as Orca does by
# default, no braille, no tutorial messages.
SETTINGS = {
    "general": {
        "speechServerFactory": "orca.speechdispatcherfactory",
        "speechServerInfo": ["Dummy", "dummy"],
        "enableSpeech": True,
        "enableBraille": False,
        "enableTutorialMessages": False,
        "onlySpeakDisplayedText": False,
        "firstStart": False,
        "voices": {
            "default": {"established": False, "family": {"name": "french", "lang": "fr", "dialect": "FR"}},
        },
    },
    "profiles": {"default": {"profile": ["Défaut", "default"], "pronunciations": {}, "keybindings": {}}},
    "pronunciations": {},
    "keybindings": {},
}

SPEECHD_CONFIG = """\
CommunicationMethod "unix_socket"
DefaultModule dummy
AddModule "dummy" "sd_dummy" ""
DefaultLanguage "fr"
AudioOutputMethod "libao"
LogLevel 1
"""


class ScreenReader:
    """speech-dispatcher and Orca on a session's buses, started before the program."""

    def __init__(self, session):
        self.session = session
        root = os.path.join(session.root, "orca")
        self.prefs = os.path.join(root, "prefs")
        os.makedirs(self.prefs)
        with open(os.path.join(self.prefs, "user-settings.conf"), "w", encoding="utf-8") as file:
            json.dump(SETTINGS, file, ensure_ascii=False, indent=1)
        speechd_config = os.path.join(root, "speechd")
        os.makedirs(speechd_config)
        with open(os.path.join(speechd_config, "speechd.conf"), "w") as file:
            file.write(SPEECHD_CONFIG)
        socket = os.path.join(root, "speechd.sock")
        self.debug_file = os.path.join(root, "orca-debug.txt")
        session.env.update(SPEECHD_ADDRESS="unix_socket:" + socket)
        # French, from a locale of the test's own: the machine may have none generated, and
        # speech-dispatcher ends when it cannot set the one it is given.
        locales = os.path.join(root, "locale")
        os.makedirs(locales)
        subprocess.run(["localedef", "-i", "fr_FR", "-f", "UTF-8", "-c", os.path.join(locales, "fr_FR.UTF-8")],
                       check=True, capture_output=True)
        env = {key: value for key, value in session.env.items() if not key.startswith("LC_")}
        env.update(LOCPATH=locales, LANG="fr_FR.UTF-8", XDG_CONFIG_HOME=os.path.join(root, "config"))
        # The dummy module still opens a sound device: libao's null one, named in the .libao of
        # the server's own home.
        with open(os.path.join(speechd_config, ".libao"), "w") as file:
            file.write("default_driver=null\n")
        speechd = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-C", speechd_config, "-S", socket, "-L", root,
             "-P", os.path.join(root, "speechd.pid")],
            env=dict(env, HOME=speechd_config), start_new_session=True,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        session.processes.append(speechd)
        harness.wait_for(lambda: os.path.exists(socket), "speech-dispatcher's socket", timeout=10)
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-c", LAUNCHER, f"orca-q{os.getpid()}", "--user-prefs", self.prefs,
             "--debug-file", self.debug_file],
            env=env, start_new_session=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        session.processes.append(self.process)
        self._read = 0
        self._partial = b""
        self.said = []   # (time it was read, utterance)
        self.wait_said(lambda text: True, "Orca's first words", timeout=harness.TIMEOUT)

    def poll(self):
        """Reads what Orca said since the last poll."""
        if self.process.poll() is not None:
            raise E2EFailure(f"Orca ended with code {self.process.returncode}")
        try:
            with open(self.debug_file, "rb") as file:
                file.seek(self._read)
                chunk = file.read()
        except FileNotFoundError:
            return
        self._read += len(chunk)
        now = time.monotonic()
        lines = (self._partial + chunk).split(b"\n")
        self._partial = lines.pop()   # a line not yet ended, perhaps in the middle of a character
        for line in lines:
            match = SPEECH_LINE.search(line.decode("utf-8", "replace"))
            if match:
                self.said.append((now, match.group(1)))

    def mark(self):
        """Where the next utterance will be in `said`."""
        self.poll()
        return len(self.said)

    def wait_said(self, matches, what, since=0, timeout=harness.TIMEOUT):
        """The first utterance from `since` on that `matches` (a function, or a text that the
        utterance must contain), with the time it was read."""
        test = matches if callable(matches) else (lambda text: matches in text)

        def found():
            self.poll()
            for when, text in self.said[since:]:
                if test(text):
                    return when, text
            return None
        try:
            return harness.wait_for(found, what, timeout=timeout, interval=0.02)
        except E2EFailure as failure:
            raise E2EFailure(f"{failure}; Orca said {[text for _, text in self.said[since:]]}") from None


class SpeakingSession(harness.Session):
    """A harness session with Orca listening from before the program starts."""

    def _start_program(self):
        self.reader = ScreenReader(self)
        super()._start_program()
