"""The case folders under cases/, read and checked: a folder that lacks a file or holds a malformed
one stops the table's load with one line naming the folder, the file and the command that writes
it, never a traceback.

A case folder holds:
  data.txt, or setup: "dir" (data.txt is a folder) or "none" (no data file), never both;
  stdin (optional): the bytes the wait for Enter reads;
  stdout: the exact expected standard output;
  status: the expected exit status, a decimal number;
  stderr: the expected standard error, MODULE and XXXXXXXX standing for the executable's name and
    the place; a missing stderr means an empty one, and a case whose status is not 0 must have
    one (the tool never fails without its report);
  label: for a failing case, the statement it fails at (statements.STATEMENTS), for the places
    check; a passing case has none.
runner.py run NAME --update writes stdout, stderr and status from a run of the tool.
"""

import re
from dataclasses import dataclass
from pathlib import Path
from typing import List, Optional

import statements

CASES = Path(__file__).resolve().parent / "cases"
FILES = ("data.txt", "setup", "stdin", "stdout", "status", "stderr", "label")
SETUPS = ("dir", "none")
# What every non-empty expected stderr holds in place of the executable's name and the place.
REPORT_HEAD = re.compile(rb"^Exception \w+ in module MODULE at XXXXXXXX\.\r\n")


def update_command(name: str) -> str:
    return f"python3 tests/e2e/runner.py run {name} --update"


@dataclass(frozen=True)
class CaseFolder:
    """One case folder, read leniently: a missing or malformed file reads as its default, and
    problem() says what is wrong."""

    name: str

    @property
    def path(self) -> Path:
        return CASES / self.name

    def text(self, file: str) -> Optional[str]:
        path = self.path / file
        return path.read_text(errors="replace").strip() if path.is_file() else None

    @property
    def status(self) -> int:
        text = self.text("status")
        return int(text) if text is not None and text.isdigit() else 0

    @property
    def label(self) -> Optional[str]:
        return self.text("label")

    @property
    def setup(self) -> Optional[str]:
        return self.text("setup")

    def problems(self, expected: bool = True) -> List[str]:
        """Everything wrong with the folder, each one line naming it and the file; with expected
        False, only what a run needs before it (runner.py run NAME --update writes the rest)."""
        where = f"case folder tests/e2e/cases/{self.name}"
        found = []
        present = {path.name for path in self.path.iterdir()}
        for name in sorted(present - set(FILES)):
            found.append(f"{where}: unknown file {name} (a case folder holds {', '.join(FILES)})")
        if "data.txt" in present and "setup" in present:
            found.append(f"{where}: both data.txt and setup; keep one")
        elif "data.txt" not in present and "setup" not in present:
            found.append(f"{where}: no data.txt; add one, or a setup file saying dir (data.txt is a folder) or none")
        elif "setup" in present and self.setup not in SETUPS:
            found.append(f"{where}: setup says {self.setup!r}; it says dir (data.txt is a folder) or none")
        if expected:
            found += self.expected_problems(where)
        return found

    def expected_problems(self, where: str) -> List[str]:
        # git diff shows a new folder only once git knows of it: git add -N does that, and nothing else.
        update = (
            f"write it from a run with: {update_command(self.name)} "
            f"(then read it: git add -N {self.path.relative_to(CASES.parent.parent.parent)}; git diff)"
        )
        found = []
        for name in ("stdout", "status"):
            if not (self.path / name).is_file():
                found.append(f"{where}: no {name}; {update}")
        status = self.text("status")
        if status is not None and not (status.isdigit() and int(status) < 256):
            found.append(f"{where}: status holds {status[:20]!r}, not an exit status from 0 to 255; {update}")
        failing = status is not None and status.isdigit() and int(status) != 0
        stderr = self.path / "stderr"
        if failing and not stderr.is_file():
            found.append(f"{where}: no stderr, but status {status} (every failure writes its report); {update}")
        if stderr.is_file() and stderr.stat().st_size and not REPORT_HEAD.match(stderr.read_bytes()):
            found.append(
                f"{where}: stderr does not start 'Exception NAME in module MODULE at XXXXXXXX.' and CR LF; {update}"
            )
        label = self.label
        if failing and label is None:
            found.append(
                f"{where}: no label; write the statement it fails at into tests/e2e/cases/{self.name}/label "
                f"(one of statements.py's STATEMENTS, such as 'read a record')"
            )
        elif label is not None and not failing and status is not None:
            found.append(f"{where}: a label, but status {status}: only a failing case names the statement it fails at")
        elif label is not None and label not in statements.STATEMENTS:
            found.append(f"{where}: label {label!r} is no statement declared in statements.py")
        return found


def case_folders() -> List[CaseFolder]:
    return [CaseFolder(path.name) for path in sorted(CASES.iterdir()) if path.is_dir()]
