"""Faults at every statement: each write of a console run, each of the data file's own calls, the
code of a full descriptor table, what the wait for Enter leaves of standard input, the
executable's name in the report, and standard handles that another program left non-blocking."""

from procedures_data import DataFileFault, Renamed
from procedures_output import NextReader, NonBlocking, WriteSweep
from rows import BLOCK, EXAMPLE, Case, Limit, NoFile, Report, Run, Whole, fails_before_output

# Its second read starts inside a line: a read within a record.
LONG = "long-schedule-101-jobs"

EIO = Report("EInOutError", "I/O error 1005.")
NOT_FOUND = Report("EInOutError", "File not found.")

# The web build names itself flowshop, whatever its file is called.
WEB_NAME = "the web build's report always names the module flowshop"

# Standard input for the wait for Enter: the line it ends, then lines that tell every byte's place.
TYPED = b"\n" + b"".join(b"byte %03d\n" % at for at in range(1, 400, 8))

# The data file's own calls, each failed: with EIO its own code, its own place, nothing printed;
# with EINTR (a signal during the call) the call is made again and the whole output follows.
# Row, the call (see DataFileFault), the error, the data, and the statement that fails (EIO only).
DATA_FILE_FAULTS = [
    ("data-open-fails", "open", "EIO", EXAMPLE, "open the data file"),
    ("data-read-in-a-record-fails", "read in a record", "EIO", Case(LONG), "read a record"),
    ("data-end-test-fails", "read at the end", "EIO", EXAMPLE, "the end-of-data test"),
    ("data-close-fails", "close", "EIO", EXAMPLE, "close the data file"),
    ("data-open-interrupted", "open", "EINTR", EXAMPLE, None),
    # A signal during the close: the descriptor is gone all the same, the close counts as done.
    ("data-close-interrupted", "close", "EINTR", EXAMPLE, None),
    ("data-read-interrupted", "read in a record", "EINTR", Case(LONG), None),
]

# The report names the executable as its file is named, whole. Under wine the report is converted
# to the console's code page: o with diaeresis is 0x94. Row, the copy's name, and where it cannot run.
RENAMED = [
    ("module-name-of-a-copy", "fs2", {}),
    ("module-name-of-255-bytes", "n" * 255, {"wine": "a Windows path stops at 260 characters, its folders included"}),
    ("module-name-not-ascii", "fl\u00f6wshop", {}),
]

RUNS = [
    # On a console each statement is one write: whichever fails, the output stops right before it
    # and the run reports from that statement's own place.
    Run(
        "console-every-write-failed",
        stdout="pty",
        procedure=WriteSweep("EIO", "I/O error 1005."),
        timeout=180,
    ),
    *(
        Run(
            name,
            data=data,
            procedure=DataFileFault(call, error),
            **(fails_before_output(EIO, label) if label else {"out": Whole(data.name)}),
        )
        for name, call, error, data, label in DATA_FILE_FAULTS
    ),
    # No descriptor left for data.txt.
    Run(
        "too-many-open-files",
        limit=Limit("--nofile", 3),
        **fails_before_output(Report("EInOutError", "Too many open files."), "open the data file"),
        skip={
            "qemu": "the emulator needs a descriptor of its own for the executable",
            "sanitize": "the dynamic loader needs a descriptor of its own for the sanitizer's library",
            "node": "node needs descriptors of its own before the tool starts",
        },
    ),
    # The wait for Enter reads one block of a file: the next reader gets the rest.
    Run("wait-for-enter-takes-one-block", stdin=TYPED, procedure=NextReader(BLOCK)),
    *(
        Run(
            name,
            data=NoFile(),
            procedure=Renamed(copy),
            **fails_before_output(NOT_FOUND, "open the data file"),
            skip={**skip, "node": WEB_NAME},
        )
        for name, copy, skip in RENAMED
    ),
    # Standard handles left non-blocking: the tool waits for them, as for any other. Under wine a
    # thread of wine's own may be the one asleep, so the runner may feed or read early there.
    Run("stdin-nonblocking-empty", procedure=NonBlocking("stdin")),
    Run("stdout-nonblocking-slow-reader", data=Case(LONG), procedure=NonBlocking("stdout"), out=Whole(LONG)),
]
