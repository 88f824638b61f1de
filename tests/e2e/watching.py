"""Watching a started tool: its output collected as it arrives, its standard input fed, its end
awaited, and what its threads are asleep on. Every wait ends on an event; a row's deadline only
guards it."""

import errno
import fcntl
import os
import select
import subprocess
import sys
import termios
import time
from pathlib import Path
from typing import Callable, Iterator, Optional, Tuple


class Failed(Exception):
    """A row's check failed."""


# How often a wait looks again for a state the kernel sends no event for.
LOOK_EVERY = 0.002


class Session:
    """One start of the tool: its standard output collected as it arrives (pipe, pty), its
    standard input fed (pipe), its end awaited; every wait ends on an event, the row's deadline
    only guards it. With out_limit, the tool is stopped once its output passes that many bytes
    (read from the pipe or pty, or the size of out_file): stopped then holds the size seen."""

    def __init__(
        self,
        deadline: float,
        process: subprocess.Popen,
        reader: Optional[int],
        writer: Optional[int],
        out_limit: Optional[int] = None,
        out_file: Optional[Path] = None,
    ):
        self.deadline = deadline  # time.monotonic() at which the row gives up
        self.process = process
        self.reader = reader
        self.writer = writer
        self.received = bytearray()
        self.ended = False
        self.pidfd: Optional[int] = os.pidfd_open(process.pid)
        self.out_limit = out_limit
        self.out_file = out_file
        self.stopped: Optional[int] = None

    def left(self) -> float:
        return self.deadline - time.monotonic()

    def _output_size(self) -> int:
        if self.out_file is not None:
            return self.out_file.stat().st_size
        return len(self.received)

    def _step(self, what: str, longest: float = 1.0, take_output: bool = True) -> None:
        """Waits for the next event, bytes arriving (unless take_output is False) or the process
        ending, or longest seconds."""
        left = self.left()
        if left <= 0:
            self.kill()
            raise Failed(f"timed out waiting for {what}")
        if self.out_limit is not None and self.out_file is not None:
            longest = min(longest, LOOK_EVERY)  # a file's growth sends no event
        poller = select.poll()
        poller.register(self.pidfd, select.POLLIN)
        if self.reader is not None and take_output:
            poller.register(self.reader, select.POLLIN)
        for fd, _ in poller.poll(min(left, longest) * 1000):
            if fd == self.reader:
                self._read()
            elif fd == self.pidfd:
                self.ended = True
        if self.out_limit is not None and not self.ended and self._output_size() > self.out_limit:
            self.stopped = self._output_size()
            self.kill()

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

    def wait_for(self, condition: Callable[[], bool], what: str, look: bool = False, take_output: bool = True) -> None:
        """Waits until condition() holds, taking output as it comes (unless take_output is False:
        a full pipe then stays full). Each event looks again; with look, for a state the kernel
        sends no event for (a task asleep in a read, a FIFO opened by the other side), so does
        every LOOK_EVERY seconds."""
        while not condition():
            if self.ended:
                raise Failed(f"the tool ended while the runner waited for {what}")
            self._step(what, LOOK_EVERY if look else 1.0, take_output)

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
        for task, wchan in sleeping_tasks(self.process.pid):
            if "pipe_read" not in wchan:
                continue
            try:
                call = (task / "syscall").read_text().split()
                if len(call) > 1 and os.readlink(process / "fd" / str(int(call[1], 16))) == pipe:
                    return True
            except (FileNotFoundError, ProcessLookupError):
                pass  # the thread has just ended or left its read
        return False

    def wait_blocked_reading(self, what: str) -> None:
        self.wait_for(self.blocked_reading_stdin, what, look=True)

    def wait_asleep_on_a_pipe(self, what: str) -> None:
        """Waits, reading nothing meanwhile, until a thread of the tool sleeps on a pipe."""
        self.wait_for(lambda: asleep_on_a_pipe(self.process.pid), what, look=True, take_output=False)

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

    def _close_pidfd(self) -> None:
        if self.pidfd is not None:
            os.close(self.pidfd)
            self.pidfd = None

    def finish(self) -> int:
        while not self.ended:
            self._step("the tool to end")
        # All the tool wrote is in the pipe by now; a helper of an emulator may still hold its
        # other end open, so take what is there rather than wait for the pipe's end.
        self.drain()
        self.close_stdout()
        self.close_stdin()
        self._close_pidfd()
        return self.process.wait()

    def kill(self) -> None:
        try:
            os.killpg(self.process.pid, 9)
        except ProcessLookupError:
            pass
        self.process.wait()
        self.ended = True
        self._close_pidfd()


def sleeping_tasks(pid: int) -> Iterator[Tuple[Path, str]]:
    """Each thread of the process asleep (state S), with what it waits in (its wchan); threads
    that end meanwhile, or the whole process, are left out."""
    try:
        for task in Path(f"/proc/{pid}/task").iterdir():
            try:
                state = (task / "stat").read_text().rsplit(")", 1)[1].split()[0]
                if state == "S":
                    yield task, (task / "wchan").read_text()
            except (FileNotFoundError, ProcessLookupError):
                continue
    except (FileNotFoundError, ProcessLookupError):
        return


def asleep_on_a_pipe(pid: int) -> bool:
    """True while a thread of the process sleeps waiting for a pipe: in a wait for it to become
    ready, or in a read or write that blocks (which a handle left non-blocking never does, unless
    its flag was changed: the run's check then says so)."""
    return any(any(wait in wchan for wait in ("poll", "pipe_read", "pipe_write")) for _, wchan in sleeping_tasks(pid))
