"""A procedure for seeded random data files: each one start of the tool, checked against the
independent rendering of reference.py."""

from typing import Optional

from checker import Checker
from expected import label_of
from procedures import Step, one_of, procedure
from random_files import KINDS, Ran, check_files
from rows import Report, Run


@procedure(honours=("stdout", "label"))
class RandomFiles:
    """count seeded random data files of a kind (random_files.py), one start each with the row's
    standard output: each must come out as the independent rendering (reference.py) says, with
    its status, output and report. The seed is the row's own unless FLOWSHOP_RANDOM_SEED gives
    another; a failure prints it, the file's index and bytes, and the first difference. The
    label is the statement where a bad number fails; its places are recorded."""

    kind: str
    seed: int
    count: int = 50

    def problem(self, row: Run) -> Optional[str]:
        if self.count < 1:
            return f"count {self.count}: at least one file"
        return one_of("kind", self.kind, KINDS)

    def run(self, step: Step) -> None:
        context = step.context
        module = context.module(context.exe).encode()
        label = label_of(step.row.label)

        def start(work, out_limit: int) -> Ran:
            outcome = step.tool.start(step.start(cwd=work, out_limit=out_limit))
            step.checker.record_place(outcome.err, label, "a random file")
            return Ran(outcome.status, outcome.out, outcome.err, outcome.stopped)

        def report(message: str) -> bytes:
            return Report("EInOutError", message).text(context.platform.name)

        def normal(err: bytes) -> bytes:
            return Checker.normal_stderr(err, module)

        # check_files prints each problem with the seed and the file; the row fails on any.
        step.checker.failed(check_files(self.kind, self.seed, self.count, step.work, start, report, normal))
