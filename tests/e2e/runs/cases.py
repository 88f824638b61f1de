"""The case folders under cases/, each a row of its own named after its folder (case_folders.py
says what a folder holds; the table checks every folder as it loads)."""

from case_folders import case_folders
from rows import Case, Run, StderrOf, Whole

RUNS = [
    Run(
        folder.name,
        data=Case(folder.name),
        stdin="case",
        status=folder.status,
        out=Whole(folder.name),
        report=StderrOf(folder.name),
        label=folder.label,
    )
    for folder in case_folders()
]
