"""The data file: out of memory while the job list grows, unreadable, read while the executable
is removed. (Missing, a folder and a bad number are case folders.)"""

from procedures_data import RemovedWhileRunning
from rows import AsNobody, Generated, Inline, Limit, Locked, Report, Run, fails_before_output

RUNS = [
    Run(
        "out-of-memory",
        data=Generated("3,000,000 lines of 1 1 1", lambda: b"1 1 1\n" * 3_000_000),
        limit=Limit("--as", 40 * 1024 * 1024),
        **fails_before_output(Report("EOutOfMemory", "Out of memory."), "the job list grows"),
        skip={
            "qemu": "the limit bounds the emulator's address space, and its code buffer alone is larger",
            "sanitize": "AddressSanitizer reserves far more address space than the limit",
            "node": "node itself reserves far more address space than the limit; out-of-memory-in-32-mb "
            "caps the web build's memory instead",
        },
        timeout=60,
    ),
    Run(
        "data-file-unreadable",
        data=Locked(),
        user=AsNobody(),
        **fails_before_output(Report("EInOutError", "File access denied."), "open the data file"),
        skip={"wine+root": "root reads every file, and wine's prefix belongs to root, not to nobody"},
    ),
    # The report still names the executable plainly. data.txt is a FIFO, so the tool surely runs
    # when its file goes.
    Run(
        "executable-removed",
        data=Inline(b"1 x 3\n"),
        procedure=RemovedWhileRunning(),
        **fails_before_output(Report("EInOutError", "Invalid numeric input."), "read a record"),
        skip={
            "qemu": "the emulator answers the tool's question for its own file with the path it started, "
            "so the tool cannot see the removal",
            "wine": "the Windows tool asks wine's loader for its name, which never looks at the file again",
        },
    ),
]
