"""The jobs and the working order the tool makes of data texts, from the end-to-end tests' own reference
(tests/e2e/reference.py), for the node tests of the page's spreadsheets: a JSON list of texts on standard input,
a JSON list on standard output, each {"jobs": [[a, b, c], ...], "order": [number, ...]} or {"bad": true}."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import reference  # noqa: E402  (found through the path above)


def plan(text):
    try:
        jobs = reference.read_jobs(text.encode())
    except reference.BadNumber:
        return {"bad": True}
    return {"jobs": [[a, b, c] for a, b, c, _ in jobs], "order": [job[3] for job in reference.working_order(jobs)]}


if __name__ == "__main__":
    json.dump([plan(text) for text in json.load(sys.stdin)], sys.stdout)
