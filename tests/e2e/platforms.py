"""The platforms the table of runs runs on, each answering for what differs there.

A platform is one class: how a start's command line is built, how a closed standard handle is
made, the console's encoding, what is cleaned from standard error, whether a start ended before
the tool ran, and which needs it lacks. A new platform is one class here and one line in
PLATFORMS; no code elsewhere asks for a platform's name.
"""

import os
import re
import subprocess
from pathlib import Path
from typing import List, Optional

# What a row may need of a platform, and what that is. A platform that lacks one skips the rows
# that need it, with its reason.
NEEDS = {
    "strace": "strace traces the tool's system calls and fails one of them",
    "limits": "prlimit bounds the tool's resources",
    "pty": "standard output is a pseudo-terminal whose bytes the runner reads",
    "closed": "a standard handle is closed when the tool starts",
    "signals": "a write into a pipe without reader fails with EPIPE, not a death by SIGPIPE",
    "stdin": "the runner feeds standard input through a pipe while the tool runs",
    "fifo": "data.txt is a FIFO that the runner writes once the tool has opened it",
    "users": "as root, the tool runs as nobody",
    "win32": "launch_win32.exe gives the tool Windows handles that no shell makes (a console whose writes it "
    "records, an event, a CreatePipe pipe)",
}

# Why a platform other than wine cannot run the Windows handles' rows.
NOT_WINDOWS = "the handles are Windows objects, made only for the Windows build"

# Traits of a run besides its platform, for a row's skip keys.
TRAITS = ("sanitize", "root")

# The repository's top folder: each preset builds into build/PRESET/.
TOP = Path(__file__).resolve().parent.parent.parent


class Native:
    """The build machine's own Linux executable, run directly."""

    name = "native"
    # What the platform cannot do, and why: rows that need it are skipped.
    lacks: dict = {"win32": NOT_WINDOWS}
    # Starts of a program that the platform itself may end before it runs (see ended_before_start).
    attempts = 1
    # How much slower than a native run: stretches every timeout.
    slowness = 1
    # Files the executable needs beside it (paths relative to its folder): copied with it, and
    # part of what tells one build from another.
    companions: tuple = ()
    # How a console shows the report's bytes.
    console_encoding = "utf-8"
    # The preset that builds this platform's executable and the executable's file name in its
    # build folder: what `runner.py run` starts when no --exe is given (no preset: --exe is needed).
    preset: Optional[str] = "test"
    executable = "flowshop"

    def default_exe(self) -> Optional[Path]:
        """The executable `runner.py run` starts when no --exe names one, or None."""
        return TOP / "build" / self.preset / self.executable if self.preset else None

    def module(self, exe: Path) -> str:
        """The name the report gives the executable."""
        return exe.name

    def check(self, launcher: Optional[Path]) -> None:
        """Stops the runner when the command line lacks what this platform needs."""

    def command(self, emulator: List[str], exe: Path, launcher: Optional[Path], closed: Optional[str]) -> List[str]:
        """The command line that starts exe; closed is the standard handle ("stdin" or "stdout")
        the tool must start without, or another mode of launch_win32.exe, if any."""
        return [*emulator, str(exe)]

    def closed_handle(self, number: int) -> tuple:
        """The descriptor a start gives the child for a closed standard handle number, and the
        descriptor the child closes before the tool runs (or None)."""
        return subprocess.DEVNULL, number

    def trace_paths(self, syscall: str, cwd: Path, output: Optional[str]) -> List[str]:
        """strace's -P options: which of the traced calls are the tool's (all, by default)."""
        return []

    def clean_stderr(self, err: bytes) -> bytes:
        """Standard error without what the platform itself wrote there."""
        return err

    def ended_before_start(self, status: int, written: bool) -> bool:
        """Whether a start that ended with status and wrote something or nothing (written) is one
        the platform ended before the tool ran, to be made again."""
        return False


class Qemu(Native):
    """A Linux cross build under its emulator (the emulator comes after -- on the command line)."""

    name = "qemu"
    slowness = 4
    # A preset for each architecture (build/ARCH/flowshop): --exe says which.
    preset = None


class Wine(Native):
    """The Windows build under wine, with launch_win32.exe for the handles a shell cannot make."""

    name = "wine"
    lacks = {
        "strace": "strace would count and fail wine's own system calls along with the tool's",
        "limits": "a limit would bound wine's own processes along with the tool",
        "pty": "wine's console host stands between the tool and a terminal and redraws the screen "
        "(escape sequences, no trailing blanks): the tool's bytes cannot be compared",
    }
    # Wine now and then ends a program before it starts: status 1 and not a byte written, about
    # once in a thousand starts. The tool never ends so (status 1 always comes with its report),
    # nor do the unit tests (GoogleTest writes its banner first).
    attempts = 3
    slowness = 4
    # A Windows console shows the OEM code page (850 or 437: the same for the letters used here).
    console_encoding = "cp850"
    preset = "windows"
    executable = "flowshop.exe"

    def check(self, launcher: Optional[Path]) -> None:
        if launcher is None:
            raise SystemExit("wine needs --launcher (launch_win32.exe)")

    def command(self, emulator: List[str], exe: Path, launcher: Optional[Path], closed: Optional[str]) -> List[str]:
        emulator = emulator or ["wine"]
        if closed is None:
            return [*emulator, str(exe)]
        # Under wine a closed descriptor is not a missing handle: the launcher starts the tool
        # without that handle, and the runner gives it /dev/null (closed_handle). Its other modes
        # make Windows handles of their own.
        return [*emulator, str(launcher), closed, windows_path(exe)]

    def closed_handle(self, number: int) -> tuple:
        return os.open("/dev/null", os.O_WRONLY if number else os.O_RDONLY), None

    def ended_before_start(self, status: int, written: bool) -> bool:
        return status == 1 and not written


class Node(Native):
    """The web build's command line, flowshop.mjs with site/engine.js beside it, run as node EXE."""

    name = "node"
    lacks = {
        "closed": "node opens /dev/null in place of a closed standard handle before the tool starts",
        "win32": NOT_WINDOWS,
    }
    companions = ("site/engine.js",)
    preset = "web"
    executable = "flowshop.mjs"
    # Each start loads node and compiles the engine: rows of many starts take about twice as long.
    slowness = 2

    def module(self, exe: Path) -> str:
        return "flowshop"  # whatever the file is called

    def command(self, emulator: List[str], exe: Path, launcher: Optional[Path], closed: Optional[str]) -> List[str]:
        return [*(emulator or ["node"]), str(exe)]

    def trace_paths(self, syscall: str, cwd: Path, output: Optional[str]) -> List[str]:
        # node makes calls of its own, in an order that changes from run to run: trace and fail
        # only the writes to standard output's file or terminal, and only the calls on data.txt.
        if syscall != "write":
            # The open names data.txt as the tool does, the reads and the close its full path.
            return ["-P", "data.txt", "-P", str(cwd / "data.txt")]
        if output is None:
            raise SystemExit("node: a traced start needs standard output in a file or terminal")
        return ["-P", output]

    def clean_stderr(self, err: bytes) -> bytes:
        # strace's own word on the relative path it was given, on the stderr it shares with the tool.
        return re.sub(rb'^strace: Requested path "data\.txt" resolved into "[^"\n]*"\n', b"", err)


def windows_path(path: Path) -> str:
    # A wine prefix maps the drive Z: to the root of the file system.
    return "Z:" + str(path).replace("/", "\\")


PLATFORMS = {platform.name: platform for platform in (Native(), Qemu(), Wine(), Node())}

for _platform in PLATFORMS.values():
    _unknown = set(_platform.lacks) - set(NEEDS)
    if _unknown:
        raise SystemExit(f"platform {_platform.name} lacks needs nobody declared: {sorted(_unknown)}")
