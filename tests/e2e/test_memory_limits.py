"""Memory limits through the real window: a load or a search that needs more memory than the
process's limits leave is refused with the program's box before anything changes, and the
program goes on with its list.

The limits are set on the running program once its window is up, a little above what it holds,
so that the load or the search, and nothing else, meets them: its address space (RLIMIT_AS) with
prlimit, which every Linux machine offers, and a memory cgroup of its own, where the machine
lets the tests make one (root and a writable cgroup file system, version 1 or 2); there, without
the refusal, the kernel would kill the program. A file that the pane refers to and another
program rewrites while memory is short is copied to disk instead."""

import contextlib
import os
import subprocess

import copied
import harness
import referred
import watching
from harness import PRIMES_TO_101, RESULTS_FILE, expect

# The file to load: text in short lines, which the pane holds (there is no long run in the file
# to refer to), so that the load needs about the file's size.
FILE_BYTES = 512 << 20
SHORT_LINE = b"une ligne de texte qui n'est pas une liste\r\n"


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


@contextlib.contextmanager
def address_space_left(session, headroom):
    limit_address_space(session, headroom)
    yield True


def own_memory_cgroup():
    """The folder of this test's memory cgroup and the file of its limit, in version 2 or 1."""
    with open("/proc/self/cgroup") as cgroups:
        for line in cgroups:
            _, controllers, path = line.rstrip("\n").split(":", 2)
            if controllers == "" and os.path.exists("/sys/fs/cgroup/cgroup.controllers"):
                return "/sys/fs/cgroup" + path.rstrip("/"), "memory.max"
            if "memory" in controllers.split(","):
                return "/sys/fs/cgroup/memory" + path.rstrip("/"), "memory.limit_in_bytes"
    return None, None


@contextlib.contextmanager
def memory_cgroup_left(session, headroom):
    """Moves the program into a new memory cgroup below this test's that leaves it `headroom`
    bytes; yields False where the machine does not let the test make one."""
    parent, limit_file = own_memory_cgroup()
    folder = os.path.join(parent or "/nonexistent", f"quorvane-e2e-{os.getpid()}")
    try:
        os.mkdir(folder)
    except OSError:
        yield False
        return
    try:
        if not os.path.exists(os.path.join(folder, limit_file)):
            yield False
            return
        # The program's memory so far stays charged where it was; what it takes now counts here.
        with open(os.path.join(folder, limit_file), "w") as limit:
            limit.write(str(headroom))
        with open(os.path.join(folder, "cgroup.procs"), "w") as procs:
            procs.write(str(session.process.pid))
        yield True
    finally:
        if session.process.poll() is None:
            with open(os.path.join(parent, "cgroup.procs"), "w") as procs:
                procs.write(str(session.process.pid))
        os.rmdir(folder)


def expect_refusal(session):
    message = session.wait_box(harness.APPLICATION_TITLE)
    expect(message == "Mémoire insuffisante.", f"box says {message!r}")
    session.close_box(harness.APPLICATION_TITLE)
    session.wait_text(session.list_pane, PRIMES_TO_101)


def search(session, limit, text):
    """Searches up to `limit`; waits for `text` in the pane, unless it is None."""
    session.key("ctrl+a")
    session.type(str(limit))
    session.key("Return")
    if text is not None:
        session.wait_text(session.list_pane, text)


def load_refused(session, memory_left):
    """A file of text to hold twice as large as the memory the limit leaves: "Mémoire
    insuffisante.", the list stays in the pane, and the program searches again."""
    if memory_left is memory_cgroup_left and os.environ.get("QUORVANE_SANITIZED_BUILD"):
        print("skipped: the sanitizers keep freed memory, beyond the cgroup's limit")
        return
    search(session, 100, PRIMES_TO_101)
    with open(session.path(RESULTS_FILE), "wb") as file:
        file.write(SHORT_LINE * (FILE_BYTES // len(SHORT_LINE)))
    size = os.path.getsize(session.path(RESULTS_FILE))
    with memory_left(session, FILE_BYTES // 2) as limited:
        if not limited:
            print("skipped: this machine lets the tests make no memory cgroup")
            return
        session.key("ctrl+l")
        expect_refusal(session)
        search(session, 1000, primes_to(1000))
        expect(session.process.poll() is None, "the program ended")
    expect(os.path.getsize(session.path(RESULTS_FILE)) == size, "the file changed")


def saved_list_loads_in_less_memory_than_its_file(session):
    """The list to 10^8 saved (a file of 51 MB), then a memory cgroup that leaves the program
    less than half of that: the load tells the list from its text and holds next to nothing, so
    it loads whole."""
    if os.environ.get("QUORVANE_SANITIZED_BUILD"):
        print("skipped: the sanitizers' memory is beyond the cgroup's limit")
        return
    search(session, 100000000, None)
    harness.wait_for(lambda: session.list_pane.character_count == 51099000, "the list to 10^8",
                     timeout=4 * harness.TIMEOUT)
    session.key("ctrl+e")
    harness.wait_for(lambda: os.path.exists(session.path(RESULTS_FILE))
                     and os.path.getsize(session.path(RESULTS_FILE)) > 51099000, "the saved list")
    search(session, 100, PRIMES_TO_101)
    with memory_cgroup_left(session, 24 << 20) as limited:
        if not limited:
            print("skipped: this machine lets the tests make no memory cgroup")
            return
        session.key("ctrl+l")
        harness.wait_for(lambda: session.list_pane.character_count == 51099000, "the loaded list",
                         timeout=4 * harness.TIMEOUT)
        expect(session.process.poll() is None, "the program ended")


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


def spilled_files(session):
    """The unnamed files of the program's own that it maps."""
    with open(f"/proc/{session.process.pid}/maps") as maps:
        return [line for line in maps if "tmp/#" in line and line.endswith("(deleted)\n")]


def file_rewritten_short_of_memory(session):
    """A long paragraph that the pane refers to in its file, then memory short in the program's
    cgroup: another program's overwrite of the file waits only until the pane holds the text on
    disk, in an unnamed file of its own; the program goes on and the pane reads as loaded."""
    if os.environ.get("QUORVANE_SANITIZED_BUILD"):
        print("skipped: the sanitizers' memory is beyond the cgroup's limit")
        return
    content = referred.load_long_paragraph(session, 256)
    with memory_cgroup_left(session, 32 << 20) as limited:
        if not limited:
            print("skipped: this machine lets the tests make no memory cgroup")
            return
        took = referred.overwrite(session)
        print(f"another program's overwrite took {took:.2f} s")
        expect(took < 20, "the overwrite waited for the lease to time out")
        expect(session.process.poll() is None, "the program ended")
        expect(spilled_files(session), "no unnamed file of the program's holds the text")
        referred.expect_reads_as_loaded(session, content)


def top_list_copied_in_a_small_cgroup(session):
    """The top list copied, then the program in a memory cgroup that leaves it 300 MB: another
    program reads all 2,178,719,347 bytes from the clipboard, and the program goes on, without
    keeping the text in memory of its own."""
    if os.environ.get("QUORVANE_SANITIZED_BUILD"):
        print("skipped: the top list is beyond the sanitizers' time")
        return
    copied.copy_top_list(session)
    with memory_cgroup_left(session, 300 << 20) as limited:
        if not limited:
            print("skipped: this machine lets the tests make no memory cgroup")
            return
        read = copied.read_clipboard(session)
        expect(session.process.poll() is None, "the program ended")
        expect(read.stderr.strip() == str(copied.TOP_LIST_BYTES), f"another program read {read.stderr.strip()} bytes")
    anonymous = watching.status_kib(session.process.pid, "RssAnon") // 1024
    print(f"anonymous memory once read: {anonymous} MiB")
    expect(anonymous < 300, f"the program keeps {anonymous} MiB of its own")
    # Once another program takes the clipboard, the copy's file goes too.
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=b"autre", env=session.env, check=True)
    harness.wait_for(lambda: not spilled_files(session), "the copy's file to go", timeout=harness.TIMEOUT)


def top_list_copied_beyond_the_address_space(session):
    """The top list copied, then less address space left than its text: another program reads
    the whole of it as plain text all the same (made a piece at a time as it is read), but
    nothing of its RTF, which is written whole first: the program says "Mémoire insuffisante."
    and goes on; once the limit is lifted, the next reading of the RTF has the whole list."""
    if os.environ.get("QUORVANE_SANITIZED_BUILD"):
        print("skipped: the top list is beyond the sanitizers' time")
        return
    copied.copy_top_list(session)
    limit_address_space(session, 1 << 30)
    read = copied.read_clipboard(session)
    expect(read.stderr.strip() == str(copied.TOP_LIST_BYTES), f"another program read {read.stderr.strip()} bytes")
    read = copied.read_clipboard(session, target="text/rtf")
    expect(read.stderr.strip() == "0", f"another program read {read.stderr.strip()} bytes of RTF")
    message = session.wait_box(harness.APPLICATION_TITLE)
    expect(message == "Mémoire insuffisante.", f"box says {message!r}")
    session.close_box(harness.APPLICATION_TITLE)
    limit_address_space(session, None)
    read = copied.read_clipboard(session, target="text/rtf")
    expect(int(read.stderr.strip()) > copied.TOP_LIST_BYTES, f"another program read {read.stderr.strip()} bytes of RTF")


if __name__ == "__main__":
    harness.run_scenarios({"load_beyond_the_address_space": lambda session: load_refused(session, address_space_left),
                           "load_beyond_the_memory_cgroup": lambda session: load_refused(session, memory_cgroup_left),
                           "search_beyond_the_address_space": search_beyond_the_address_space,
                           "file_rewritten_short_of_memory": file_rewritten_short_of_memory,
                           "saved_list_loads_in_less_memory_than_its_file": saved_list_loads_in_less_memory_than_its_file,
                           "top_list_copied_in_a_small_cgroup": top_list_copied_in_a_small_cgroup,
                           "top_list_copied_beyond_the_address_space": top_list_copied_beyond_the_address_space})
