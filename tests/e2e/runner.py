#!/usr/bin/python3
"""Runs the rows of the table of runs (runs/*.py) against a built flowshop, on one platform.

  runner.py list [--platform P] [--sanitize]         the rows, one "NAME TIMEOUT" a line
  runner.py run --platform P --exe EXE --state DIR [--launcher EXE] [--sanitize] [--variant NAME=PATH]...
                ROW [-- EMULATOR...]
  runner.py places [--platform P] --state DIR --exe EXE  different failing statements, different places
  runner.py unit --platform P --exe EXE [-- EMULATOR...]  the unit tests in one start

Platforms: native; qemu (a Linux cross build under its emulator); wine (the Windows build,
with launch_win32.exe for a missing standard handle); node (the web build's command line,
flowshop.mjs with site/engine.js beside it, run as node EXE). A row may name another build of the
tool, a variant (the web build with its memory capped): --variant gives its path.
Exit status: 0 passed, 1 failed, 77 skipped (the reason is printed).

Only Python's standard library: it runs with Debian's /usr/bin/python3.
"""

import argparse
import errno
import fcntl
import hashlib
import importlib.util
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import time
import tty
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable, List, Optional

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import random_files  # noqa: E402
import statements  # noqa: E402
from rows import (  # noqa: E402
    BLOCK,
    STDIN_MODES,
    STDOUT_MODES,
    At,
    Case,
    DataFileFault,
    EveryStatementOneWrite,
    Exactly,
    Generated,
    HandOver,
    InBlocks,
    Inject,
    Inline,
    Locked,
    NextReader,
    NoFile,
    NonBlocking,
    Prefix,
    RandomFiles,
    ReaderLeavesBeforeEnter,
    RemovedWhileRunning,
    Renamed,
    Report,
    Run,
    SamePlace,
    StderrOf,
    Unseen,
    WaitForEnter,
    Whole,
    WriteSweep,
)

CASES = HERE / "cases"
SKIP = 77
PLACE = re.compile(rb" at ([0-9A-F]{8})\.")


# --- platforms -----------------------------------------------------------------------------------


@dataclass
class Platform:
    name: str
    # What the platform cannot do, and why: rows that need it are skipped.
    lacks: dict
    # Starts of a program that the platform itself may end before it runs (see Tool.start).
    attempts: int = 1
    # How much slower than a native run: stretches every timeout.
    slowness: int = 1
    # The name the report gives the executable, when it is not the file's own.
    module: Optional[str] = None
    # Files the executable needs beside it (paths relative to its folder): copied with it, and
    # part of what tells one build from another.
    companions: tuple = ()
    # The platform itself makes calls of its own, in an order that changes from run to run: strace
    # traces and fails only the writes to standard output's file or terminal, and only the calls on
    # data.txt.
    own_calls: bool = False


PLATFORMS = {
    "native": Platform("native", {}),
    "qemu": Platform("qemu", {}, slowness=4),
    "wine": Platform(
        "wine",
        {
            "strace": "strace would count and fail wine's own system calls along with the tool's",
            "limits": "a limit would bound wine's own processes along with the tool",
            "pty": "wine's console host stands between the tool and a terminal and redraws the screen "
            "(escape sequences, no trailing blanks): the tool's bytes cannot be compared",
        },
        # Wine now and then ends a program before it starts: status 1 and not a byte written,
        # about once in a thousand starts. The tool never ends so (status 1 always comes with
        # its report), nor do the unit tests (GoogleTest writes its banner first).
        attempts=3,
        slowness=4,
    ),
    "node": Platform(
        "node",
        {
            "closed": "node opens /dev/null in place of a closed standard handle before the tool starts",
        },
        module="flowshop",
        companions=("site/engine.js",),
        own_calls=True,
    ),
}


class Failed(Exception):
    """A row's check failed."""


@dataclass
class Context:
    platform: Platform
    exe: Path
    emulator: List[str]
    launcher: Optional[Path]
    state: Optional[Path]
    sanitize: bool
    # Other builds of the tool by name (--variant NAME=PATH), for rows that name one.
    variants: dict = field(default_factory=dict)
    root: bool = field(default_factory=lambda: os.geteuid() == 0)
    deadline: float = 0.0

    def traits(self) -> set:
        return {self.platform.name} | ({"sanitize"} if self.sanitize else set()) | ({"root"} if self.root else set())

    def module(self, exe: Path) -> str:
        return self.platform.module or exe.name

    def left(self) -> float:
        return self.deadline - time.monotonic()


def timeout_of(row: Run, platform: Platform, sanitize: bool) -> int:
    return row.timeout * platform.slowness * (2 if sanitize else 1)


# --- the table -----------------------------------------------------------------------------------


def load_rows() -> List[Run]:
    rows: List[Run] = []
    for path in sorted((HERE / "runs").glob("*.py")):
        found = importlib.util.spec_from_file_location(f"runs_{path.stem}", path)
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        rows.extend(module.RUNS)
    names = [row.name for row in rows]
    twice = sorted({name for name in names if names.count(name) > 1})
    if twice:
        raise SystemExit(f"rows named twice: {' '.join(twice)}")
    for row in rows:
        if not re.fullmatch(r"[a-z0-9][a-z0-9.-]*", row.name):
            raise SystemExit(f"row name {row.name!r}: lower-case letters, digits, dots and dashes only")
        if isinstance(row.stdin, str) and row.stdin not in STDIN_MODES:
            raise SystemExit(f"row {row.name}: standard input {row.stdin!r} is none of {STDIN_MODES}")
        if row.stdout not in STDOUT_MODES:
            raise SystemExit(f"row {row.name}: standard output {row.stdout!r} is none of {STDOUT_MODES}")
    return rows


def case_stdout(case: str) -> bytes:
    return (CASES / case / "stdout").read_bytes()


def expected_stdout(want) -> Optional[bytes]:
    if isinstance(want, Whole):
        return case_stdout(want.case)
    if isinstance(want, Prefix):
        whole = case_stdout(want.case)
        if want.size > len(whole):
            raise SystemExit(f"a prefix of {want.size} bytes of {want.case}'s {len(whole)}")
        return whole[: want.size]
    if isinstance(want, Exactly):
        return want.data
    return None


def expected_stderr(report, platform: str) -> bytes:
    if report is None:
        return b""
    if isinstance(report, StderrOf):
        path = CASES / report.case / "stderr"
        return path.read_bytes() if path.exists() else b""
    return report.text(platform)


FINAL = "final hand-over"


def label_of(label) -> Optional[str]:
    if isinstance(label, At):
        return statements.holding(statements.cut(case_stdout(label.case)), label.offset).kind
    if isinstance(label, HandOver):
        whole = case_stdout(label.case)
        if label.block * BLOCK <= len(whole):
            return statements.holding(statements.cut(whole), label.block * BLOCK - 1).kind
        if (label.block - 1) * BLOCK < len(whole):
            return FINAL
        raise SystemExit(f"{label.case}'s output has no block {label.block}")
    return label


# --- starting the tool ---------------------------------------------------------------------------


@dataclass
class Outcome:
    status: int
    out: Optional[bytes]  # None where standard output cannot be read back
    err: bytes
    trace: Optional[str] = None
    # For a handle the runner left non-blocking: whether it still is after the run.
    still_nonblocking: Optional[bool] = None


class Session:
    """One start of the tool: its standard output collected as it arrives (pipe, pty), its
    standard input fed (pipe), its end awaited; every wait ends on an event, the row's deadline
    only guards it."""

    def __init__(self, context: Context, process: subprocess.Popen, reader: Optional[int], writer: Optional[int]):
        self.context = context
        self.process = process
        self.reader = reader
        self.writer = writer
        self.received = bytearray()
        self.ended = False
        self.pidfd = os.pidfd_open(process.pid)

    def _step(self, what: str, longest: float = 1.0) -> None:
        """Waits for the next event, bytes arriving or the process ending, or longest seconds."""
        left = self.context.left()
        if left <= 0:
            self.kill()
            raise Failed(f"timed out waiting for {what}")
        poller = select.poll()
        poller.register(self.pidfd, select.POLLIN)
        if self.reader is not None:
            poller.register(self.reader, select.POLLIN)
        for fd, _ in poller.poll(min(left, longest) * 1000):
            if fd == self.reader:
                self._read()
            elif fd == self.pidfd:
                self.ended = True

    def _read(self) -> None:
        try:
            data = os.read(self.reader, 65536)
        except OSError as error:  # a pseudo-terminal whose other side is closed
            if error.errno != errno.EIO:
                raise
            data = b""
        if data:
            self.received += data
        else:
            os.close(self.reader)
            self.reader = None

    def wait_for(self, condition: Callable[[], bool], what: str) -> None:
        while not condition():
            if self.ended:
                raise Failed(f"the tool ended while the runner waited for {what}")
            self._step(what)

    def wait_bytes(self, count: int) -> None:
        self.wait_for(lambda: len(self.received) >= count, f"{count} bytes of output")

    def blocked_reading_stdin(self) -> bool:
        """True once the tool has taken everything fed to it and one of its threads sleeps in a
        read of that very pipe (an emulator may read it through a descriptor of its own)."""
        pending = bytearray(4)
        fcntl.ioctl(self.writer, termios.FIONREAD, pending)
        if int.from_bytes(pending, sys.byteorder) != 0:
            return False
        pipe = f"pipe:[{os.fstat(self.writer).st_ino}]"
        process = Path(f"/proc/{self.process.pid}")
        try:
            for task in (process / "task").iterdir():
                state = (task / "stat").read_text().rsplit(")", 1)[1].split()[0]
                if state != "S" or "pipe_read" not in (task / "wchan").read_text():
                    continue
                call = (task / "syscall").read_text().split()
                if len(call) > 1 and os.readlink(process / "fd" / str(int(call[1], 16))) == pipe:
                    return True
        except (FileNotFoundError, ProcessLookupError):
            pass  # the process or one of its threads has just ended
        return False

    def wait_blocked_reading(self, what: str) -> None:
        self.poll_until(self.blocked_reading_stdin, what)

    def poll_until(self, condition: Callable[[], bool], what: str) -> None:
        """For a state the kernel sends no event for (a task asleep in a read, a FIFO opened by
        the other side): looks again every few milliseconds, still taking output as it comes."""
        while not condition():
            if self.ended:
                raise Failed(f"the tool ended while the runner waited for {what}")
            self._step(what, longest=0.002)

    def drain(self) -> None:
        """Takes what is already there without waiting."""
        if self.reader is None:
            return
        os.set_blocking(self.reader, False)
        while self.reader is not None:
            try:
                self._read()
            except BlockingIOError:
                break
        if self.reader is not None:
            os.set_blocking(self.reader, True)

    def type(self, data: bytes) -> None:
        os.write(self.writer, data)

    def close_stdin(self) -> None:
        if self.writer is not None:
            os.close(self.writer)
            self.writer = None

    def close_stdout(self) -> None:
        if self.reader is not None:
            os.close(self.reader)
            self.reader = None

    def finish(self) -> int:
        while not self.ended:
            self._step("the tool to end")
        # All the tool wrote is in the pipe by now; a helper of an emulator may still hold its
        # other end open, so take what is there rather than wait for the pipe's end.
        self.drain()
        self.close_stdout()
        self.close_stdin()
        os.close(self.pidfd)
        return self.process.wait()

    def kill(self) -> None:
        try:
            os.killpg(self.process.pid, 9)
        except ProcessLookupError:
            pass
        self.process.wait()
        self.ended = True


@dataclass
class Start:
    """How to start the tool once."""

    cwd: Path
    stdin: object = "null"  # a mode of rows.STDIN_MODES, bytes, or "pipe" (fed by the runner)
    stdout: str = "file"
    exe: Optional[Path] = None  # another copy of the executable
    limit: object = None
    inject: object = None
    trace: bool = False  # strace the writes into cwd/trace
    traced: str = "write"  # the system calls a trace without an injected fault shows
    nobody: bool = False
    case_stdin: Optional[Path] = None
    feed: Optional[Callable[[Session], None]] = None  # talks to the running tool
    env: Optional[dict] = None  # added to the runner's environment
    nonblocking: Optional[str] = None  # "stdin" or "stdout": that pipe's end left non-blocking
    then_cat: bool = False  # cat reads on from the same standard input once the tool has ended


def windows_path(path: Path) -> str:
    # A wine prefix maps the drive Z: to the root of the file system.
    return "Z:" + str(path).replace("/", "\\")


class Tool:
    def __init__(self, context: Context):
        self.context = context

    def command(self, start: Start, output: Optional[str] = None) -> List[str]:
        """The command line of one start; output is the file or terminal standard output goes to."""
        context = self.context
        exe = start.exe or context.exe
        platform = context.platform.name
        if platform == "node":
            command = [*(context.emulator or ["node"]), str(exe)]
        elif platform == "wine" and (start.stdin == "closed" or start.stdout == "closed"):
            # Under wine a closed descriptor is not a missing handle: the launcher makes one.
            which = "stdin" if start.stdin == "closed" else "stdout"
            command = [*context.emulator, str(context.launcher), which, windows_path(exe)]
        else:
            command = [*context.emulator, str(exe)]
        if start.nobody:
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *command]
        if start.limit:
            command = ["prlimit", f"{start.limit.option}={start.limit.value}", *command]
        if start.trace or start.inject:
            strace = ["strace", "-qq", "-o", str(start.cwd / "trace") if start.trace else "/dev/null"]
            syscall = start.inject.syscall if start.inject else start.traced
            strace += ["-e", f"trace={syscall}"]
            if context.platform.own_calls and syscall != "write":
                # The open names data.txt as the tool does, the reads and the close its full path.
                strace += ["-P", "data.txt", "-P", str(start.cwd / "data.txt")]
            elif context.platform.own_calls:
                if output is None:
                    raise SystemExit(f"{platform}: a traced start needs standard output in a file or terminal")
                strace += ["-P", output]
            if start.inject:
                strace += ["-e", f"inject={syscall}:error={start.inject.error}:when={start.inject.when}"]
            command = strace + command
        if start.then_cat:
            command = ["sh", "-c", '"$@"; status=$?; cat; exit $status', "sh", *command]
        return command

    def start(self, start: Start) -> Outcome:
        """Starts the tool, and under wine starts it again while wine ends it before it runs."""
        attempts = self.context.platform.attempts
        for attempt in range(1, attempts + 1):
            outcome = self._once(start)
            if attempt == attempts or outcome.status != 1 or outcome.err or outcome.out:
                return outcome
            print(f"note: {self.context.platform.name} ended the program before it started (attempt {attempt})")
        return outcome

    def _once(self, start: Start) -> Outcome:
        cwd = start.cwd
        close = []  # the child's ends, closed here once it has them
        reader = writer = None
        closed = None  # a descriptor the child must not have

        if start.stdin == "pipe":
            child_in, writer = os.pipe()
            close.append(child_in)
        elif start.stdin == "closed" and self.context.platform.name != "wine":
            child_in = subprocess.DEVNULL
            closed = 0
        elif start.stdin == "write-only":
            child_in = os.open("/dev/null", os.O_WRONLY)
            close.append(child_in)
        elif isinstance(start.stdin, bytes):
            (cwd / "stdin").write_bytes(start.stdin)
            child_in = os.open(cwd / "stdin", os.O_RDONLY)
            close.append(child_in)
        elif start.stdin == "case" and start.case_stdin:
            child_in = os.open(start.case_stdin, os.O_RDONLY)
            close.append(child_in)
        else:  # null, case without a stdin file, or closed under wine (the launcher closes it)
            child_in = os.open("/dev/null", os.O_RDONLY)
            close.append(child_in)

        out_file = cwd / "out"
        mode = start.stdout
        if mode == "file":
            child_out = os.open(out_file, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        elif mode == "pipe":
            reader, child_out = os.pipe()
        elif mode == "pty":
            reader, child_out = os.openpty()
            tty.setraw(child_out)  # no line-end translation: the screen gets the very bytes
        elif mode == "closed" and self.context.platform.name != "wine":
            child_out = subprocess.DEVNULL
            closed = 1
        elif mode == "closed":
            child_out = os.open("/dev/null", os.O_WRONLY)  # the launcher gives the tool none
        elif mode == "full":
            child_out = os.open("/dev/full", os.O_WRONLY)
        elif mode == "dead-pipe":
            gone, child_out = os.pipe()
            os.close(gone)
        elif mode == "read-only":
            child_out = os.open("/dev/null", os.O_RDONLY)
        else:
            raise SystemExit(f"standard output {mode!r}?")
        if isinstance(child_out, int) and child_out >= 0:
            close.append(child_out)
        kept = None  # the runner's own copy of the non-blocking end, to look at its flag after
        if start.nonblocking:
            end = child_in if start.nonblocking == "stdin" else child_out
            if start.nonblocking == "stdout":
                fcntl.fcntl(end, fcntl.F_SETPIPE_SZ, 4096)
            os.set_blocking(end, False)
            kept = os.dup(end)
        err_fd = os.open(cwd / "err", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        close.append(err_fd)

        def prepare() -> None:
            if closed is not None:
                os.close(closed)

        output = str(out_file) if mode == "file" else os.ttyname(child_out) if mode == "pty" else None
        command = self.command(start, output)
        process = subprocess.Popen(
            command,
            stdin=child_in,
            stdout=child_out,
            stderr=err_fd,
            cwd=cwd,
            start_new_session=True,
            preexec_fn=prepare if closed is not None else None,
            env={**os.environ, **start.env} if start.env else None,
        )
        for fd in close:
            os.close(fd)
        session = Session(self.context, process, reader, writer)
        try:
            if start.feed:
                try:
                    start.feed(session)
                except Failed:
                    if not session.ended:
                        raise
                    # Ended early: a start the platform cut short is for the caller to try again.
                    status = session.finish()
                    written = session.received or (cwd / "err").stat().st_size
                    if status != 1 or written or mode == "file" and out_file.stat().st_size:
                        raise
                    return Outcome(status, b"", b"")
            status = session.finish()
        except BaseException:
            session.kill()
            session.close_stdout()
            session.close_stdin()
            raise
        finally:
            still_nonblocking = None if kept is None else not os.get_blocking(kept)
            if kept is not None:
                os.close(kept)
        if mode in ("file",):
            out = out_file.read_bytes()
        elif mode in ("pipe", "pty"):
            out = bytes(session.received)
        else:
            out = None
        trace = (cwd / "trace").read_text() if start.trace else None
        err = (cwd / "err").read_bytes()
        if self.context.platform.own_calls:
            # strace's own word on the relative path it was given, on the stderr it shares with the tool.
            err = re.sub(rb'^strace: Requested path "data\.txt" resolved into "[^"\n]*"\n', b"", err)
        return Outcome(status, out, err, trace, still_nonblocking)


def build_of(exe: Path, platform: Platform) -> str:
    """Tells one build of the executable from another: places of different builds never meet."""
    digest = hashlib.sha256(exe.read_bytes())
    for companion in platform.companions:
        digest.update((exe.parent / companion).read_bytes())
    return digest.hexdigest()


def copy_tool(context: Context, folder: Path) -> Path:
    """A copy of the executable, with what it needs beside it, in folder; returns its path."""
    copy = folder / context.exe.name
    shutil.copy2(context.exe, copy)
    for companion in context.platform.companions:
        (folder / companion).parent.mkdir(mode=0o755, parents=True, exist_ok=True)
        shutil.copy2(context.exe.parent / companion, folder / companion)
    return copy


# --- checking ------------------------------------------------------------------------------------


def show(data: Optional[bytes], limit: int = 120) -> str:
    if data is None:
        return "(not observable)"
    text = repr(data[:limit])
    return text + (f"... ({len(data)} bytes)" if len(data) > limit else f" ({len(data)} bytes)")


def first_difference(a: bytes, b: bytes) -> int:
    for at, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return at
    return min(len(a), len(b))


class Checker:
    def __init__(self, context: Context, row: Run):
        self.context = context
        self.row = row
        self.problems: List[str] = []
        self.places: List[dict] = []

    def check(
        self,
        what: str,
        outcome: Outcome,
        status: int,
        out: Optional[bytes],
        err: bytes,
        label,
        exe=None,
        module: Optional[bytes] = None,
        variant=False,
    ):
        """Compares one start's outcome; what names the start in messages, module the bytes the
        report must name the executable with (by default its file name). A variant, another
        build, has places of its own: they are not recorded."""
        problems = []
        if outcome.status != status:
            problems.append(f"exit status {outcome.status}, expected {status}")
        if out is not None:
            if outcome.out is None:
                raise SystemExit("standard output expected, but this start cannot read it back")
            if outcome.out != out:
                at = first_difference(outcome.out, out)
                problems.append(
                    f"stdout differs from byte {at}: got {show(outcome.out[at:], 60)}, expected {show(out[at:], 60)}"
                    f" (got {len(outcome.out)} bytes, expected {len(out)})"
                )
        module = module or self.context.module(exe or self.context.exe).encode()
        normal = PLACE.sub(b" at XXXXXXXX.", outcome.err, count=1)
        normal = normal.replace(b" module " + module + b" ", b" module MODULE ", 1)
        if normal != err:
            problems.append(f"stderr is {outcome.err!r}, expected {err!r}")
        place = PLACE.search(outcome.err)
        if err and place and not variant:
            self.places.append({"label": label, "place": place.group(1).decode(), "run": what})
        print(f"{'FAIL' if problems else 'ok'}: {what}")
        for problem in problems:
            print(f"  {problem}")
        self.problems += [f"{what}: {problem}" for problem in problems]

    def record(self) -> None:
        if self.context.state is None:
            return
        folder = self.context.state / "places"
        folder.mkdir(parents=True, exist_ok=True)
        record = {"build": build_of(self.context.exe, self.context.platform), "places": self.places}
        (folder / f"{self.row.name}.json").write_text(json.dumps(record, indent=1) + "\n")


# --- a row ---------------------------------------------------------------------------------------


def skip_reason(context: Context, row: Run) -> Optional[str]:
    traits = context.traits()
    for key, why in row.skip.items():
        if set(key.split("+")) <= traits:
            return f"{key}: {why}"
    needs = row.needs()
    if "users" in needs and not context.root:
        needs.discard("users")  # the tool runs as this user, who cannot read the locked file
    for need in sorted(needs):
        if need in context.platform.lacks:
            return f"{context.platform.name}: {context.platform.lacks[need]}"
    return None


def prepare_data(row: Run, work: Path) -> Optional[Path]:
    """Puts data.txt into work; returns the case folder's stdin file, if any."""
    data = row.data
    if isinstance(data, (Case, Locked)):
        folder = CASES / data.case if isinstance(data, Locked) else CASES / data.name
        if (folder / "data.txt").exists():
            shutil.copyfile(folder / "data.txt", work / "data.txt")
        setup = folder / "setup"
        if setup.exists() and setup.read_text().strip() == "dir":
            (work / "data.txt").mkdir()
        if isinstance(data, Locked):
            os.chmod(work / "data.txt", 0)
        stdin = folder / "stdin"
        return stdin if stdin.exists() else None
    if isinstance(data, Inline):
        (work / "data.txt").write_bytes(data.data)
    elif isinstance(data, Generated):
        (work / "data.txt").write_bytes(data.make())
    elif not isinstance(data, NoFile):
        raise SystemExit(f"data {data!r}?")
    return None


def start_of(row: Run, work: Path, case_stdin: Optional[Path]) -> Start:
    return Start(
        cwd=work,
        stdin=row.stdin,
        stdout=row.stdout,
        limit=row.limit,
        inject=row.inject,
        case_stdin=case_stdin,
    )


def writes_to_stdout(trace: str) -> List[int]:
    """The sizes handed over by each write of the traced run, in order (any descriptor: the
    injected fault counts them all, and the tool writes to nothing else before it ends)."""
    sizes = []
    for line in trace.splitlines():
        match = re.match(r"^(?:\d+ +)?write\((\d+), .*\) += (-?\d+)", line)
        if match:
            if match.group(1) != "1":
                raise Failed(f"a write to descriptor {match.group(1)} in a run that should write only its output")
            sizes.append(int(match.group(2)))
    return sizes


def traced(tool: Tool, checker: Checker, row: Run, work: Path, case_stdin) -> tuple:
    """A run of the row's start with its writes traced: it must give the whole output."""
    start = start_of(row, work, case_stdin)
    start.trace = True
    whole = expected_stdout(row.out)
    outcome = tool.start(start)
    checker.check("traced run", outcome, 0, whole, b"", None)
    if checker.problems:
        raise Failed("the traced run itself failed")
    return whole, writes_to_stdout(outcome.trace)


def run_sweep(tool: Tool, checker: Checker, row: Run, work: Path, case_stdin, sweep: WriteSweep) -> None:
    whole, sizes = traced(tool, checker, row, work, case_stdin)
    console = row.stdout == "pty"
    pieces = statements.cut(whole)
    starts = [sum(sizes[:k]) for k in range(len(sizes))]
    if sweep.pick == "each":
        targets = list(range(1, len(sizes) + 1))
    elif sweep.pick == "one per statement" and console:
        # For each kind of statement, the middle write of its last run of statements of that kind.
        by_start = {offset: k + 1 for k, offset in enumerate(starts)}
        last_run = {}
        run: List[statements.Statement] = []
        for piece in pieces + [None]:
            if run and (piece is None or piece.kind != run[-1].kind):
                if run[-1].kind:
                    last_run[run[-1].kind] = run
                run = []
            if piece is not None:
                run.append(piece)
        targets = sorted(by_start[run[len(run) // 2].start] for run in last_run.values())
    else:
        raise SystemExit(f"row {row.name}: pick {sweep.pick!r} with standard output {row.stdout}")
    print(f"the traced run made {len(sizes)} writes; failing {len(targets)} of them in turn")
    for k in targets:
        start = start_of(row, work, case_stdin)
        start.inject = Inject("write", sweep.error, k)
        outcome = tool.start(start)
        size = sizes[k - 1]
        what = f"write {k} of {len(sizes)} ({size} bytes from byte {starts[k - 1]}) {sweep.error}"
        if sweep.message is None:
            checker.check(what, outcome, 0, whole, b"", None)
            continue
        before, end = starts[k - 1], starts[k - 1] + size
        statement = statements.holding(pieces, end - 1)
        if not console and k == len(sizes) and size < BLOCK:
            label = FINAL  # the last partial block goes after Enter
            rest = b""
        else:
            label = statement.kind
            # Into a file the failing statement's remaining items still fill the buffer, which
            # the report hands over; on a console the failed write is the whole statement.
            rest = whole[end : statement.end]
        want = whole[:before] + rest
        report = Report("EInOutError", sweep.message).text(tool.context.platform.name)
        checker.check(f"{what}, in {label or 'a statement the output cannot name'}", outcome, 1, want, report, label)


def run_in_blocks(tool: Tool, checker: Checker, row: Run, work: Path, case_stdin) -> None:
    whole, sizes = traced(tool, checker, row, work, case_stdin)
    blocks = -(-len(whole) // BLOCK)
    if len(sizes) != blocks or any(size != BLOCK for size in sizes[:-1]) or sum(sizes) != len(whole):
        checker.problems.append(f"writes of {sizes}, expected {blocks} writes of {BLOCK} bytes but the last")
        print(f"FAIL: writes of {sizes}")
    else:
        print(f"ok: {len(sizes)} writes of {BLOCK} bytes but the last ({sizes[-1]})")


def run_every_statement(tool: Tool, checker: Checker, row: Run, work: Path, case_stdin) -> None:
    whole, sizes = traced(tool, checker, row, work, case_stdin)
    pieces = [piece.end - piece.start for piece in statements.cut(whole)]
    if sizes != pieces:
        at = first_difference(bytes(min(s, 255) for s in sizes), bytes(min(p, 255) for p in pieces))
        problem = (
            f"{len(sizes)} writes for {len(pieces)} statements; from statement {at + 1} "
            f"the writes are {sizes[at:at + 8]}, the statements {pieces[at:at + 8]}"
        )
        checker.problems.append(problem)
        print(f"FAIL: {problem}")
    else:
        print(f"ok: {len(sizes)} writes, one per statement")


def run_wait_for_enter(tool: Tool, checker: Checker, row: Run, work: Path, case_stdin) -> None:
    whole = expected_stdout(row.out)
    before_enter = len(whole) // BLOCK * BLOCK
    seen = {}

    def feed(session: Session) -> None:
        session.wait_bytes(before_enter)
        session.wait_blocked_reading("the tool to wait for Enter")
        session.drain()
        seen["waiting"] = bytes(session.received)
        # A carriage return alone is no Enter.
        session.type(b"\r")
        session.wait_blocked_reading("the tool to take the carriage return and wait on")
        session.drain()
        seen["after CR"] = bytes(session.received)
        session.type(b"\n")
        session.close_stdin()

    start = Start(cwd=work, stdin="pipe", stdout="pipe", feed=feed)
    outcome = tool.start(start)
    for moment, got in seen.items():
        if got != whole[:before_enter]:
            problem = f"{moment}: the tool wrote {len(got)} bytes, expected the {before_enter} of the whole blocks"
            checker.problems.append(problem)
            print(f"FAIL: {problem}")
        else:
            print(f"ok: {moment}, exactly the whole blocks ({before_enter} bytes)")
    checker.check("after Enter", outcome, 0, whole, b"", None)


def run_reader_leaves(tool: Tool, checker: Checker, row: Run, work: Path, case_stdin) -> None:
    whole = expected_stdout(Whole())
    before_enter = len(whole) // BLOCK * BLOCK
    if before_enter == len(whole):
        raise SystemExit(f"row {row.name}: the output must end in a partial block")

    def feed(session: Session) -> None:
        session.wait_bytes(before_enter)
        session.close_stdout()
        session.type(b"\n")
        session.close_stdin()

    outcome = tool.start(Start(cwd=work, stdin="pipe", stdout="pipe", feed=feed))
    outcome.out = outcome.out[:before_enter] if len(outcome.out) >= before_enter else outcome.out
    checker.check(
        "hand-over after Enter",
        outcome,
        row.status,
        whole[:before_enter],
        expected_stderr(row.report, tool.context.platform.name),
        label_of(row.label),
    )


def run_removed(tool: Tool, checker: Checker, row: Run, work: Path, case_stdin) -> None:
    folder = work / "gone"
    folder.mkdir()
    copy = copy_tool(tool.context, folder)
    fifo = folder / "data.txt"
    os.mkfifo(fifo)

    def feed(session: Session) -> None:
        # Opening the FIFO for writing succeeds once the tool has it open for reading.
        opened = []

        def open_fifo() -> bool:
            try:
                opened.append(os.open(fifo, os.O_WRONLY | os.O_NONBLOCK))
            except OSError as error:
                if error.errno != errno.ENXIO:
                    raise
            return bool(opened)

        session.poll_until(open_fifo, "the tool to open data.txt")
        data = opened[0]
        copy.unlink()
        os.write(data, row.data.data if isinstance(row.data, Inline) else b"1 x 3\n")
        os.close(data)

    outcome = tool.start(Start(cwd=folder, exe=copy, feed=feed))
    checker.check(
        "removed while running",
        outcome,
        row.status,
        expected_stdout(row.out),
        expected_stderr(row.report, tool.context.platform.name),
        label_of(row.label),
        exe=copy,
    )


def data_file_calls(trace: str, data: bytes) -> dict:
    """From a trace of openat, read and close: which call of its kind (from 1) each of data.txt's
    own calls is. Keys: "open", "reads" (a list, in order, of (number, offset, size)), "close"."""
    counts = {"openat": 0, "read": 0, "close": 0}
    calls: dict = {"reads": []}
    fd = None
    offset = 0
    for line in trace.splitlines():
        match = re.match(r"^(?:\d+ +)?(openat|read|close)\((.*)\) += (-?\d+)", line)
        if not match:
            continue
        name, arguments, result = match.group(1), match.group(2), int(match.group(3))
        counts[name] += 1
        if name == "openat" and '"data.txt"' in arguments and fd is None and "close" not in calls:
            calls["open"] = counts[name]
            fd = result
        elif fd is not None and arguments.split(",")[0] == str(fd):
            if name == "read":
                calls["reads"].append((counts[name], offset, result))
                offset += max(result, 0)
            else:
                calls["close"] = counts[name]
                fd = None
    if "open" not in calls or "close" not in calls or not calls["reads"]:
        raise Failed(f"the traced run shows no open, read and close of data.txt: {calls}")
    if offset != len(data):
        raise Failed(f"the traced run read {offset} bytes of data.txt's {len(data)}")
    return calls


def run_data_file_fault(tool: Tool, checker: Checker, row: Run, work: Path, case_stdin, fault: DataFileFault) -> None:
    start = start_of(row, work, case_stdin)
    start.trace = True
    start.traced = "openat,read,close"
    outcome = tool.start(start)
    checker.check("traced run", outcome, 0, expected_stdout(Whole(row.data.name)), b"", None)
    if checker.problems:
        raise Failed("the traced run itself failed")
    data = (work / "data.txt").read_bytes()
    calls = data_file_calls(outcome.trace, data)
    reads = calls["reads"]
    if fault.call == "open":
        syscall, when = "openat", calls["open"]
    elif fault.call == "close":
        syscall, when = "close", calls["close"]
    elif fault.call == "read at the end":
        syscall, when = "read", reads[-1][0]
        if reads[-1][2] != 0:
            raise Failed(f"the last read of data.txt gave {reads[-1][2]} bytes, not the end")
    elif fault.call == "read in a record":
        inside = [number for number, offset, _ in reads if 0 < offset < len(data) and data[offset - 1] != ord("\n")]
        if not inside:
            raise SystemExit(f"row {row.name}: no read of its data starts inside a line")
        syscall, when = "read", inside[0]
    else:
        raise SystemExit(f"row {row.name}: call {fault.call!r}?")
    numbers = [number for number, _, _ in reads]
    print(f"data.txt: open is openat {calls['open']}, reads are read {numbers}, close is close {calls['close']}")
    start = start_of(row, work, case_stdin)
    start.inject = Inject(syscall, fault.error, when)
    outcome = tool.start(start)
    checker.check(
        f"{fault.call} of data.txt ({syscall} {when}) {fault.error}",
        outcome,
        row.status,
        expected_stdout(row.out),
        expected_stderr(row.report, tool.context.platform.name),
        label_of(row.label),
    )


def run_next_reader(tool: Tool, checker: Checker, row: Run, work: Path, case_stdin, next_reader: NextReader) -> None:
    if not isinstance(row.stdin, bytes) or len(row.stdin) <= next_reader.start:
        raise SystemExit(f"row {row.name}: standard input must be bytes beyond byte {next_reader.start}")
    start = start_of(row, work, case_stdin)
    start.then_cat = True
    outcome = tool.start(start)
    checker.check(
        f"the tool, then cat from byte {next_reader.start} of standard input",
        outcome,
        row.status,
        expected_stdout(row.out) + row.stdin[next_reader.start :],
        expected_stderr(row.report, tool.context.platform.name),
        label_of(row.label),
    )


def run_renamed(tool: Tool, checker: Checker, row: Run, work: Path, case_stdin, renamed: Renamed) -> None:
    copy = work / (renamed.name + tool.context.exe.suffix)
    shutil.copy2(tool.context.exe, copy)
    start = start_of(row, work, case_stdin)
    start.exe = copy
    start.env = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
    outcome = tool.start(start)
    # A Windows console shows the OEM code page (850 or 437: the same for the letters used here).
    encoding = "cp850" if tool.context.platform.name == "wine" else "utf-8"
    checker.check(
        f"a copy named {copy.name!r} ({len(copy.name.encode())} bytes)",
        outcome,
        row.status,
        expected_stdout(row.out),
        expected_stderr(row.report, tool.context.platform.name),
        label_of(row.label),
        module=copy.name.encode(encoding),
    )


def asleep_on_a_pipe(pid: int) -> bool:
    """True while a thread of the process sleeps waiting for a pipe: in a wait for it to become
    ready, or in a read or write that blocks (which a handle left non-blocking never does, unless
    its flag was changed: the run's check then says so)."""
    try:
        for task in Path(f"/proc/{pid}/task").iterdir():
            state = (task / "stat").read_text().rsplit(")", 1)[1].split()[0]
            wchan = (task / "wchan").read_text()
            if state == "S" and any(wait in wchan for wait in ("poll", "pipe_read", "pipe_write")):
                return True
    except FileNotFoundError:
        pass
    return False


def run_nonblocking(tool: Tool, checker: Checker, row: Run, work: Path, case_stdin, nonblocking: NonBlocking) -> None:
    whole = expected_stdout(row.out)
    handle = "standard input" if nonblocking.handle == "stdin" else "standard output"

    def wait_asleep(session: Session, what: str) -> None:
        # Reads nothing meanwhile: a full pipe must stay full until the tool waits on it.
        while not asleep_on_a_pipe(session.process.pid):
            if select.select([session.pidfd], [], [], 0.002)[0]:
                raise Failed(f"the tool ended while the runner waited for {what}")
            if session.context.left() <= 0:
                raise Failed(f"timed out waiting for {what}")

    def feed(session: Session) -> None:
        if nonblocking.handle == "stdin":
            session.wait_bytes(len(whole) // BLOCK * BLOCK)
            wait_asleep(session, "the tool to wait for Enter")
            session.type(b"\n")
            session.close_stdin()
        else:
            wait_asleep(session, "the tool to wait for room in the full pipe")

    start = Start(cwd=work, stdin="pipe" if nonblocking.handle == "stdin" else "null", stdout="pipe", feed=feed)
    start.nonblocking = nonblocking.handle
    outcome = tool.start(start)
    checker.check(
        f"{handle} left non-blocking",
        outcome,
        row.status,
        whole,
        expected_stderr(row.report, tool.context.platform.name),
        label_of(row.label),
    )
    if not outcome.still_nonblocking:
        problem = f"the tool changed the flags of its shared {handle}"
        checker.problems.append(problem)
        print(f"FAIL: {problem}")


def run_same_place(tool: Tool, checker: Checker, row: Run, work: Path, case_stdin, same: SamePlace) -> None:
    places = []
    for number, data in enumerate((row.data, *same.others), 1):
        if number > 1:
            (work / "data.txt").write_bytes(data.data)
        outcome = tool.start(start_of(row, work, case_stdin))
        what = f"data file {number}: {data.data[:40]!r}"
        checker.check(
            what,
            outcome,
            row.status,
            expected_stdout(row.out),
            expected_stderr(row.report, tool.context.platform.name),
            label_of(row.label),
        )
        place = PLACE.search(outcome.err)
        places.append(place.group(1).decode() if place else None)
    if None in places or len(set(places)) != 1:
        checker.problems.append(f"one statement, places {places}")
        print(f"FAIL: one statement, places {places}")
    else:
        print(f"ok: one place, {places[0]}, for all {len(places)}")


def run_random_files(tool: Tool, checker: Checker, row: Run, work: Path, files: RandomFiles) -> None:
    context = tool.context
    module = context.module(context.exe).encode()
    started = []

    def start(folder: Path) -> random_files.Ran:
        outcome = tool.start(start_of(row, folder, None))
        started.append(outcome)
        place = PLACE.search(outcome.err)
        if place:
            checker.places.append({"label": label_of(row.label), "place": place.group(1).decode(), "run": "a file"})
        return random_files.Ran(outcome.status, outcome.out, outcome.err)

    def normal(err: bytes) -> bytes:
        return PLACE.sub(b" at XXXXXXXX.", err, count=1).replace(b" module " + module + b" ", b" module MODULE ", 1)

    def report(message: str) -> bytes:
        return Report("EInOutError", message).text(context.platform.name)

    checker.problems += random_files.check_files(files.kind, files.seed, files.count, work, start, report, normal)


def run_row(context: Context, row: Run) -> int:
    reason = skip_reason(context, row)
    checker = Checker(context, row)
    if reason:
        print(f"skipped: {row.name}: {reason}")
        checker.record()
        return SKIP
    variant = None
    if row.variant:
        if row.variant not in context.variants or row.procedure is not None:
            raise SystemExit(
                f"row {row.name} runs the {row.variant} build as one start: give --variant {row.variant}=PATH, "
                f"or skip the row on {context.platform.name} with the reason"
            )
        variant = Path(context.variants[row.variant]).resolve()
    context.deadline = time.monotonic() + timeout_of(row, context.platform, context.sanitize) * 0.9
    tool = Tool(context)
    work = Path(tempfile.mkdtemp(prefix=f"flowshop-{row.name}-"))
    try:
        nobody = row.user is not None and context.root
        if nobody:
            # nobody must reach the folder and the executable.
            os.chmod(work, 0o755)
            (work / "bin").mkdir(mode=0o755)
            copy = copy_tool(context, work / "bin")
        case_stdin = prepare_data(row, work)
        procedure = row.procedure
        try:
            if isinstance(procedure, WriteSweep):
                run_sweep(tool, checker, row, work, case_stdin, procedure)
            elif isinstance(procedure, InBlocks):
                run_in_blocks(tool, checker, row, work, case_stdin)
            elif isinstance(procedure, EveryStatementOneWrite):
                run_every_statement(tool, checker, row, work, case_stdin)
            elif isinstance(procedure, WaitForEnter):
                run_wait_for_enter(tool, checker, row, work, case_stdin)
            elif isinstance(procedure, ReaderLeavesBeforeEnter):
                run_reader_leaves(tool, checker, row, work, case_stdin)
            elif isinstance(procedure, RemovedWhileRunning):
                run_removed(tool, checker, row, work, case_stdin)
            elif isinstance(procedure, DataFileFault):
                run_data_file_fault(tool, checker, row, work, case_stdin, procedure)
            elif isinstance(procedure, NextReader):
                run_next_reader(tool, checker, row, work, case_stdin, procedure)
            elif isinstance(procedure, Renamed):
                run_renamed(tool, checker, row, work, case_stdin, procedure)
            elif isinstance(procedure, NonBlocking):
                run_nonblocking(tool, checker, row, work, case_stdin, procedure)


            elif isinstance(procedure, SamePlace):
                run_same_place(tool, checker, row, work, case_stdin, procedure)
            elif isinstance(procedure, RandomFiles):
                run_random_files(tool, checker, row, work, procedure)
            elif procedure is not None:
                raise SystemExit(f"procedure {procedure!r}?")
            else:
                start = start_of(row, work, case_stdin)
                if nobody:
                    start.exe = copy
                    start.nobody = True
                start.exe = variant or start.exe
                outcome = tool.start(start)
                checker.check(
                    row.name,
                    outcome,
                    row.status,
                    expected_stdout(row.out),
                    expected_stderr(row.report, context.platform.name),
                    label_of(row.label),
                    exe=start.exe,
                    variant=variant is not None,
                )
                if isinstance(row.out, Unseen):
                    print(f"  stdout not observable: {row.out.why}")
        except Failed as failure:
            checker.problems.append(str(failure))
            print(f"FAIL: {failure}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    checker.record()
    if checker.problems:
        print(f"{row.name}: {len(checker.problems)} problem(s)")
        return 1
    return 0


# --- places --------------------------------------------------------------------------------------


def code_ranges(exe: Path) -> List[tuple]:
    """The executable's code as offsets from its first byte in memory, which is where a place
    counts from: the loaded segments that may be executed, from readelf."""
    listing = subprocess.run(["readelf", "-lW", str(exe)], capture_output=True, text=True, check=True).stdout
    segments = []
    for line in listing.splitlines():
        # Type, offset, address, physical address, size in the file, size in memory, flags, alignment.
        match = re.match(r"^\s*LOAD\s+0x\w+\s+(0x\w+)\s+0x\w+\s+0x\w+\s+(0x\w+)\s+(.*?)\s+0x\w+$", line)
        if match:
            segments.append((int(match.group(1), 16), int(match.group(2), 16), "E" in match.group(3)))
    if not segments:
        raise SystemExit(f"readelf shows no loaded segment of {exe}")
    base = min(address for address, _, _ in segments)
    return [(address - base, address - base + size) for address, size, code in segments if code]


def check_places(state: Path, exe: Path, platform: Platform, rows: List[Run]) -> int:
    """Different failing statements must never share a place. Reads the places that the rows of
    the table recorded for this very build of the executable. An ELF executable's places must
    also lie inside its code."""
    build = build_of(exe, platform)
    by_place = {}
    by_label = {}
    every_place = {}  # labelled or not
    unlabelled = 0
    missing = []
    for row in rows:
        path = state / "places" / f"{row.name}.json"
        record = json.loads(path.read_text()) if path.exists() else {}
        if record.get("build") != build:
            missing.append(row.name)
            continue
        for entry in record["places"]:
            every_place.setdefault(entry["place"], f"{row.name}: {entry['run']}")
            if entry["label"] is None:
                unlabelled += 1
                continue
            where = f"{row.name}: {entry['run']}"
            by_place.setdefault(entry["place"], {}).setdefault(entry["label"], where)
            by_label.setdefault(entry["label"], {}).setdefault(entry["place"], where)
    if missing:
        print(f"rows not run on this build of {exe.name}: {' '.join(missing)}")
        return 1
    failed = 0
    if exe.read_bytes()[:4] == b"\x7fELF":
        ranges = code_ranges(exe)
        print("code: " + " ".join(f"{start:08X}-{end:08X}" for start, end in ranges))
        for place, where in sorted(every_place.items()):
            if not any(start <= int(place, 16) < end for start, end in ranges):
                failed += 1
                print(f"FAIL: place {place} lies outside the executable's code ({where})")
    for place, labels in sorted(by_place.items()):
        if len(labels) > 1:
            failed += 1
            print(f"FAIL: place {place} is shared by {len(labels)} statements:")
            for label, where in sorted(labels.items()):
                print(f"  {label} ({where})")
    for label, places in sorted(by_label.items()):
        print(f"{label}: {' '.join(sorted(places))}")
        if len(places) > 1:
            # Not wrong in itself (a compiler may copy a statement), but worth a look.
            print(f"  note: one statement, {len(places)} places")
    print(f"{len(by_place)} places, {len(by_label)} statements; {unlabelled} failures without a statement named")
    return 1 if failed else 0


# --- unit tests ----------------------------------------------------------------------------------


def run_unit(context: Context) -> int:
    """The unit tests in one start (under wine every start is slow and a chance for its start-up
    fault), tried again as any start of the platform."""
    context.deadline = time.monotonic() + 540  # before ctest's timeout, so the runner reports it
    work = Path(tempfile.mkdtemp(prefix="flowshop-unit-"))
    try:
        outcome = Tool(context).start(Start(cwd=work, stdout="file"))
        sys.stdout.write(outcome.out.decode(errors="replace"))
        sys.stdout.write(outcome.err.decode(errors="replace"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if outcome.status == 0 else 1


# --- command line --------------------------------------------------------------------------------


def main(argv: List[str]) -> int:
    emulator: List[str] = []
    if "--" in argv:
        at = argv.index("--")
        argv, emulator = argv[:at], argv[at + 1 :]
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    listing = commands.add_parser("list")
    listing.add_argument("--platform", choices=PLATFORMS, default="native")
    listing.add_argument("--sanitize", action="store_true")
    running = commands.add_parser("run")
    running.add_argument("--platform", choices=PLATFORMS, required=True)
    running.add_argument("--exe", type=Path, required=True)
    running.add_argument("--state", type=Path)
    running.add_argument("--launcher", type=Path)
    running.add_argument("--sanitize", action="store_true")
    running.add_argument("--variant", action="append", default=[], metavar="NAME=PATH", help="another build")
    running.add_argument("row")
    places = commands.add_parser("places")
    places.add_argument("--state", type=Path, required=True)
    places.add_argument("--exe", type=Path, required=True)
    places.add_argument("--platform", choices=PLATFORMS, default="native")
    unit = commands.add_parser("unit")
    unit.add_argument("--platform", choices=PLATFORMS, required=True)
    unit.add_argument("--exe", type=Path, required=True)
    args = parser.parse_args(argv)

    rows = load_rows()
    if args.command == "list":
        platform = PLATFORMS[args.platform]
        for row in rows:
            print(row.name, timeout_of(row, platform, args.sanitize))
        return 0
    if args.command == "places":
        return check_places(args.state, args.exe, PLATFORMS[args.platform], rows)
    context = Context(
        platform=PLATFORMS[args.platform],
        exe=args.exe.resolve(),
        emulator=emulator,
        launcher=getattr(args, "launcher", None),
        state=getattr(args, "state", None),
        sanitize=getattr(args, "sanitize", False),
        variants=dict(variant.split("=", 1) for variant in getattr(args, "variant", [])),
    )
    if args.command == "unit":
        return run_unit(context)
    chosen = [row for row in rows if row.name == args.row]
    if not chosen:
        print(f"no row {args.row}")
        return 1
    if context.platform.name == "wine" and context.launcher is None:
        raise SystemExit("wine needs --launcher (launch_win32.exe)")
    return run_row(context, chosen[0])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
