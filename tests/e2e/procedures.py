"""The registry of procedures: how a row is run when it is more than one plain start.

A procedure is one class, declared with @procedure: its fields are its parameters in a row, and
the declaration names the needs it adds to the row's (platforms.NEEDS), the row fields it honours
and its run method; a procedure with parameters also has a problem method, which says what is
wrong with them in a row. The table rejects a row that sets a field its procedure does not
honour, or whose parameters its procedure refuses. A row without a procedure runs as OneStart,
which honours every field. The procedures themselves live in procedures_*.py: the table finds and
loads every such file, a new one too, so a procedure needs no line anywhere else.
"""

import errno
import os
from dataclasses import dataclass
from pathlib import Path
from typing import Optional

from checker import Checker
from expected import CASES, expected_stderr, expected_stdout, label_of
from platforms import NEEDS
from rows import Case, Run, StderrOf, Unseen, Whole
from starting import Start, Tool, copy_tool

# The fields of a Run that a procedure may honour. name, procedure, skip and timeout are every
# row's own.
ROW_FIELDS = ("data", "stdin", "stdout", "limit", "user", "variant", "status", "out", "report", "label")

# Every declared procedure, by its class name.
REGISTRY: dict = {}

# What a procedure that honours status, out, report and label checks: the row's outcome.
OUTCOME = ("status", "out", "report", "label")


def one_of(parameter: str, value, allowed: tuple) -> Optional[str]:
    """A parameter's problem when value is none of allowed, else None."""
    if value in allowed:
        return None
    return f"{parameter} {value!r} is none of {', '.join(repr(word) for word in allowed)}"


def error_problem(error: str) -> Optional[str]:
    """An injected error's problem when it is no errno name (strace's inject=...:error=NAME)."""
    return None if error in errno.errorcode.values() else f"error {error!r} is no errno name, such as 'EIO'"


def no_problem(self, row: Run) -> Optional[str]:
    """What is wrong with a procedure's parameters in row, naming the parameter; None if nothing.
    A procedure with parameters defines its own, which the table calls as it loads."""
    return None


def procedure(needs=(), honours=()):
    """Declares a procedure class: the needs it adds to a row's, and the row fields it honours."""

    def declare(cls):
        unknown = sorted(set(needs) - set(NEEDS)) + sorted(set(honours) - set(ROW_FIELDS))
        if unknown:
            raise SystemExit(f"procedure {cls.__name__}: {', '.join(unknown)} is no need or row field")
        if not callable(getattr(cls, "run", None)):
            raise SystemExit(f"procedure {cls.__name__} has no run method")
        if cls.__name__ in REGISTRY:
            # The table knows a procedure by its class name: a second of that name would replace the first.
            raise SystemExit(
                f"procedure {cls.__name__} is declared twice: in {REGISTRY[cls.__name__].__module__}.py and "
                f"{cls.__module__}.py"
            )
        if not hasattr(cls, "problem"):
            cls.problem = no_problem
        cls = dataclass(frozen=True)(cls)
        cls.needs = frozenset(needs)
        cls.honours = frozenset(honours)
        REGISTRY[cls.__name__] = cls
        return cls

    return declare


@dataclass
class Step:
    """One row being run: the tool, the checker, the row and its scratch folder."""

    tool: Tool
    checker: Checker
    row: Run
    work: Path
    case_stdin: Optional[Path]

    @property
    def context(self):
        return self.tool.context

    def start(self, **changes) -> Start:
        """A start as the row says (its standard handles and limit), with changes."""
        row = self.row
        start = Start(cwd=self.work, stdin=row.stdin, stdout=row.stdout, limit=row.limit, case_stdin=self.case_stdin)
        for name, value in changes.items():
            setattr(start, name, value)
        return start

    def whole(self) -> Optional[bytes]:
        """The standard output the row expects."""
        return expected_stdout(self.row.out)

    def check(self, what: str, outcome, out: Optional[bytes] = None, **options) -> None:
        """Checks outcome against the row's status, report and label, and against out (by default
        the row's own expected output)."""
        row = self.row
        self.checker.check(
            what,
            outcome,
            row.status,
            self.whole() if out is None else out,
            expected_stderr(row.report, self.context.platform.name),
            label_of(row.label),
            **options,
        )

    def fail(self, problem: str) -> None:
        self.checker.fail(problem)


@procedure(honours=ROW_FIELDS)
class OneStart:
    """One start as the row says; the default."""

    def run(self, step: Step) -> None:
        context, row = step.context, step.row
        start = step.start()
        variant = None
        if row.variant:
            if row.variant not in context.variants:
                raise SystemExit(
                    f"row {row.name} runs the {row.variant} build: give --variant {row.variant}=PATH, "
                    f"or skip the row on {context.platform.name} with the reason"
                )
            variant = start.exe = Path(context.variants[row.variant]).resolve()
        if row.user is not None and context.root:
            # nobody must reach the folder and the executable.
            os.chmod(step.work, 0o755)
            (step.work / "bin").mkdir(mode=0o755)
            start.exe = copy_tool(context, step.work / "bin")
            start.nobody = True
        if not context.update and step.whole() is not None:
            start.out_limit = len(step.whole())  # more is wrong: stop the tool there
        outcome = step.tool.start(start)
        if context.update:
            update(step, outcome, start.exe or context.exe)
            return
        step.check(row.name, outcome, exe=start.exe, variant=variant is not None)
        if isinstance(row.out, Unseen):
            print(f"  stdout not observable: {row.out.why}")


def case_of(row: Run) -> Optional[str]:
    """The case folder a row is the own row of (its data, its output and its report all the
    folder's, one start), or None."""
    case = row.data.name if isinstance(row.data, Case) else None
    if case is None or row.procedure is not None or row.out != Whole(case) or row.report != StderrOf(case):
        return None
    return case


def update(step: Step, outcome, exe: Path) -> None:
    """Rewrites the row's case folder from outcome."""
    case = case_of(step.row)
    if case is None or outcome.out is None:
        raise SystemExit(f"row {step.row.name} is no case folder's own row: --update writes only those")
    step.checker.update_case(CASES / case, outcome, exe)
