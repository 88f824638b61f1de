"""The Windows build's own handles, which launch_win32.exe makes under wine: a console, an output
handle whose kind cannot be told, and a CreatePipe pipe whose writer has gone."""

from procedures_win32 import ConsoleWrites, Launched
from rows import At, Report, Run, Unseen

RUNS = [
    # Wine takes a pseudo-terminal as a console: every statement one WriteFile.
    Run("win32-console", procedure=ConsoleWrites()),
    # An event: GetFileType cannot tell its kind, so the first statement cannot write.
    Run(
        "win32-stdout-of-no-kind",
        procedure=Launched("event-stdout"),
        status=1,
        out=Unseen("standard output is an event"),
        report=Report("EInOutError", "I/O error 105."),
        label=At(0),
    ),
    # ReadFile fails with ERROR_BROKEN_PIPE: the wait for Enter ends as at the end of input.
    Run("win32-stdin-writer-gone", procedure=Launched("broken-pipe-stdin")),
]
