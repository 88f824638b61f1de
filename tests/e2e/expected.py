"""What a row starts with and what it expects: its data file put in place, its expected standard
output, standard error and the statement it fails at, from the case folders and the row."""

import os
import shutil
from pathlib import Path
from typing import Optional

import statements
from case_folders import CASES
from rows import BLOCK, At, Case, Exactly, Generated, HandOver, Inline, Locked, NoFile, Prefix, StderrOf, Whole


def case_stdout(case: str) -> bytes:
    return (CASES / case / "stdout").read_bytes()


def expected_stdout(want) -> Optional[bytes]:
    """The bytes standard output must hold, or None where it cannot be read back (Unseen)."""
    if isinstance(want, Whole):
        return case_stdout(want.case)
    if isinstance(want, Prefix):
        whole = case_stdout(want.case)
        if want.size > len(whole):
            raise SystemExit(f"a prefix of {want.size} bytes of {want.case}'s {len(whole)}")
        return whole[: want.size]
    if isinstance(want, Exactly):
        return want.data
    return None


def expected_stderr(report, platform: str) -> bytes:
    if report is None:
        return b""
    if isinstance(report, StderrOf):
        path = CASES / report.case / "stderr"
        return path.read_bytes() if path.exists() else b""
    return report.text(platform)


def label_of(label) -> Optional[str]:
    """The statement a row's label names: one of statements.STATEMENTS, or None."""
    if isinstance(label, At):
        return statements.holding(statements.cut(case_stdout(label.case)), label.offset).kind
    if isinstance(label, HandOver):
        whole = case_stdout(label.case)
        if label.block * BLOCK <= len(whole):
            return statements.holding(statements.cut(whole), label.block * BLOCK - 1).kind
        if (label.block - 1) * BLOCK < len(whole):
            return statements.FINAL
        raise SystemExit(f"{label.case}'s output has no block {label.block}")
    return label


def data_bytes(data) -> bytes:
    """The bytes of a row's data file, where it is a file of bytes."""
    if isinstance(data, Case) and (CASES / data.name / "data.txt").exists():
        return (CASES / data.name / "data.txt").read_bytes()
    if isinstance(data, Inline):
        return data.data
    if isinstance(data, Generated):
        return data.make()
    raise SystemExit(f"data {data!r} is no file of bytes")


def prepare_data(data, work: Path) -> Optional[Path]:
    """Puts a row's data.txt into work; returns the case folder's stdin file, if any."""
    if isinstance(data, (Case, Locked)):
        folder = CASES / data.case if isinstance(data, Locked) else CASES / data.name
        if (folder / "data.txt").exists():
            shutil.copyfile(folder / "data.txt", work / "data.txt")
        setup = folder / "setup"
        if setup.exists() and setup.read_text().strip() == "dir":
            (work / "data.txt").mkdir()  # "none": no data file
        if isinstance(data, Locked):
            os.chmod(work / "data.txt", 0)
        stdin = folder / "stdin"
        return stdin if stdin.exists() else None
    if isinstance(data, (Inline, Generated)):
        (work / "data.txt").write_bytes(data_bytes(data))
    elif not isinstance(data, NoFile):
        raise SystemExit(f"data {data!r}?")
    return None
