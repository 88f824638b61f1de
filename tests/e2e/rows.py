"""What a row of the table of runs can say: its data, how the tool is started, what must come out.

A row is a Run. Everything but its name has a default: the example's data, standard input at its
end (/dev/null), standard output into a file, no limit, no injected fault, and the example's whole
output with exit status 0 and nothing on standard error.
"""

from dataclasses import dataclass, field
from typing import Callable, Optional, Union

# The tool hands a file or pipe its output in blocks of this many bytes.
BLOCK = 128


# --- the data file -------------------------------------------------------------------------------


@dataclass(frozen=True)
class Case:
    """A case folder under cases/: its data.txt (or its setup), and its expected stdout."""

    name: str


@dataclass(frozen=True)
class Inline:
    """data.txt holds these bytes."""

    data: bytes


@dataclass(frozen=True)
class Generated:
    """data.txt holds what make() returns; how says what that is, for the reader of the table."""

    how: str
    make: Callable[[], bytes]


@dataclass(frozen=True)
class NoFile:
    """No data.txt at all."""


@dataclass(frozen=True)
class Locked:
    """data.txt as a case folder has it, with no permission for anyone (as root, run the tool with
    user=AsNobody(): root reads everything)."""

    case: str = "example"


EXAMPLE = Case("example")


# --- what must come out --------------------------------------------------------------------------


@dataclass(frozen=True)
class Whole:
    """Standard output is exactly a case's expected stdout."""

    case: str = "example"


@dataclass(frozen=True)
class Prefix:
    """Standard output is exactly the first size bytes of a case's expected stdout."""

    size: int
    case: str = "example"


@dataclass(frozen=True)
class Exactly:
    data: bytes


@dataclass(frozen=True)
class Unseen:
    """Standard output cannot be read back (closed, /dev/full, a pipe nobody reads): say why."""

    why: str


Stdout = Union[Whole, Prefix, Exactly, Unseen]


@dataclass(frozen=True)
class Report:
    """The failure report on standard error: the failure's name and its message; on maps a
    platform to its own message where the system gives another code."""

    name: str
    message: str
    on: dict = field(default_factory=dict)

    def text(self, platform: str) -> bytes:
        message = self.on.get(platform, self.message)
        return f"Exception {self.name} in module MODULE at XXXXXXXX.\r\n{message}\r\n\r\n".encode()


@dataclass(frozen=True)
class StderrOf:
    """Standard error as a case folder's stderr file says (MODULE and XXXXXXXX stand for the
    executable's name and the place)."""

    case: str


@dataclass(frozen=True)
class At:
    """The statement that writes byte offset of a case's expected stdout: a label derived from
    the output's structure (see statements.py)."""

    offset: int
    case: str = "example"


@dataclass(frozen=True)
class HandOver:
    """The statement at which block number block (from 1) of a case's expected stdout is handed
    over into a file or pipe: the one that fills it, or for a last partial block the final
    hand-over after Enter."""

    block: int
    case: str = "example"


# --- how the tool is started ---------------------------------------------------------------------

# Standard input: "null" (/dev/null), "closed", "write-only", "case" (the case folder's stdin file
# if it has one, else /dev/null), or bytes to read from a file.
Stdin = Union[str, bytes]

# Standard output: "file", "pipe" (read by the runner), "pty" (a pseudo-terminal in raw mode, so
# the screen shows the very bytes), "closed", "full" (/dev/full), "dead-pipe" (a pipe whose reader
# is gone before the start), "read-only" (a file open for reading only).
STDOUT_MODES = ("file", "pipe", "pty", "closed", "full", "dead-pipe", "read-only")
STDIN_MODES = ("null", "closed", "write-only", "case")


@dataclass(frozen=True)
class Limit:
    """A resource limit set with prlimit, e.g. Limit("--fsize", 512)."""

    option: str
    value: int


@dataclass(frozen=True)
class Inject:
    """A failed system call: strace -e inject=SYSCALL:error=ERROR:when=WHEN."""

    syscall: str
    error: str
    when: int


# --- runs that are more than one start -----------------------------------------------------------


@dataclass(frozen=True)
class WriteSweep:
    """Every write to standard output fails in turn, as a traced run of the same start counts
    them; pick "each" tries them all, "one per statement" one write of each kind of statement
    (the middle one of its last run). With a message, each run must fail with it, its output
    holding exactly the bytes handed over before the failed write (and, into a file, the rest of
    the failing statement, which the report hands over); without one, every run gives the whole
    output and exit status 0 (an interrupted write is simply made again)."""

    error: str
    message: Optional[str] = None
    pick: str = "each"


@dataclass(frozen=True)
class InBlocks:
    """A traced run: every write to standard output but the last hands over exactly one block,
    the last the rest, and there are as many as the expected output needs."""


@dataclass(frozen=True)
class EveryStatementOneWrite:
    """A traced run on a console: the writes to standard output are the output's statements, one
    write each (statements.py cuts the expected output into them)."""


@dataclass(frozen=True)
class WaitForEnter:
    """Standard input is a pipe fed by the runner, standard output a pipe: before Enter exactly
    the whole blocks arrive and the tool waits in its read; a lone carriage return does not end
    the wait; after Enter the rest arrives."""


@dataclass(frozen=True)
class ReaderLeavesBeforeEnter:
    """Standard output is a pipe whose reader takes the whole blocks written before Enter, then
    goes; Enter follows, and the final hand-over fails."""


@dataclass(frozen=True)
class RemovedWhileRunning:
    """A copy of the executable runs with data.txt a FIFO; the copy is removed once the tool has
    opened the FIFO, and then the data arrive."""


@dataclass(frozen=True)
class SamePlace:
    """The row's start, then the same start with each of these data files instead: each comes
    out as the row says, and all report one place, for one statement fails from one place
    wherever its input stands."""

    others: tuple  # of Inline


@dataclass(frozen=True)
class AsNobody:
    """As root, the tool runs as nobody (a copy of it, in a folder everyone may enter)."""


@dataclass(frozen=True)
class DataFileFault:
    """One call on data.txt fails with error: its open ("open"), the first read that starts inside
    a line and so within a record ("read in a record"), the read that finds the end of the data
    ("read at the end") or its close ("close"). Which call of its kind that is, a traced run of the
    same start says (a dynamic loader or a sanitizer makes calls of its own before)."""

    call: str
    error: str


@dataclass(frozen=True)
class NextReader:
    """After the tool ends, cat reads on from the same standard input into the same output: the
    output is the row's, followed by the row's stdin from byte start on."""

    start: int


@dataclass(frozen=True)
class Renamed:
    """A copy of the executable named name (and the executable's own suffix, .exe under wine) runs
    in the UTF-8 locale; the report names the copy whole, as the console shows it: in UTF-8, or
    under wine in the console's OEM code page."""

    name: str


@dataclass(frozen=True)
class NonBlocking:
    """A standard handle is a pipe left non-blocking, as another program sharing it may leave it.
    "stdin": empty, fed Enter only once the tool sleeps waiting for it. "stdout": 4096 bytes of
    room, read only once the tool sleeps waiting for room. Either way the tool must wait, give
    the row's output, and leave the flag as it found it."""

    handle: str


@dataclass(frozen=True)
class RandomFiles:
    """count seeded random data files of a kind (random_files.py), one start each with the row's
    handles: each must come out as the independent rendering (reference.py) says. The seed is
    the row's own unless FLOWSHOP_RANDOM_SEED gives another; a failure prints it, the file's
    index and bytes, and the first difference."""

    kind: str
    seed: int
    count: int = 50


Procedure = Union[
    WriteSweep,
    InBlocks,
    EveryStatementOneWrite,
    WaitForEnter,
    ReaderLeavesBeforeEnter,
    RemovedWhileRunning,
    DataFileFault,
    NextReader,
    Renamed,
    NonBlocking,
    SamePlace,
    RandomFiles,
]


# --- the row -------------------------------------------------------------------------------------


@dataclass(frozen=True)
class Run:
    name: str
    data: Union[Case, Inline, Generated, NoFile, Locked] = EXAMPLE
    stdin: Stdin = "null"
    stdout: str = "file"
    limit: Optional[Limit] = None
    inject: Optional[Inject] = None
    user: Optional[AsNobody] = None
    # Another build of the tool, by name: the runner is given its path (--variant NAME=PATH) where
    # that build exists; elsewhere the row must be skipped, with the reason.
    variant: Optional[str] = None
    procedure: Optional[Procedure] = None
    status: int = 0
    out: Stdout = Whole()
    report: Union[Report, StderrOf, None] = None
    # The statement the run fails at: different statements must report different places.
    label: Union[str, At, HandOver, None] = None
    # Platform (native, qemu, wine, node) or trait (sanitize, root), or both joined by "+": why
    # the row cannot run there.
    skip: dict = field(default_factory=dict)
    timeout: int = 30

    def needs(self) -> set:
        """What the platform must offer for this row."""
        wanted = set()
        if self.inject or isinstance(self.procedure, (WriteSweep, InBlocks, EveryStatementOneWrite, DataFileFault)):
            wanted.add("strace")
        if self.limit:
            wanted.add("limits")
        if self.stdout == "pty":
            wanted.add("pty")
        if "closed" in (self.stdin, self.stdout):
            wanted.add("closed")
        if self.stdout in ("dead-pipe", "full") or isinstance(self.procedure, ReaderLeavesBeforeEnter):
            wanted.add("signals")
        if isinstance(self.procedure, (WaitForEnter, ReaderLeavesBeforeEnter, NonBlocking)):
            wanted.add("stdin")
        if isinstance(self.procedure, RemovedWhileRunning):
            wanted.add("fifo")
        if self.user:
            wanted.add("users")  # only as root: see the runner
        return wanted
