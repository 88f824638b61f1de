"""The case folders under cases/, each a row of its own named after its folder.

A case folder holds data.txt (or setup: "dir" makes data.txt a folder; neither: no data file),
optionally stdin, and the expected stdout, stderr (MODULE and XXXXXXXX stand for the executable's
name and the place) and status. A failing case names its statement here, for the places check.
"""

from pathlib import Path

from rows import Case, Run, StderrOf, Whole

STATEMENT = {
    "bad-number-in-line-3": "read a record",
    "data-is-a-folder": "open the data file",
    "missing-file": "open the data file",
}

RUNS = [
    Run(
        folder.name,
        data=Case(folder.name),
        stdin="case",
        status=int((folder / "status").read_text()),
        out=Whole(folder.name),
        report=StderrOf(folder.name),
        label=STATEMENT.get(folder.name),
    )
    for folder in sorted((Path(__file__).resolve().parent.parent / "cases").iterdir())
    if folder.is_dir()
]
