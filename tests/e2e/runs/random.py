"""Seeded random data files, valid and with bad tokens, with mixed line ends and with up to a few
hundred jobs, each checked against the independent rendering of reference.py (see
random_files.py; FLOWSHOP_RANDOM_SEED tries other files)."""

from procedures_random import RandomFiles
from rows import Run

# Fifty starts of the tool: under node on a loaded machine each takes half a second.
TIMEOUT = 90

RUNS = [
    Run("random-valid", procedure=RandomFiles("valid", seed=1), timeout=TIMEOUT),
    # Every bad token fails in the same statement, wherever it stands.
    Run("random-bad-token", procedure=RandomFiles("bad-token", seed=2), label="read a record", timeout=TIMEOUT),
    Run("random-line-ends", procedure=RandomFiles("line-ends", seed=3), timeout=TIMEOUT),
    Run("random-many-jobs", procedure=RandomFiles("many-jobs", seed=4), timeout=TIMEOUT),
]
