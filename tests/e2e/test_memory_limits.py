"""Memory limits through the real window: a load or a search that needs more memory than the
process's limits leave is refused with the program's box before anything changes, and the
program goes on with its list.

The limit is the program's address space (RLIMIT_AS), set on the running program with
prlimit: every Linux machine offers it, where a memory cgroup needs root and a writable cgroup
file system. It is set after the window is up, a little above what the program has mapped, so
that the load or the search, and nothing else, meets it."""

import os
import subprocess

import harness
from harness import PRIMES_TO_101, RESULTS_FILE, expect

# The file to load: sparse, since its size alone tells the program what the load needs.
FILE_BYTES = 512 << 20


def mapped_bytes(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmSize:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmSize in the program's status")


def primes_to(limit):
    sieve = bytearray([1]) * (limit + 1)
    sieve[0:2] = b"\0\0"
    for n in range(2, int(limit ** 0.5) + 1):
        if sieve[n]:
            sieve[n * n::n] = bytearray(len(sieve[n * n::n]))
    return harness.primes_text(*(n for n in range(limit + 1) if sieve[n]))


def limit_address_space(session, headroom):
    """Sets the soft limit only, which may be lifted again without privilege."""
    pid = session.process.pid
    limit = "unlimited" if headroom is None else mapped_bytes(pid) + headroom
    subprocess.run(["prlimit", f"--pid={pid}", f"--as={limit}:"], check=True)


def expect_refusal(session):
    message = session.wait_box(harness.APPLICATION_TITLE)
    expect(message == "Mémoire insuffisante.", f"box says {message!r}")
    session.close_box(harness.APPLICATION_TITLE)
    session.wait_text(session.list_pane, PRIMES_TO_101)


def search(session, limit, text):
    session.key("ctrl+a")
    session.type(str(limit))
    session.key("Return")
    session.wait_text(session.list_pane, text)


def load_beyond_the_address_space(session):
    """A file twice as large as the memory the limit leaves: "Mémoire insuffisante." at once, the
    list stays in the pane, and the program searches again."""
    search(session, 100, PRIMES_TO_101)
    with open(session.path(RESULTS_FILE), "wb") as file:
        file.truncate(FILE_BYTES)
    limit_address_space(session, FILE_BYTES // 2)
    session.key("ctrl+l")
    expect_refusal(session)
    search(session, 1000, primes_to(1000))
    expect(session.process.poll() is None, "the program ended")
    expect(os.path.getsize(session.path(RESULTS_FILE)) == FILE_BYTES, "the file changed")


def search_beyond_the_address_space(session):
    """A search with less address space left than its counting threads' stacks: "Mémoire
    insuffisante.", the list stays in the pane, the limit field keeps what was typed, and once
    the limit is lifted the same search runs."""
    search(session, 100, PRIMES_TO_101)
    limit_address_space(session, 8 << 20)
    session.key("ctrl+a")
    session.type("100000000")
    session.key("Return")
    expect_refusal(session)
    limit_address_space(session, None)
    session.focus_window()
    session.wait_focused(session.limit_field)
    session.key("Return")
    harness.wait_for(lambda: session.list_pane.character_count == 51099000, "the list to 10^8",
                     timeout=4 * harness.TIMEOUT)


if __name__ == "__main__":
    harness.run_scenarios({"load_beyond_the_address_space": load_beyond_the_address_space,
                           "search_beyond_the_address_space": search_beyond_the_address_space})
