"""Procedures for the Windows build's handles that no shell under wine can make: launch_win32.exe
sets them up, and for a console records each write the tool makes."""

from typing import Optional

from checker import first_difference, show
from procedures import OUTCOME, Step, one_of, procedure
from rows import Run
from procedures_output import check_one_write_per_statement
from watching import Failed


@procedure(needs={"win32"}, honours=("data", "stdin", "stdout", *OUTCOME))
class Launched:
    """One start through launch_win32.exe in one of its modes (event-stdout, broken-pipe-stdin),
    the handles it does not make as the row says; the outcome is the row's."""

    mode: str

    MODES = ("event-stdout", "broken-pipe-stdin")

    def problem(self, row: Run) -> Optional[str]:
        return one_of("mode", self.mode, self.MODES)

    def run(self, step: Step) -> None:
        step.check(f"started by launch_win32.exe {self.mode}", step.tool.start(step.start(handles=self.mode)))


@procedure(needs={"win32"}, honours=("data", "out"))
class ConsoleWrites:
    """Standard output on a pseudo-terminal, which wine takes as a console; launch_win32.exe runs
    the tool as its debugger and records each WriteFile on it. The writes must be the output's
    statements, one write each, and hold exactly the row's output; the run ends with status 0 and
    nothing on standard error. The terminal's own bytes are not compared: wine's console host
    redraws them."""

    def run(self, step: Step) -> None:
        whole = step.whole()
        outcome = step.tool.start(step.start(stdout="pty", handles="trace-writes"))
        step.checker.check("on a console", outcome, 0, None, b"", None)
        if not (step.work / "writes").exists():
            raise Failed("launch_win32.exe recorded no writes")
        sizes = [int(size) for size in (step.work / "writes").read_text().split()]
        written = (step.work / "written").read_bytes()
        if written != whole:
            at = first_difference(written, whole)
            step.fail(f"the writes differ from byte {at}: {show(written[at:], 60)}, expected {show(whole[at:], 60)}")
        elif sum(sizes) != len(written):
            step.fail(f"the writes' sizes add up to {sum(sizes)}, their bytes to {len(written)}")
        else:
            print(f"ok: the writes hold the whole output ({len(whole)} bytes)")
        check_one_write_per_statement(step, whole, sizes)
