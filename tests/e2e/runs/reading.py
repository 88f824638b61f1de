"""Reading the data: Ctrl-Z ends it wherever it stands, tokens of up to 32 bytes, a bad number
failing from one place wherever it stands, and out of memory in a build capped at 32 MB."""

from pathlib import Path

from procedures_data import SamePlace
from rows import Generated, Inline, Report, Run, fails_before_output

EXAMPLE = (Path(__file__).resolve().parent.parent / "cases" / "example" / "data.txt").read_bytes()
BAD_NUMBER = Report("EInOutError", "Invalid numeric input.")


def example_lines(write) -> bytes:
    """The example's data with each line's numbers a, b, c written as write(a, b, c)."""
    return b"".join(write(*line.split()) + b"\r\n" for line in EXAMPLE.split(b"\r\n") if line)


def replaced(data: bytes, old: bytes, new: bytes) -> bytes:
    if old not in data:
        raise SystemExit(f"the example's data holds no {old!r}")
    return data.replace(old, new, 1)


RUNS = [
    # What follows Ctrl-Z, a bad number too, is never read.
    Run("ctrl-z-after-the-last-line", data=Inline(EXAMPLE + b"\x1a4 x 4\r\n")),
    # Ctrl-Z ends the token it stands in, and the data.
    Run("ctrl-z-inside-a-token", data=Inline(replaced(EXAMPLE, b"7 5 2", b"7 5 2\x1a9") + b"oops\r\n")),
    # Two numbers of 32 bytes each (leading zeros) with nothing between them are two tokens.
    Run(
        "tokens-of-32-bytes",
        data=Inline(example_lines(lambda a, b, c: a.rjust(32, b"0") + b.rjust(32, b"0") + b" " + c)),
    ),
    # A run of 33 bytes: the first 32 are a token, the 33rd starts the next (read whole, the
    # run would be one number, or too large for one).
    Run("token-of-33-bytes", data=Inline(example_lines(lambda a, b, c: a.rjust(32, b"0") + b + b" " + c))),
    # A bad number in the first line, inside the data, and at the very end.
    Run(
        "bad-number-one-place",
        data=Inline(b"1 2 3\r\n4 5 6\r\n7 x 9\r\n"),
        procedure=SamePlace((Inline(b"x 2 3\r\n4 5 6\r\n"), Inline(b"1 2 3\r\n4 5 6\r\n7 8 9a"))),
        **fails_before_output(BAD_NUMBER, "read a record"),
    ),
    # The web build made again with its memory capped at 32 MB (out-of-memory caps a process
    # with prlimit, which cannot bound a WebAssembly memory inside node).
    Run(
        "out-of-memory-in-32-mb",
        data=Generated("3,000,000 lines of 1 1 1", lambda: b"1 1 1\n" * 3_000_000),
        variant="small-memory",
        **fails_before_output(Report("EOutOfMemory", "Out of memory."), "the job list grows"),
        skip={
            platform: "only the web build is made a second time with its memory capped at 32 MB; "
            "out-of-memory bounds this platform's process instead"
            for platform in ("native", "qemu", "wine")
        },
        timeout=60,
    ),
]
