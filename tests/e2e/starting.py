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
from typing import Callable, List, Optional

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
        for attempt in range(1, platform.attempts + 1):
            outcome = self._once(start)
            ended_early = platform.ended_before_start(outcome.status, bool(outcome.err or outcome.out))
            if attempt == platform.attempts or not ended_early:
                return outcome
            print(f"note: {platform.name} ended the program before it started (attempt {attempt})")
        return outcome

    def _stdin(self, start: Start, close: list) -> tuple:
        """The child's standard input, and a descriptor the child closes (or None)."""
        if start.stdin == "closed":
            child_in, closed = self.context.platform.closed_handle(0)
        elif start.stdin == "pipe":
            child_in, closed = None, None  # made by _once, which keeps the other end
        elif start.stdin == "write-only":
            child_in, closed = os.open("/dev/null", os.O_WRONLY), None
        elif isinstance(start.stdin, bytes):
            (start.cwd / "stdin").write_bytes(start.stdin)
            child_in, closed = os.open(start.cwd / "stdin", os.O_RDONLY), None
        elif start.stdin == "case" and start.case_stdin:
            child_in, closed = os.open(start.case_stdin, os.O_RDONLY), None
        else:  # null, or case without a stdin file
            child_in, closed = os.open("/dev/null", os.O_RDONLY), None
        if isinstance(child_in, int) and child_in >= 0:
            close.append(child_in)
        return child_in, closed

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

    def _once(self, start: Start) -> Outcome:
        cwd = start.cwd
        close = []  # the child's ends, closed here once it has them
        writer = None
        child_in, closed_in = self._stdin(start, close)
        if start.stdin == "pipe":
            child_in, writer = os.pipe()
            close.append(child_in)
        child_out, reader, closed_out = self._stdout(start, close)
        closed = closed_in if closed_in is not None else closed_out  # a descriptor the child must not have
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

        mode = start.stdout
        out_file = cwd / "out"
        output = str(out_file) if mode == "file" else os.ttyname(child_out) if mode == "pty" else None
        process = subprocess.Popen(
            self.command(start, output),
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
        session = Session(self.context.deadline, process, reader, writer)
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
                    written = written or mode == "file" and out_file.stat().st_size
                    if not self.context.platform.ended_before_start(status, bool(written)):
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
        if mode == "file":
            out = out_file.read_bytes()
        elif mode in ("pipe", "pty"):
            out = bytes(session.received)
        else:
            out = None
        trace = (cwd / "trace").read_text() if start.trace else None
        err = self.context.platform.clean_stderr((cwd / "err").read_bytes())
        return Outcome(status, out, err, trace, still_nonblocking)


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
