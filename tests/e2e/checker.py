"""Checking a start's outcome against what a row expects: exit status, standard output's bytes
and standard error with the place blanked out; and recording the places that failures report."""

import json
import re
from pathlib import Path
from typing import List, Optional

from starting import Context, Outcome, build_of

# The place in a report: the failing statement's offset in the executable's code.
PLACE = re.compile(rb" at ([0-9A-F]{8})\.")


def show(data: Optional[bytes], limit: int = 120) -> str:
    if data is None:
        return "(not observable)"
    text = repr(data[:limit])
    return text + (f"... ({len(data)} bytes)" if len(data) > limit else f" ({len(data)} bytes)")


def first_difference(a: bytes, b: bytes) -> int:
    for at, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return at
    return min(len(a), len(b))


class Checker:
    """The checks of one row: each problem found, and the places its failures reported. Both are
    changed only through its methods."""

    def __init__(self, context: Context, name: str):
        self.context = context
        self.name = name
        self._problems: List[str] = []
        self._places: List[dict] = []

    @property
    def failures(self) -> int:
        """How many problems the row's checks found so far."""
        return len(self._problems)

    def check(
        self,
        what: str,
        outcome: Outcome,
        status: int,
        out: Optional[bytes],
        err: bytes,
        label,
        exe=None,
        module: Optional[bytes] = None,
        variant=False,
    ) -> bool:
        """Compares one start's outcome, and says whether it was as expected; what names the
        start in messages, module the bytes the report must name the executable with (by default
        its file name). A variant, another build, has places of its own: they are not recorded."""
        problems = []
        if outcome.status != status:
            problems.append(f"exit status {outcome.status}, expected {status}")
        if out is not None:
            if outcome.out is None:
                raise SystemExit("standard output expected, but this start cannot read it back")
            if outcome.out != out:
                at = first_difference(outcome.out, out)
                problems.append(
                    f"stdout differs from byte {at}: got {show(outcome.out[at:], 60)}, expected {show(out[at:], 60)}"
                    f" (got {len(outcome.out)} bytes, expected {len(out)})"
                )
        normal = self.normal_stderr(outcome.err, module or self.context.module(exe or self.context.exe).encode())
        if normal != err:
            problems.append(f"stderr is {outcome.err!r}, expected {err!r}")
        if err and not variant:
            self.record_place(outcome.err, label, what)
        print(f"{'FAIL' if problems else 'ok'}: {what}")
        for problem in problems:
            print(f"  {problem}")
        self._problems += [f"{what}: {problem}" for problem in problems]
        return not problems

    def record_place(self, err: bytes, label, what: str) -> None:
        """Records the place a report on standard error names, if any, for the statement label;
        what names the start."""
        place = PLACE.search(err)
        if place:
            self._places.append({"label": label, "place": place.group(1).decode(), "run": what})

    def fail(self, problem: str) -> None:
        """A problem that no comparison of one start's outcome finds."""
        self._problems.append(problem)
        print(f"FAIL: {problem}")

    def failed(self, problems: List[str]) -> None:
        """Problems that whoever found them has printed already."""
        self._problems += problems

    @staticmethod
    def normal_stderr(err: bytes, module: bytes) -> bytes:
        """Standard error with the place and the executable's name as a case folder writes them."""
        normal = PLACE.sub(b" at XXXXXXXX.", err, count=1)
        return normal.replace(b" module " + module + b" ", b" module MODULE ", 1)

    def update_case(self, folder: Path, outcome: Outcome, exe: Path) -> None:
        """Rewrites a case folder's expected stdout, stderr and status from outcome (runner.py run
        --update), for a deliberate change of output: git diff shows what changed."""
        (folder / "stdout").write_bytes(outcome.out)
        (folder / "status").write_text(f"{outcome.status}\n")
        err = self.normal_stderr(outcome.err, self.context.module(exe).encode())
        if err:
            (folder / "stderr").write_bytes(err)
            wrote = f", stderr ({len(err)} bytes)"
        else:
            (folder / "stderr").unlink(missing_ok=True)  # no stderr file stands for an empty one
            wrote = "; no stderr file, since the run wrote nothing there"
        print(f"updated {folder}: stdout ({len(outcome.out)} bytes), status ({outcome.status}){wrote}")

    def record(self) -> None:
        if self.context.state is None:
            return
        folder = self.context.state / "places"
        folder.mkdir(parents=True, exist_ok=True)
        record = {"build": build_of(self.context.exe, self.context.platform), "places": self._places}
        # Written whole or not at all: a row that ctest ends at its timeout leaves no half record.
        part = folder / f"{self.name}.json.part"
        part.write_text(json.dumps(record, indent=1) + "\n")
        part.replace(folder / f"{self.name}.json")
