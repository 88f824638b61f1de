"""Procedures for the data file and the executable: each of data.txt's own calls failed, the
executable removed while it reads, a copy of it under another name, and one failing statement
fed several data files."""

import errno
import os
import re
import shutil
from typing import Optional

from checker import PLACE
from expected import case_stdout, data_bytes
from procedures import OUTCOME, Step, error_problem, one_of, procedure
from rows import Case, Generated, Inline, Run
from starting import Inject, copy_tool
from watching import Failed, Session

# The fields of a row that one start as the row says honours, its outcome among them.
STARTED = ("data", "stdin", "stdout", "limit", *OUTCOME)


def data_file_calls(trace: str, data: bytes) -> dict:
    """From a trace of openat, read and close: which call of its kind (from 1) each of data.txt's
    own calls is. Keys: "open", "reads" (a list, in order, of (number, offset, size)), "close"."""
    counts = {"openat": 0, "read": 0, "close": 0}
    calls: dict = {"reads": []}
    fd = None
    offset = 0
    for line in trace.splitlines():
        match = re.match(r"^(?:\d+ +)?(openat|read|close)\((.*)\) += (-?\d+)", line)
        if not match:
            continue
        name, arguments, result = match.group(1), match.group(2), int(match.group(3))
        counts[name] += 1
        if name == "openat" and '"data.txt"' in arguments and fd is None and "close" not in calls:
            calls["open"] = counts[name]
            fd = result
        elif fd is not None and arguments.split(",")[0] == str(fd):
            if name == "read":
                calls["reads"].append((counts[name], offset, result))
                offset += max(result, 0)
            else:
                calls["close"] = counts[name]
                fd = None
    if "open" not in calls or "close" not in calls or not calls["reads"]:
        raise Failed(f"the traced run shows no open, read and close of data.txt: {calls}")
    if offset != len(data):
        raise Failed(f"the traced run read {offset} bytes of data.txt's {len(data)}")
    return calls


@procedure(needs={"strace"}, honours=STARTED)
class DataFileFault:
    """One call on data.txt fails with error: its open ("open"), the first read that starts inside
    a line and so within a record ("read in a record"), the read that finds the end of the data
    ("read at the end") or its close ("close"). Which call of its kind that is, a traced run of the
    same start says (a dynamic loader or a sanitizer makes calls of its own before). The row's
    data is a case folder, whose whole output the traced run must give."""

    call: str
    error: str

    CALLS = ("open", "read in a record", "read at the end", "close")

    def problem(self, row: Run) -> Optional[str]:
        if not isinstance(row.data, Case):
            return f"data {row.data!r}: the data of a data file fault is a case folder"
        return one_of("call", self.call, self.CALLS) or error_problem(self.error)

    def run(self, step: Step) -> None:
        row = step.row
        whole = case_stdout(row.data.name)
        outcome = step.tool.start(step.start(trace=True, traced="openat,read,close", out_limit=len(whole)))
        if not step.checker.check("traced run", outcome, 0, whole, b"", None):
            raise Failed("the traced run itself failed")
        data = (step.work / "data.txt").read_bytes()
        calls = data_file_calls(outcome.trace, data)
        reads = calls["reads"]
        if self.call == "open":
            syscall, when = "openat", calls["open"]
        elif self.call == "close":
            syscall, when = "close", calls["close"]
        elif self.call == "read at the end":
            syscall, when = "read", reads[-1][0]
            if reads[-1][2] != 0:
                raise Failed(f"the last read of data.txt gave {reads[-1][2]} bytes, not the end")
        else:  # read in a record
            inside = [number for number, offset, _ in reads if 0 < offset < len(data) and data[offset - 1] != ord("\n")]
            if not inside:
                raise SystemExit(f"row {row.name}: no read of its data starts inside a line")
            syscall, when = "read", inside[0]
        numbers = [number for number, _, _ in reads]
        print(f"data.txt: open is openat {calls['open']}, reads are read {numbers}, close is close {calls['close']}")
        outcome = step.tool.start(step.start(inject=Inject(syscall, self.error, when)))
        step.check(f"{self.call} of data.txt ({syscall} {when}) {self.error}", outcome)


@procedure(needs={"fifo"}, honours=("data", *OUTCOME))
class RemovedWhileRunning:
    """A copy of the executable runs with data.txt a FIFO; the copy is removed once the tool has
    opened the FIFO, and then the row's data arrive."""

    def run(self, step: Step) -> None:
        folder = step.work / "gone"
        folder.mkdir()
        copy = copy_tool(step.context, folder)
        fifo = folder / "data.txt"
        os.mkfifo(fifo)
        data = data_bytes(step.row.data)

        def feed(session: Session) -> None:
            # Opening the FIFO for writing succeeds once the tool has it open for reading.
            opened = []

            def open_fifo() -> bool:
                try:
                    opened.append(os.open(fifo, os.O_WRONLY | os.O_NONBLOCK))
                except OSError as error:
                    if error.errno != errno.ENXIO:
                        raise
                return bool(opened)

            session.wait_for(open_fifo, "the tool to open data.txt", look=True)
            copy.unlink()
            os.set_blocking(opened[0], True)  # data larger than the FIFO holds waits for the tool
            os.write(opened[0], data)
            os.close(opened[0])

        outcome = step.tool.start(step.start(stdin="null", stdout="file", cwd=folder, exe=copy, feed=feed))
        step.check("removed while running", outcome, exe=copy)


@procedure(honours=("data", "stdin", "stdout", "limit", *OUTCOME))
class Renamed:
    """A copy of the executable named name (and the executable's own suffix, .exe under wine) runs
    in the UTF-8 locale; the report names the copy whole, as the console shows it: in UTF-8, or
    under wine in the console's OEM code page."""

    name: str

    def problem(self, row: Run) -> Optional[str]:
        if not self.name or "/" in self.name or self.name in (".", ".."):
            return f"name {self.name!r} is no file name"
        return None

    def run(self, step: Step) -> None:
        context = step.context
        copy = step.work / (self.name + context.exe.suffix)
        shutil.copy2(context.exe, copy)
        outcome = step.tool.start(step.start(exe=copy, env={"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}))
        what = f"a copy named {copy.name!r} ({len(copy.name.encode())} bytes)"
        step.check(what, outcome, module=copy.name.encode(context.platform.console_encoding))


@procedure(honours=STARTED)
class SamePlace:
    """The row's start, then the same start with each of these data files instead: each comes
    out as the row says, and all report one place, for one statement fails from one place
    wherever its input stands."""

    others: tuple  # of Inline or Generated

    def problem(self, row: Run) -> Optional[str]:
        if not isinstance(row.data, (Case, Inline, Generated)):
            return f"data {row.data!r} is no file of bytes"
        wrong = [other for other in self.others if not isinstance(other, (Inline, Generated))]
        return f"others: {wrong[0]!r} is no Inline or Generated data" if wrong else None

    def run(self, step: Step) -> None:
        places = []
        for number, data in enumerate((step.row.data, *self.others), 1):
            if number > 1:
                (step.work / "data.txt").write_bytes(data_bytes(data))
            outcome = step.tool.start(step.start())
            step.check(f"data file {number}: {data_bytes(data)[:40]!r}", outcome)
            place = PLACE.search(outcome.err)
            places.append(place.group(1).decode() if place else None)
        if None in places or len(set(places)) != 1:
            step.fail(f"one statement, places {places}")
        else:
            print(f"ok: one place, {places[0]}, for all {len(places)}")
