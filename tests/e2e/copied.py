"""The top limit's list (2,178,719,347 characters) in the pane, selected and copied, and another
program that reads it from the clipboard."""

import subprocess

import harness

TOP_LIMIT = "4294967290"
TOP_LIST_BYTES = 2178719347


def copy_top_list(session):
    """Searches the top limit, waits for its list, and copies it all with Ctrl+A, Ctrl+C."""
    session.type(TOP_LIMIT)
    session.key("Return")
    pane = session.list_pane
    # Screen readers' offsets address a window of 2^30 characters of a list longer than an int counts.
    harness.wait_for(lambda: pane.character_count == 1 << 30, "the top list in the pane", timeout=4 * harness.TIMEOUT)
    session.wait_focused(session.limit_field)
    session.key("Tab")
    session.wait_focused(pane)
    session.key("ctrl+a")
    session.key("ctrl+c")


def read_clipboard(session, *then, target=None):
    """What another program reads from the clipboard (as `target`, or as text), piped through
    `then` (a shell command), with the bytes it read counted on its standard error."""
    asked = f" -t {target}" if target else ""
    pipeline = f"xclip -o -selection clipboard{asked} | tee >(wc -c >&2)" + "".join(f" | {command}" for command in then)
    if not then:
        pipeline += " > /dev/null"
    return subprocess.run(pipeline, shell=True, executable="/bin/bash", env=session.env, capture_output=True,
                          text=True, timeout=240)
