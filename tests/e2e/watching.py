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
from typing import Callable, Optional


class Failed(Exception):
    """A row's check failed."""


class Session:
    """One start of the tool: its standard output collected as it arrives (pipe, pty), its
    standard input fed (pipe), its end awaited; every wait ends on an event, the row's deadline
    only guards it."""

    def __init__(self, deadline: float, process: subprocess.Popen, reader: Optional[int], writer: Optional[int]):
        self.deadline = deadline  # time.monotonic() at which the row gives up
        self.process = process
        self.reader = reader
        self.writer = writer
        self.received = bytearray()
        self.ended = False
        self.pidfd = os.pidfd_open(process.pid)

    def left(self) -> float:
        return self.deadline - time.monotonic()

    def _step(self, what: str, longest: float = 1.0) -> None:
        """Waits for the next event, bytes arriving or the process ending, or longest seconds."""
        left = self.left()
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
