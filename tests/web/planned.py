"""The plan the page must show for a data file, from the end-to-end tests' own reference
(tests/e2e/reference.py), so that the browser tests work out no figures of their own."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import reference  # noqa: E402  (found through the path above)


def plan(data):
    """The jobs of data in working order: rows of (number, [(start, end) on A, B, C]), a stage
    starting its own time before it ends, and the jobs' rows of (number, A, B, C)."""
    ordered = reference.working_order(reference.read_jobs(data))
    planned = [
        (number, [(reference.wrap(end - time), end) for time, end in zip((a, b, c), ends)])
        for (a, b, c, number), ends in zip(ordered, reference.end_times(ordered))
    ]
    return planned, [(number, a, b, c) for a, b, c, number in ordered]


def in_order(data, order):
    """The jobs of data in the given order (job numbers from 1): rows of (number, [(start, end) on
    A, B, C]) as plan gives them, from the reference's own end times."""
    jobs = reference.read_jobs(data)
    ordered = [jobs[number - 1] for number in order]
    return [
        (number, [(reference.wrap(end - time), end) for time, end in zip((a, b, c), ends)])
        for (a, b, c, number), ends in zip(ordered, reference.end_times(ordered))
    ]


def finish(rows):
    """The latest end of rows as in_order gives them: when the order is done."""
    return max(max(end for _, end in stages) for _, stages in rows)
