"""Faults at every statement: each write of a console run, each of the data file's own calls, the
codes of a full descriptor table and of an output open the wrong way, what the wait for Enter
leaves of standard input, the executable's name in the report, and standard handles that another
program left non-blocking."""

from rows import (
    BLOCK,
    Case,
    DataFileFault,
    Exactly,
    HandOver,
    Limit,
    NextReader,
    NoFile,
    NonBlocking,
    Renamed,
    Report,
    Run,
    Unseen,
    Whole,
    WriteSweep,
)

# Its second read starts inside a line: a read within a record.
LONG = "long-schedule-101-jobs"

EIO = Report("EInOutError", "I/O error 1005.")

# The web build names itself flowshop, whatever its file is called.
WEB_NAME = "the web build's report always names the module flowshop"

# Standard input for the wait for Enter: the line it ends, then lines that tell every byte's place.
TYPED = b"\n" + b"".join(b"byte %03d\n" % at for at in range(1, 400, 8))

RUNS = [
    # On a console each statement is one write: whichever fails, the output stops right before it
    # and the run reports from that statement's own place.
    Run(
        "console-every-write-failed",
        stdout="pty",
        procedure=WriteSweep("EIO", "I/O error 1005."),
        timeout=180,
    ),
    # The data file's own calls, each failed: its own code, its own place, nothing printed.
    Run(
        "data-open-fails",
        procedure=DataFileFault("open", "EIO"),
        status=1,
        out=Exactly(b""),
        report=EIO,
        label="open the data file",
    ),
    Run(
        "data-read-in-a-record-fails",
        data=Case(LONG),
        procedure=DataFileFault("read in a record", "EIO"),
        status=1,
        out=Exactly(b""),
        report=EIO,
        label="read a record",
    ),
    Run(
        "data-end-test-fails",
        procedure=DataFileFault("read at the end", "EIO"),
        status=1,
        out=Exactly(b""),
        report=EIO,
        label="the end-of-data test",
    ),
    Run(
        "data-close-fails",
        procedure=DataFileFault("close", "EIO"),
        status=1,
        out=Exactly(b""),
        report=EIO,
        label="close the data file",
    ),
    # A signal during the open or a read: the call is made again.
    Run("data-open-interrupted", procedure=DataFileFault("open", "EINTR")),
    # A signal during the close: the descriptor is gone all the same, the close counts as done.
    Run("data-close-interrupted", procedure=DataFileFault("close", "EINTR")),
    Run(
        "data-read-interrupted",
        data=Case(LONG),
        procedure=DataFileFault("read in a record", "EINTR"),
        out=Whole(LONG),
    ),
    # No descriptor left for data.txt.
    Run(
        "too-many-open-files",
        limit=Limit("--nofile", 3),
        status=1,
        out=Exactly(b""),
        report=Report("EInOutError", "Too many open files."),
        label="open the data file",
        skip={
            "qemu": "the emulator needs a descriptor of its own for the executable",
            "sanitize": "the dynamic loader needs a descriptor of its own for the sanitizer's library",
            "node": "node needs descriptors of its own before the tool starts",
        },
    ),
    # Standard output open for reading only: the first hand-over fails with EBADF's code.
    Run(
        "stdout-read-only",
        stdout="read-only",
        status=1,
        out=Unseen("standard output is open for reading only"),
        report=Report("EInOutError", "I/O error 6."),
        label=HandOver(1),
    ),
    # The wait for Enter reads one block of a file: the next reader gets the rest.
    Run("wait-for-enter-takes-one-block", stdin=TYPED, procedure=NextReader(BLOCK)),
    # The report names the executable as its file is named, whole.
    Run(
        "module-name-of-a-copy",
        data=NoFile(),
        procedure=Renamed("fs2"),
        status=1,
        out=Exactly(b""),
        report=Report("EInOutError", "File not found."),
        label="open the data file",
        skip={"node": WEB_NAME},
    ),
    Run(
        "module-name-of-255-bytes",
        data=NoFile(),
        procedure=Renamed("n" * 255),
        status=1,
        out=Exactly(b""),
        report=Report("EInOutError", "File not found."),
        label="open the data file",
        skip={"wine": "a Windows path stops at 260 characters, its folders included", "node": WEB_NAME},
    ),
    # Under wine the report is converted to the console's code page: o with diaeresis is 0x94.
    Run(
        "module-name-not-ascii",
        data=NoFile(),
        procedure=Renamed("fl\u00f6wshop"),
        status=1,
        out=Exactly(b""),
        report=Report("EInOutError", "File not found."),
        label="open the data file",
        skip={"node": WEB_NAME},
    ),
    # Standard handles left non-blocking: the tool waits for them, as for any other. Under wine a
    # thread of wine's own may be the one asleep, so the runner may feed or read early there.
    Run("stdin-nonblocking-empty", procedure=NonBlocking("stdin")),
    Run("stdout-nonblocking-slow-reader", data=Case(LONG), procedure=NonBlocking("stdout"), out=Whole(LONG)),
]
