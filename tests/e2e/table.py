"""The table of runs loaded and checked: every row of runs/*.py, each procedure of procedures_*.py,
and the table's vocabulary checked against what is declared, so that a row never quietly tests
less than it says; then what a row needs of a platform, and why it is skipped."""

import dataclasses
import importlib
import importlib.util
import re
from pathlib import Path
from typing import List, Optional

import statements
from case_folders import CASES, case_folders
from platforms import PLATFORMS, TRAITS, Native
from procedures import REGISTRY, ROW_FIELDS, OneStart
from rows import STDIN_MODES, STDOUT_MODES, At, Case, HandOver, Locked, Prefix, Report, StderrOf, Run, Whole

HERE = Path(__file__).resolve().parent

# Each field of a row as a row without it has it.
DEFAULTS = {
    field.name: field.default if field.default is not dataclasses.MISSING else field.default_factory()
    for field in dataclasses.fields(Run)
    if field.name != "name"
}

for _path in sorted(HERE.glob("procedures_*.py")):
    importlib.import_module(_path.stem)


def load_rows(unfinished: Optional[str] = None) -> List[Run]:
    """Every row, once every case folder and row is checked. unfinished names a case folder whose
    expected files are still to be written (runner.py run NAME --update): only its data must be
    there."""
    for folder in case_folders():
        problems = folder.problems(expected=folder.name != unfinished)
        if problems:
            raise SystemExit(problems[0])
    rows: List[Run] = []
    for path in sorted((HERE / "runs").glob("*.py")):
        found = importlib.util.spec_from_file_location(f"runs_{path.stem}", path)
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        rows.extend(module.RUNS)
    names = [row.name for row in rows]
    twice = sorted({name for name in names if names.count(name) > 1})
    if twice:
        raise SystemExit(f"rows named twice: {' '.join(twice)}")
    for row in rows:
        problem = row_problem(row)
        if problem:
            raise SystemExit(f"row {row.name}: {problem}")
    return rows


def procedure_of(row: Run):
    return row.procedure or OneStart()


def row_problem(row: Run) -> Optional[str]:
    """What is wrong with a row, naming the field; None if nothing."""
    if not re.fullmatch(r"[a-z0-9][a-z0-9.-]*", row.name):
        return "name: lower-case letters, digits, dots and dashes only"
    if isinstance(row.stdin, str) and row.stdin not in STDIN_MODES:
        return f"stdin {row.stdin!r} is none of {STDIN_MODES}"
    if row.stdout not in STDOUT_MODES:
        return f"stdout {row.stdout!r} is none of {STDOUT_MODES}"
    procedure = procedure_of(row)
    if REGISTRY.get(type(procedure).__name__) is not type(procedure):
        return f"procedure {procedure!r} is not a declared procedure (procedures.py)"
    for name in ROW_FIELDS:
        if name not in procedure.honours and getattr(row, name) != DEFAULTS[name]:
            return (
                f"{name} is set, but procedure {type(procedure).__name__} does not honour it "
                f"(it honours {', '.join(sorted(procedure.honours)) or 'none of the fields'})"
            )
    for key in row.skip:
        unknown = [part for part in key.split("+") if part not in PLATFORMS and part not in TRAITS]
        if unknown:
            return f"skip key {key!r}: {' '.join(unknown)} is no platform ({', '.join(PLATFORMS)}) or trait {TRAITS}"
    if isinstance(row.report, Report):
        unknown = sorted(set(row.report.on) - set(PLATFORMS))
        if unknown:
            return f"report's on key {' '.join(unknown)} is no platform ({', '.join(PLATFORMS)})"
    if isinstance(row.label, str) and row.label not in statements.STATEMENTS:
        return f"label {row.label!r} is no statement declared in statements.py"
    for name, value in (("data", row.data), ("out", row.out), ("report", row.report), ("label", row.label)):
        case = case_named(value)
        if case is not None and not (CASES / case).is_dir():
            return f"{name} names case folder {case}, but there is no tests/e2e/cases/{case}"
    return procedure.problem(row)


def shared_cases(row: Run) -> List[str]:
    """The case folders, other than the row's own, whose data or expected output the row uses
    (in a field its procedure honours)."""
    fields = [name for name in ("data", "out", "report", "label") if name in procedure_of(row).honours]
    named = [case_named(getattr(row, name)) for name in fields]
    return sorted({case for case in named if case is not None and case != row.name})


def case_named(value) -> Optional[str]:
    """The case folder a row's data, expected output, report or label refers to, or None."""
    if isinstance(value, Case):
        return value.name
    if isinstance(value, (Locked, Whole, Prefix, At, HandOver, StderrOf)):
        return value.case
    return None


def needs(row: Run) -> set:
    """What the platform must offer for this row (platforms.NEEDS)."""
    wanted = set(procedure_of(row).needs)
    if row.limit:
        wanted.add("limits")
    if row.stdout == "pty":
        wanted.add("pty")
    if "closed" in (row.stdin, row.stdout):
        wanted.add("closed")
    if row.stdout in ("dead-pipe", "full"):
        wanted.add("signals")
    if row.user:
        wanted.add("users")  # only as root: see skip_reason
    return wanted


def skip_reason(traits: set, root: bool, platform: Native, row: Run) -> Optional[str]:
    for key, why in row.skip.items():
        if set(key.split("+")) <= traits:
            return f"{key}: {why}"
    wanted = needs(row)
    if "users" in wanted and not root:
        wanted.discard("users")  # the tool runs as this user, who cannot read the locked file
    for need in sorted(wanted):
        if need in platform.lacks:
            return f"{platform.name}: {platform.lacks[need]}"
    return None


def timeout_of(row: Run, platform: Native, sanitize: bool) -> int:
    return row.timeout * platform.slowness * (2 if sanitize else 1)
