"""The top limit's list through the real window, each operation beside its peer in the same
run: a save in a fresh window that copied nothing (against cp and sync of the same bytes), a
load of the saved file warm and cold (against cat), and another program reading the copied
list (against xclip serving a file of the same bytes), with the program's anonymous memory
during the read and after another program took the clipboard.

    python3 bench/window/top_list.py build/ui/quorvane [rounds] [cores]

`cores` (for example 0,1) pins the program and its peers to those processors. Medians of the
rounds are printed; a "cold" file is one whose cached pages were dropped (fadvise) once the
program no longer mapped it."""

import os
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
import harness  # noqa: E402
import watching  # noqa: E402

TOP_LIMIT = "4294967290"
TOP_LIST_BYTES = 2178719347
SHOWN = 1 << 30   # the character count a screen reader is told of a longer list


def mapped_by(pid, path):
    path = os.path.realpath(path)
    with open(f"/proc/{pid}/maps") as maps:
        return any(line.rstrip("\n").endswith(" " + path) for line in maps)


def drop_cached(path, pid):
    """Drops the file's pages from the cache once the program no longer maps it (a loaded list
    is let go once it is found in the file): pages mapped stay whatever is asked."""
    harness.wait_for(lambda: not mapped_by(pid, path), "the program to let the file go", timeout=60,
                     interval=0.01)
    fd = os.open(path, os.O_RDONLY)
    try:
        os.fsync(fd)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    finally:
        os.close(fd)


def timed(command, env=None, cores=None):
    if cores:
        command = f"taskset -c {cores} {command}"
    start = time.monotonic()
    subprocess.run(command, shell=True, executable="/bin/bash", env=env, check=True,
                   stdout=subprocess.DEVNULL)
    return time.monotonic() - start


class AnonPeak:
    """The program's largest RssAnon in MiB while it runs, sampled every 20 ms."""

    def __init__(self, pid):
        self.pid, self.peak, self._stop = pid, 0, threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        while not self._stop.is_set():
            self.peak = max(self.peak, watching.status_kib(self.pid, "RssAnon") // 1024)
            time.sleep(0.02)

    def stop(self):
        self._stop.set()
        self._thread.join()
        return self.peak


def answered(watch):
    """Waits until the window answers again with the whole list in the pane."""
    harness.wait_for(lambda: watch.count() == SHOWN, "the window to answer with the list",
                     timeout=600, interval=0.01)


def show_top_list(session):
    session.type(TOP_LIMIT)
    session.key("Return")
    harness.wait_for(lambda: session.list_pane.character_count == SHOWN, "the top list",
                     timeout=600)
    session.wait_focused(session.limit_field)
    session.key("Tab")
    session.wait_focused(session.list_pane)


def one_round(program, cores, figures):
    with harness.Session(program) as session:
        if cores:
            subprocess.run(["taskset", "-a", "-p", "-c", cores, str(session.process.pid)],
                           check=True, stdout=subprocess.DEVNULL)
        pid = session.process.pid
        watch = watching.Watch(session)
        show_top_list(session)
        saved = session.path(harness.RESULTS_FILE)
        # Ctrl+E in a window that copied nothing: until the file is whole under its name.
        peak = AnonPeak(pid)
        start = time.monotonic()
        session.key("ctrl+e")
        harness.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > TOP_LIST_BYTES,
                         "the saved file", timeout=600, interval=0.01)
        answered(watch)
        figures.setdefault("save_s", []).append(time.monotonic() - start)
        figures.setdefault("save_anon_MiB", []).append(peak.stop())
        copy = saved + ".copie"
        figures.setdefault("cp_sync_s", []).append(
            timed(f"cp '{saved}' '{copy}' && sync", cores=cores))
        os.remove(copy)
        # Ctrl+L warm (the file just written is in the cache) and cold, each after its peer: a
        # file the program still maps after its load keeps its pages whatever is dropped.
        for kind in ("warm", "cold"):
            if kind == "cold":
                drop_cached(saved, pid)
            figures.setdefault(f"cat_{kind}_s", []).append(
                timed(f"cat '{saved}' > /dev/null", cores=cores))
            if kind == "cold":
                drop_cached(saved, pid)
            # From an empty pane, so that the list's count tells the load is over.
            session.key("ctrl+a", "Delete")
            harness.wait_for(lambda: watch.count() == 0, "the pane emptied")
            start = time.monotonic()
            session.key("ctrl+l")
            answered(watch)
            figures.setdefault(f"load_{kind}_s", []).append(time.monotonic() - start)
        # Another program reads the copied list; then takes the clipboard.
        session.wait_focused(session.list_pane)
        session.key("ctrl+a")
        session.key("ctrl+c")
        time.sleep(0.5)
        peak = AnonPeak(pid)
        figures.setdefault("copy_read_s", []).append(
            timed("xclip -o -selection clipboard -t UTF8_STRING > /dev/null", env=session.env, cores=cores))
        figures.setdefault("copy_anon_MiB", []).append(peak.stop())
        subprocess.run("echo x | xclip -loops 1 -selection clipboard", shell=True,
                       env=session.env, check=True)
        time.sleep(2.5)   # what Qt still holds is let go within a second or two
        figures.setdefault("after_copy_anon_MiB", []).append(watching.status_kib(pid, "RssAnon") // 1024)
        # The peer: xclip serving a file of the same bytes, once, on the cores the program has.
        # xclip reads the file whole, takes the clipboard, then serves one request from a child.
        serve = ["xclip", "-loops", "1", "-selection", "clipboard", "-t", "UTF8_STRING", "-i", saved]
        subprocess.run((["taskset", "-c", cores] if cores else []) + serve,
                       env=session.env, check=True, stdout=subprocess.DEVNULL)
        figures.setdefault("xclip_file_read_s", []).append(
            timed("xclip -o -selection clipboard -t UTF8_STRING > /dev/null", env=session.env, cores=cores))


def main():
    program = os.path.abspath(sys.argv[1])   # the session runs it from a folder of its own
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    cores = sys.argv[3] if len(sys.argv) > 3 else None
    figures = {}
    for _ in range(rounds):
        try:
            one_round(program, cores, figures)
        finally:
            print(figures, file=sys.stderr)
    median = {name: statistics.median(values) for name, values in figures.items()}
    for name, value in median.items():
        print(f"{name:22} {value:8.3f}")
    for mine, peer in (("save_s", "cp_sync_s"), ("load_warm_s", "cat_warm_s"),
                       ("load_cold_s", "cat_cold_s"), ("copy_read_s", "xclip_file_read_s")):
        print(f"{mine} / {peer}: {median[mine] / median[peer]:.2f}")


if __name__ == "__main__":
    main()
