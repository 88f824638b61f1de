"""What a row of the table of runs can say: its data, how the tool is started, what must come out.

A row is a Run. Everything but its name has a default: the example's data, standard input at its
end (/dev/null), standard output into a file, no limit, one start, and the example's whole output
with exit status 0 and nothing on standard error.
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


# --- who runs the tool ---------------------------------------------------------------------------


@dataclass(frozen=True)
class AsNobody:
    """As root, the tool runs as nobody (a copy of it, in a folder everyone may enter)."""


# --- the row -------------------------------------------------------------------------------------


@dataclass(frozen=True)
class Run:
    name: str
    data: Union[Case, Inline, Generated, NoFile, Locked] = EXAMPLE
    stdin: Stdin = "null"
    stdout: str = "file"
    limit: Optional[Limit] = None
    user: Optional[AsNobody] = None
    # Another build of the tool, by name: the runner is given its path (--variant NAME=PATH) where
    # that build exists; elsewhere the row must be skipped, with the reason.
    variant: Optional[str] = None
    # For a run of more than one start, or with steps of its own: a procedure of the registry
    # (procedures.py). It honours only the fields it declares; the table rejects a row that sets
    # any other. Without one, the row is one start, and honours every field.
    procedure: object = None
    status: int = 0
    out: Stdout = Whole()
    report: Union[Report, StderrOf, None] = None
    # The statement the run fails at, one of statements.STATEMENTS: different statements must
    # report different places.
    label: Union[str, At, HandOver, None] = None
    # Platform (platforms.PLATFORMS) or trait (platforms.TRAITS), or both joined by "+": why the
    # row cannot run there.
    skip: dict = field(default_factory=dict)
    timeout: int = 30


# --- shared outcomes -----------------------------------------------------------------------------


def fails_before_output(report: Report, label: str) -> dict:
    """The outcome of a failure before any output: status 1, nothing on standard output, the
    report on standard error from the statement label. A row spreads it: Run(..., **FAILS)."""
    return {"status": 1, "out": Exactly(b""), "report": report, "label": label}
