"""Starting the tool once: its standard handles as a row asks, its command line as the platform
builds it (with prlimit, setpriv and strace where asked), and what came out."""

import fcntl
import hashlib
import os
import shutil
import subprocess
import time
import tty
from dataclasses import dataclass, field
from pathlib import Path
from typing import Callable, List, Optional, Tuple

from platforms import Native
from watching import Failed, Session


@dataclass
class Context:
    """What a run of the runner was given: the platform and the build to run."""

    platform: Native
    exe: Path
    emulator: List[str]
    launcher: Optional[Path]
    state: Optional[Path]
    sanitize: bool
    # Other builds of the tool by name (--variant NAME=PATH), for rows that name one.
    variants: dict = field(default_factory=dict)
    root: bool = field(default_factory=lambda: os.geteuid() == 0)
    deadline: float = 0.0
    # Rewrite a case folder's expected files from the run (runner.py run --update).
    update: bool = False

    def traits(self) -> set:
        return {self.platform.name} | ({"sanitize"} if self.sanitize else set()) | ({"root"} if self.root else set())

    def module(self, exe: Path) -> str:
        return self.platform.module(exe)

    def left(self) -> float:
        return self.deadline - time.monotonic()


@dataclass
class Outcome:
    status: int
    out: Optional[bytes]  # None where standard output cannot be read back
    err: bytes
    trace: Optional[str] = None
    # For a handle the runner left non-blocking: whether it still is after the run.
    still_nonblocking: Optional[bool] = None
    # The output's size when the runner stopped the tool for writing more than Start.out_limit.
    stopped: Optional[int] = None


@dataclass(frozen=True)
class Inject:
    """A failed system call: strace -e inject=SYSCALL:error=ERROR:when=WHEN. Only procedures
    inject faults, with the call's number taken from a traced run of the same start."""

    syscall: str
    error: str
    when: int


@dataclass
class Start:
    """How to start the tool once."""

    cwd: Path
    stdin: object = "null"  # a mode of rows.STDIN_MODES, bytes, or "pipe" (fed by the runner)
    stdout: str = "file"
    exe: Optional[Path] = None  # another copy of the executable
    limit: object = None
    inject: Optional[Inject] = None
    trace: bool = False  # strace the writes into cwd/trace
    traced: str = "write"  # the system calls a trace without an injected fault shows
    nobody: bool = False
    case_stdin: Optional[Path] = None
    feed: Optional[Callable[[Session], None]] = None  # talks to the running tool
    env: Optional[dict] = None  # added to the runner's environment
    nonblocking: Optional[str] = None  # "stdin" or "stdout": that pipe's end left non-blocking
    then_cat: bool = False  # cat reads on from the same standard input once the tool has ended
    handles: Optional[str] = None  # a mode of launch_win32.exe that sets up the tool's handles (wine)
    # The runner stops the tool once its output (a file, pipe or pty) passes this many bytes:
    # more than the expected output, so a fault shows its first difference at once.
    out_limit: Optional[int] = None


@dataclass
class Handles:
    """A start's standard handles: the child's ends, the runner's ends, and what to close."""

    child_in: object
    child_out: object
    err: int
    reader: Optional[int] = None  # the runner's end of a standard output pipe or pty
    writer: Optional[int] = None  # the runner's end of a standard input pipe
    closed: Optional[int] = None  # a descriptor the child closes before the tool runs
    kept: Optional[int] = None  # the runner's own copy of the non-blocking end, to look at its flag after
    close: list = field(default_factory=list)  # the child's ends, closed here once it has them


class Tool:
    def __init__(self, context: Context):
        self.context = context

    def command(self, start: Start, output: Optional[str] = None) -> List[str]:
        """The command line of one start; output is the file or terminal standard output goes to."""
        context = self.context
        closed = "stdin" if start.stdin == "closed" else "stdout" if start.stdout == "closed" else start.handles
        command = context.platform.command(context.emulator, start.exe or context.exe, context.launcher, closed)
        if start.nobody:
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *command]
        if start.limit:
            command = ["prlimit", f"{start.limit.option}={start.limit.value}", *command]
        if start.trace or start.inject:
            strace = ["strace", "-qq", "-o", str(start.cwd / "trace") if start.trace else "/dev/null"]
            syscall = start.inject.syscall if start.inject else start.traced
            strace += ["-e", f"trace={syscall}"]
            strace += context.platform.trace_paths(syscall, start.cwd, output)
            if start.inject:
                strace += ["-e", f"inject={syscall}:error={start.inject.error}:when={start.inject.when}"]
            command = strace + command
        if start.then_cat:
            command = ["sh", "-c", '"$@"; status=$?; cat; exit $status', "sh", *command]
        return command

    def start(self, start: Start) -> Outcome:
        """Starts the tool, and starts it again while the platform ends it before it runs."""
        platform = self.context.platform
        attempt = 1
        while True:
            outcome, interrupted = self._once(start)
            written = bool(outcome.err or outcome.out or outcome.stopped)
            early = platform.ended_before_start(outcome.status, written)
            if early and attempt < platform.attempts:
                print(f"note: {platform.name} ended the program before it started (attempt {attempt})")
                attempt += 1
                continue
            if interrupted is not None and not early:
                raise interrupted
            return outcome

    def _stdin(self, start: Start, close: list) -> tuple:
        """The child's standard input, the runner's end of it (or None), and a descriptor the
        child closes (or None)."""
        writer = closed = None
        if start.stdin == "closed":
            child_in, closed = self.context.platform.closed_handle(0)
        elif start.stdin == "pipe":
            child_in, writer = os.pipe()
        elif start.stdin == "write-only":
            child_in = os.open("/dev/null", os.O_WRONLY)
        elif isinstance(start.stdin, bytes):
            (start.cwd / "stdin").write_bytes(start.stdin)
            child_in = os.open(start.cwd / "stdin", os.O_RDONLY)
        elif start.stdin == "case" and start.case_stdin:
            child_in = os.open(start.case_stdin, os.O_RDONLY)
        else:  # null, or case without a stdin file
            child_in = os.open("/dev/null", os.O_RDONLY)
        if isinstance(child_in, int) and child_in >= 0:
            close.append(child_in)
        return child_in, writer, closed

    def _stdout(self, start: Start, close: list) -> tuple:
        """The child's standard output, the runner's end of it (or None), and a descriptor the
        child closes (or None)."""
        reader = closed = None
        mode = start.stdout
        if mode == "file":
            child_out = os.open(start.cwd / "out", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        elif mode == "pipe":
            reader, child_out = os.pipe()
        elif mode == "pty":
            reader, child_out = os.openpty()
            tty.setraw(child_out)  # no line-end translation: the screen gets the very bytes
        elif mode == "closed":
            child_out, closed = self.context.platform.closed_handle(1)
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
        return child_out, reader, closed

    def _handles(self, start: Start) -> Handles:
        """The start's standard handles made, and its stderr file opened."""
        close: list = []
        child_in, writer, closed_in = self._stdin(start, close)
        child_out, reader, closed_out = self._stdout(start, close)
        handles = Handles(child_in, child_out, 0, reader, writer, close=close)
        handles.closed = closed_in if closed_in is not None else closed_out
        if start.nonblocking:
            end = child_in if start.nonblocking == "stdin" else child_out
            if start.nonblocking == "stdout":
                fcntl.fcntl(end, fcntl.F_SETPIPE_SZ, 4096)
            os.set_blocking(end, False)
            handles.kept = os.dup(end)
        handles.err = os.open(start.cwd / "err", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        close.append(handles.err)
        return handles

    def _spawn(self, start: Start, handles: Handles) -> subprocess.Popen:
        """Starts the command line with the handles; the child's ends are closed here after."""
        closed = handles.closed

        def prepare() -> None:
            os.close(closed)

        mode = start.stdout
        output = str(start.cwd / "out") if mode == "file" else os.ttyname(handles.child_out) if mode == "pty" else None
        try:
            return subprocess.Popen(
                self.command(start, output),
                stdin=handles.child_in,
                stdout=handles.child_out,
                stderr=handles.err,
                cwd=start.cwd,
                start_new_session=True,
                preexec_fn=prepare if closed is not None else None,
                env={**os.environ, **start.env} if start.env else None,
            )
        finally:
            for fd in handles.close:
                os.close(fd)

    def _watch(self, start: Start, session: Session) -> Tuple[int, Optional[Failed]]:
        """Feeds and awaits the started tool: its status, and the feed's failure if the tool
        ended while being fed (a start the platform may have cut short: start() decides)."""
        try:
            if start.feed:
                try:
                    start.feed(session)
                except Failed as failure:
                    if not session.ended:
                        raise
                    return session.finish(), failure
            return session.finish(), None
        except BaseException:
            session.kill()
            session.close_stdout()
            session.close_stdin()
            raise

    def _once(self, start: Start) -> Tuple[Outcome, Optional[Failed]]:
        """One start: its outcome, and the feed's failure if the tool ended while being fed."""
        handles = self._handles(start)
        out_file = start.cwd / "out" if start.stdout == "file" else None
        try:
            process = self._spawn(start, handles)
            session = Session(self.context.deadline, process, handles.reader, handles.writer, start.out_limit, out_file)
            status, interrupted = self._watch(start, session)
            still_nonblocking = None if handles.kept is None else not os.get_blocking(handles.kept)
        finally:
            if handles.kept is not None:
                os.close(handles.kept)
        if out_file is not None:
            out = out_file.read_bytes()
        elif start.stdout in ("pipe", "pty"):
            out = bytes(session.received)
        else:
            out = None
        trace = (start.cwd / "trace").read_text() if start.trace else None
        err = self.context.platform.clean_stderr((start.cwd / "err").read_bytes())
        return Outcome(status, out, err, trace, still_nonblocking, session.stopped), interrupted


def build_of(exe: Path, platform: Native) -> str:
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
