"""window_shows.py PROGRAM: starts the installed program in a private X session and waits until
its main window is shown, on the X server and over AT-SPI, with the focus in the limit field."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402

with harness.Session(sys.argv[1]) as session:
    title = session.xdotool("getwindowname", session.window_id).strip()
    print(f"window {session.window_id} shown: {title!r}")
