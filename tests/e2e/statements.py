"""The tool's output cut into its output statements, each with the kind of statement that writes it.

On a console every statement is one write, so these pieces are what a traced console run must
show; a kind names one statement of the code (the title line of either table is the same
statement), so the places check can tell which failures must report different places. The cut
follows the output's structure: table lines are one statement each; a chart row is its number
with its bar, then one statement per cell, then its line end; the axis is its start, one
statement per cell and its end; the scale is its start and one statement per number.
"""

import re
from dataclasses import dataclass
from typing import List, Optional

CRLF = b"\r\n"

# The statements that write the output, as cut() names them.
OUTPUT_STATEMENTS = (
    "table title",
    "table header",
    "table rule",
    "table row",
    "chart empty line",
    "chart row number",
    "dots before A",
    "work on A",
    "dots before B",
    "work on B",
    "dots before C",
    "work on C",
    "chart row end",
    "axis start",
    "axis cell",
    "axis end",
    "scale start",
    "scale number",
)

# The hand-over of the last partial block after Enter, a statement of no output line.
FINAL = "final hand-over"

# The statements that can fail without writing the output: a row's label names one of these or
# of OUTPUT_STATEMENTS.
OTHER_STATEMENTS = (
    "open the data file",
    "read a record",
    "the end-of-data test",
    "close the data file",
    "the job list grows",
    "wait for Enter",
    FINAL,
)

STATEMENTS = OUTPUT_STATEMENTS + OTHER_STATEMENTS


@dataclass(frozen=True)
class Statement:
    start: int
    end: int
    # None where the output cannot tell (a run of dots next to an empty run of letters).
    kind: Optional[str]


def _table_kind(line: bytes) -> Optional[str]:
    if line in (b"INPUT:", b"RESULT:"):
        return "table title"
    if line.startswith(b" # |"):
        return "table header"
    if line.startswith(b"---+"):
        return "table rule"
    if re.fullmatch(rb" *-?\d+ \|.*", line):
        return "table row"
    return None


_CHART_ROW = re.compile(rb"( *-?\d+\|)(\.*)(A*)(\.*)(B*)(\.*)(C*)")


def cut(output: bytes) -> List[Statement]:
    pieces: List[Statement] = []
    at = 0

    def add(size: int, kind: Optional[str]) -> None:
        nonlocal at
        if kind is not None and kind not in OUTPUT_STATEMENTS:
            raise ValueError(f"statement {kind!r} is not declared in OUTPUT_STATEMENTS")
        pieces.append(Statement(at, at + size, kind))
        at += size

    def cells(size: int, kind: Optional[str]) -> None:
        for _ in range(size):
            add(1, kind)

    lines = output.split(CRLF)
    for number, line in enumerate(lines):
        ended = number < len(lines) - 1
        end = len(CRLF) if ended else 0
        kind = _table_kind(line)
        row = _CHART_ROW.fullmatch(line)
        if kind:
            add(len(line) + end, kind)
        elif line == b"" and ended:
            add(end, "chart empty line")
        elif row:
            number_bar, dots_a, a, dots_b, b, dots_c, c = row.groups()
            add(len(number_bar), "chart row number")
            # With no letters between two runs of dots the output cannot tell where one ends.
            cells(len(dots_a), "dots before A" if a else None)
            cells(len(a), "work on A")
            cells(len(dots_b), "dots before B" if a and b else None)
            cells(len(b), "work on B")
            cells(len(dots_c), "dots before C" if b else None)
            cells(len(c), "work on C")
            if ended:
                add(end, "chart row end")
        elif line.startswith(b"  +"):
            add(3, "axis start")
            cells(len(line) - 3, "axis cell")
            if ended:
                add(end, "axis end")
        elif line.startswith(b"  0") and not ended:
            add(3, "scale start")
            rest = line[3:]
            for number_field in re.findall(rb" +\d+", rest):
                add(len(number_field), "scale number")
        elif line == b"" and not ended:
            pass
        else:
            raise ValueError(f"a line of no known statement at byte {at}: {line[:40]!r}")
    if at != len(output):
        raise ValueError(f"the statements cover {at} of {len(output)} bytes")
    return pieces


def holding(pieces: List[Statement], offset: int) -> Statement:
    """The statement that writes byte offset."""
    for piece in pieces:
        if piece.start <= offset < piece.end:
            return piece
    raise ValueError(f"no statement holds byte {offset}")
