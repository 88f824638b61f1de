"""Standard handles as the tool finds them when it starts, and nothing else changed (stdin= and
stdout= alone, no procedure, no limit): closed, open the wrong way, full, or a pipe whose reader
is gone."""

from rows import At, HandOver, Report, Run, Unseen, Whole

RUNS = [
    # The whole output, then the wait for Enter cannot read. Under wine the launcher starts the
    # tool with no standard input handle at all.
    Run(
        "stdin-closed",
        stdin="closed",
        status=1,
        out=Whole(),
        report=Report("EInOutError", "I/O error 104."),
        label="wait for Enter",
    ),
    # Windows cannot tell a handle's access before it is used: there the read fails, and wine
    # gives ERROR_INVALID_HANDLE.
    Run(
        "stdin-write-only",
        stdin="write-only",
        status=1,
        out=Whole(),
        report=Report("EInOutError", "I/O error 104.", on={"wine": "I/O error 6."}),
        label="wait for Enter",
    ),
    # The first statement cannot write.
    Run(
        "stdout-closed",
        stdout="closed",
        status=1,
        out=Unseen("there is no standard output"),
        report=Report("EInOutError", "I/O error 105."),
        label=At(0),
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
    # The first block's hand-over fails; the system's code for a full disk is reported.
    Run(
        "stdout-full",
        stdout="full",
        status=1,
        out=Unseen("/dev/full keeps nothing"),
        report=Report("EInOutError", "I/O error 112."),
        label=HandOver(1),
    ),
    # A report, not a death by SIGPIPE. Windows reports ERROR_NO_DATA (232, "the pipe is being
    # closed"); wine reports ERROR_PIPE_NOT_CONNECTED (233) for the same write.
    Run(
        "stdout-reader-gone",
        stdout="dead-pipe",
        status=1,
        out=Unseen("the pipe's reader is gone before the start"),
        report=Report("EInOutError", "I/O error 232.", on={"wine": "I/O error 233."}),
        label=HandOver(1),
    ),
]
