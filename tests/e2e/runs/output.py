"""Writing the output: 128-byte blocks into a file, every write failed and interrupted in turn, a
file-size limit, a console (every statement one write, a failed write stops at its statement),
the wait for Enter and the hand-over after it."""

from procedures_output import EveryStatementOneWrite, InBlocks, ReaderLeavesBeforeEnter, WaitForEnter, WriteSweep
from rows import BLOCK, HandOver, Limit, Prefix, Report, Run
from statements import FINAL

RUNS = [
    Run("into-a-file", procedure=InBlocks()),
    # Every time a report and status 1; the output holds the blocks before the failed one and
    # the rest of the failing statement, or, when the last write after Enter fails, the whole
    # blocks alone.
    Run("every-write-failed", procedure=WriteSweep("EIO", "I/O error 1005."), timeout=60),
    Run("every-write-interrupted", procedure=WriteSweep("EINTR"), timeout=60),
    # The write past the limit fails (no death by SIGXFSZ).
    Run(
        "file-size-limit",
        limit=Limit("--fsize", 4 * BLOCK),
        status=1,
        out=Prefix(4 * BLOCK),
        report=Report("EInOutError", "I/O error 1027."),
        label=HandOver(5),
    ),
    Run("console", stdout="pty", procedure=EveryStatementOneWrite()),
    # One failed write of each kind of statement: tables, each piece of a chart row, the axis
    # and the scale. Output stops right before it, and each reports from a place of its own.
    Run(
        "console-each-statement-failed",
        stdout="pty",
        procedure=WriteSweep("EIO", "I/O error 1005.", pick="one per statement"),
        timeout=60,
    ),
    Run(
        "wait-for-enter",
        procedure=WaitForEnter(),
    ),
    # The reader takes exactly the whole blocks written before Enter, then goes; the last
    # partial block goes after Enter and fails. Wine reports 233, as for any pipe without reader.
    Run(
        "hand-over-after-enter-fails",
        procedure=ReaderLeavesBeforeEnter(),
        status=1,
        report=Report("EInOutError", "I/O error 232.", on={"wine": "I/O error 233."}),
        label=FINAL,
    ),
]
