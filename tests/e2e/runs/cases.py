"""The case folders under cases/, each a row of its own named after its folder.

A case folder holds data.txt (or setup: "dir" makes data.txt a folder; neither: no data file),
optionally stdin, and the expected stdout, stderr (MODULE and XXXXXXXX stand for the executable's
name and the place) and status. A failing case names the statement it fails at in its label file,
for the places check.
"""

from pathlib import Path

from rows import Case, Run, StderrOf, Whole


def label(folder: Path):
    path = folder / "label"
    return path.read_text().strip() if path.exists() else None


RUNS = [
    Run(
        folder.name,
        data=Case(folder.name),
        stdin="case",
        status=int((folder / "status").read_text()),
        out=Whole(folder.name),
        report=StderrOf(folder.name),
        label=label(folder),
    )
    for folder in sorted((Path(__file__).resolve().parent.parent / "cases").iterdir())
    if folder.is_dir()
]
