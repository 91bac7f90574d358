#!/usr/bin/env python3
"""The Windows installer as a user meets it, under Wine on a private Xvfb: a silent install
under Program Files with its Start-menu shortcut and its uninstaller listed with the system's
programs; the installed program started, a limit typed and Enter, Ctrl+E, the saved file's bytes
the same as the Linux program's for the same limit, and each program's file loaded by the other
and saved again unchanged; a plain text file loaded with Ctrl+L and saved again as RTF; a
verdict; Ctrl+Q; a silent uninstall that leaves nothing behind.

Usage: installed_smoke.py INSTALLER LINUX_PROGRAM SCREENSHOT"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

INSTALL_DIR = "Program Files/Quorvane"
START_MENU = "ProgramData/Microsoft/Windows/Start Menu/Programs/Quorvane"
UNINSTALL_KEY = r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane"
RESULTS_FILE = "Nombre premier.txt"
TIMEOUT = 60


class Failure(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise Failure(what)


def wait_for(condition, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise Failure(f"timed out waiting for {what}")


class Machine:
    """A Wine prefix of its own and an X server, as a Windows machine with one screen."""

    def __init__(self, root):
        self.root = root
        self.env = dict(os.environ, WINEPREFIX=os.path.join(root, "wine"), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d")
        self.env.pop("WINEPATH", None)
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "800x600x24", "-dpi", "96",
                                      "-nolisten", "tcp"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env["DISPLAY"] = ":" + self.xvfb.stdout.readline().decode().strip()
        subprocess.run(["wineboot", "-i"], env=self.env, check=True, capture_output=True)
        self.wait()

    def drive_c(self, path):
        return os.path.join(self.env["WINEPREFIX"], "drive_c", path)

    def wine(self, *args, **kwargs):
        return subprocess.run(["wine", *args], env=self.env, capture_output=True, **kwargs)

    def uninstall_entry(self):
        """The installed programs' entry of Quorvane as regedit exports it (UTF-16), or ''."""
        exported = self.drive_c("quorvane-entry.reg")
        if os.path.exists(exported):
            os.remove(exported)
        self.wine("regedit", "/E", r"C:\quorvane-entry.reg", UNINSTALL_KEY)
        self.wait()
        if not os.path.exists(exported):
            return ""
        with open(exported, "rb") as file:
            return file.read().decode("utf-16")

    def wait(self):
        subprocess.run(["wineserver", "-w"], env=self.env, check=True)

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env)
        self.xvfb.kill()


class Window:
    """A program's window on the machine's screen, typed into with xdotool."""

    def __init__(self, machine, command, folder, env=None):
        self.machine = machine
        self.process = subprocess.Popen(command, cwd=folder, env=env or machine.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.id = wait_for(lambda: self.xdotool("search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                                                "--name", "Quorvane version").split(), "the window")[0]
        # There is no window manager: the window takes the keyboard when told.
        self.xdotool("windowfocus", "--sync", self.id)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.machine.env, capture_output=True, text=True).stdout

    def type(self, text):
        self.xdotool("type", "--delay", "30", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def ended(self, timeout=TIMEOUT):
        try:
            self.process.wait(timeout)
            return True
        except subprocess.TimeoutExpired:
            return False


def saved_again(folder, window, what):
    """Saves with Ctrl+E over no file: the saved bytes, once whole."""
    path = os.path.join(folder, RESULTS_FILE)
    if os.path.exists(path):
        os.remove(path)
    window.key("ctrl+e")

    def whole():
        if not os.path.exists(path):
            return None
        with open(path, "rb") as file:
            content = file.read()
        return content if content.rstrip().endswith(b"}") else None

    return wait_for(whole, what)


def saved(folder, limit, window):
    """Searches `limit` and saves: the file's bytes."""
    window.key("ctrl+a")
    window.type(str(limit))
    window.key("Return")
    time.sleep(1)
    return saved_again(folder, window, f"the list to {limit} saved")


def reloaded(folder, content, window):
    """Loads `content` with Ctrl+L and saves it again: the saved bytes."""
    with open(os.path.join(folder, RESULTS_FILE), "wb") as file:
        file.write(content)
    window.key("ctrl+l")
    time.sleep(1)
    return saved_again(folder, window, "the loaded file saved again")


def main(installer, linux_program, screenshot):
    root = tempfile.mkdtemp(prefix="quorvane-windows-")
    machine = Machine(root)
    try:
        started = time.monotonic()
        expect(machine.wine(installer, "/S").returncode == 0, "the silent install failed")
        machine.wait()
        print(f"installed in {time.monotonic() - started:.1f} s")
        program = machine.drive_c(INSTALL_DIR + "/bin/quorvane.exe")
        expect(os.path.exists(program), "no program under Program Files")
        expect(os.path.exists(machine.drive_c(START_MENU + "/Quorvane.lnk")), "no Start-menu shortcut")
        listed = machine.uninstall_entry()
        expect('"DisplayName"="Quorvane"' in listed and '"Publisher"="L\'équipe Quorvane"' in listed,
               "the uninstaller is not listed with its name and publisher")
        for paper in ("LISEZMOI.txt", "licences/LGPL-3.0.txt", "licences/primesieve.txt"):
            expect(os.path.exists(machine.drive_c(INSTALL_DIR + "/" + paper)), f"no {paper}")

        windows_folder = os.path.join(root, "windows")
        linux_folder = os.path.join(root, "linux")
        os.mkdir(windows_folder)
        os.mkdir(linux_folder)
        # The Linux program's files first: one window at a time takes the keyboard here.
        limits = (20, 1000, 1000000)
        linux = Window(machine, [linux_program], linux_folder, env=dict(machine.env, QT_QPA_PLATFORM="xcb"))
        linux_files = [saved(linux_folder, limit, linux) for limit in limits]
        linux.key("ctrl+q")
        expect(linux.ended(), "the Linux program did not end on Ctrl+Q")
        window = Window(machine, ["wine", r"C:\Program Files\Quorvane\bin\quorvane.exe"], windows_folder)
        windows_files = [saved(windows_folder, limit, window) for limit in limits]
        for limit, windows_file, linux_file in zip(limits, windows_files, linux_files):
            expect(windows_file == linux_file, f"the file for {limit} differs from the Linux program's")
            print(f"limit {limit}: {len(windows_file)} bytes, as the Linux program's")
        expect(reloaded(windows_folder, linux_files[-1], window) == linux_files[-1],
               "the Linux program's file, loaded and saved again, changed")

        # A plain text file, as another program wrote it, loaded and saved again as RTF.
        as_rtf = reloaded(windows_folder, b"\xe9t\xe9 2 3 5\r\n", window)
        expect(as_rtf.startswith(b"{\\rtf") and b"\\'e9t\\'e9 2 3 5" in as_rtf, "the loaded text was not saved as RTF")

        # A verdict: the number field comes after the limit field and the list in the tab order.
        window.key("Tab", "Tab")
        window.type("7")
        window.key("Return")
        time.sleep(1)
        subprocess.run(["import", "-window", "root", screenshot], env=machine.env, check=True)
        window.key("ctrl+q")
        expect(window.ended(), "the program did not end on Ctrl+Q")
        linux = Window(machine, [linux_program], linux_folder, env=dict(machine.env, QT_QPA_PLATFORM="xcb"))
        expect(reloaded(linux_folder, windows_files[-1], linux) == windows_files[-1],
               "the Windows program's file, loaded by the Linux program and saved again, changed")
        linux.key("ctrl+q")
        expect(linux.ended(), "the Linux program did not end on Ctrl+Q")
        print("each program loads the other's file and saves it again unchanged")

        expect(machine.wine(machine.drive_c(INSTALL_DIR + "/Uninstall.exe"), "/S").returncode == 0,
               "the silent uninstall failed")
        machine.wait()
        wait_for(lambda: not os.path.exists(machine.drive_c(INSTALL_DIR)), "Program Files to be clear")
        expect(not os.path.exists(machine.drive_c(START_MENU)), "the Start menu keeps its folder")
        expect("Publisher" not in machine.uninstall_entry(), "the uninstaller is still listed")
        print("installed, used and uninstalled")
    finally:
        machine.close()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    try:
        main(*(os.path.abspath(argument) for argument in sys.argv[1:4]))
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
