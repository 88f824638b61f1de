#!/usr/bin/python3
"""Runs flowshop's WebAssembly build under node as the native tool is run: in a fresh folder
holding data.txt, and compares standard output bytes, standard error (the place left open) and
the exit status exactly. One row per call, so that each is its own test.

Usage: node_runs.py NODE CLI CASES ROW    runs one row
       node_runs.py NODE CLI CASES --list  names the rows

CASES is the folder of end-to-end case folders; each is a row of its own (see its runner for
the files a case holds). The rows below cover what a case folder does not; out-of-memory runs
the build capped at 32 MB named by FLOWSHOP_SMALL_MEMORY_CLI.
"""
import os
import re
import subprocess
import sys
import tempfile

PLACE = re.compile(rb" at [0-9A-F]{8}\.")


def report(name, message):
    """The expected standard error of a failure, with the place left open."""
    return b"Exception %s in module MODULE at XXXXXXXX.\r\n%s\r\n\r\n" % (name, message)


def normalised(err):
    return PLACE.sub(b" at XXXXXXXX.", err, count=1).replace(b" module flowshop ", b" module MODULE ", 1)


def place(err):
    found = PLACE.search(err)
    return found.group(0) if found else None


class Runner:
    def __init__(self, node, cli, cases):
        self.node, self.cli, self.cases = node, os.path.abspath(cli), cases
        self.failures = []

    def run(self, data, stdin=None, stdout=None, folder=False):
        """One run in a fresh folder; data None leaves data.txt out. Returns (out, err, status)."""
        with tempfile.TemporaryDirectory() as work:
            if folder:
                os.mkdir(os.path.join(work, "data.txt"))
            elif data is not None:
                with open(os.path.join(work, "data.txt"), "wb") as file:
                    file.write(data)
            input_file = stdin if stdin is not None else subprocess.DEVNULL
            output = stdout if stdout is not None else subprocess.PIPE
            done = subprocess.run([self.node, self.cli], cwd=work, stdin=input_file, stdout=output,
                                  stderr=subprocess.PIPE, timeout=60)
            return done.stdout or b"", done.stderr, done.returncode

    def expect(self, what, got, want_out, want_err, want_status):
        out, err, status = got
        if out != want_out:
            self.failures.append(f"{what}: stdout differs ({len(out)} bytes, expected {len(want_out)}):\n"
                                 f"{out[:300]!r}\nexpected\n{want_out[:300]!r}")
        if normalised(err) != want_err:
            self.failures.append(f"{what}: stderr {err!r}, expected {want_err!r}")
        if status != want_status:
            self.failures.append(f"{what}: exit status {status}, expected {want_status}")

    def read(self, case, name, default=None):
        path = os.path.join(self.cases, case, name)
        if not os.path.exists(path):
            return default
        with open(path, "rb") as file:
            return file.read()

    def case(self, name):
        folder = (self.read(name, "setup", b"").strip() == b"dir")
        stdin_path = os.path.join(self.cases, name, "stdin")
        with open(stdin_path if os.path.exists(stdin_path) else os.devnull, "rb") as stdin:
            got = self.run(self.read(name, "data.txt"), stdin=stdin, folder=folder)
        self.expect(name, got, self.read(name, "stdout"), self.read(name, "stderr", b""),
                    int(self.read(name, "status")))

    # The rows a case folder does not cover.

    def ctrl_z(self):
        # Ctrl-Z ends the data wherever it stands: what follows, a bad number too, is never read.
        example = self.read("example", "data.txt")
        got = self.run(example + b"\x1a4 x 4\r\n")
        self.expect("ctrl-z", got, self.read("example", "stdout"), b"", 0)
        # Within a line, in the middle of a token.
        got = self.run(example.replace(b"7 5 2", b"7 5 2\x1a9", 1) + b"oops\r\n")
        self.expect("ctrl-z within a token", got, self.read("example", "stdout"), b"", 0)

    def long_tokens(self):
        # A token is at most 32 bytes: a longer one goes on as the next token. Each line of the
        # example written as two 32-byte tokens with nothing between them and a third number.
        lines = []
        for line in self.read("example", "data.txt").split(b"\r\n")[:-1]:
            a, b, c = line.split()
            lines.append(a.rjust(32, b"0") + b.rjust(32, b"0") + b" " + c + b"\r\n")
        got = self.run(b"".join(lines))
        self.expect("long tokens", got, self.read("example", "stdout"), b"", 0)
        # 32 zeros and a 1 are two tokens, 0 and 1: read whole, they would make the job (1, 2, 3).
        got = self.run(b"0" * 32 + b"1 2 3\r\n")
        self.expect("33-byte token", got, self.run(b"0 1 2\r\n")[0], b"", 0)

    def places(self):
        # Each failing statement has its own place; one statement has the same place every time.
        example = self.read("example", "data.txt")
        runs = {
            "open": (self.run(None), b"", b"File not found."),
            "number in line 3": (self.run(b"1 2 3\n4 5 6\n7 x 9\n"), b"", b"Invalid numeric input."),
            "number in line 1": (self.run(b"x 2 3\n4 5 6\n"), b"", b"Invalid numeric input."),
        }
        with open("/dev/full", "wb") as full:
            runs["write"] = (self.run(example, stdout=full), b"", b"I/O error 112.")
        # Standard input open for writing only: the wait for Enter cannot read it.
        with open(os.devnull, "wb") as write_only:
            runs["wait"] = (self.run(example, stdin=write_only), self.read("example", "stdout"),
                            b"I/O error 104.")
        for what, (got, out, message) in runs.items():
            self.expect(what, got, out, report(b"EInOutError", message), 1)
        at = {what: place(got[1]) for what, (got, _, _) in runs.items()}
        if at["number in line 3"] != at["number in line 1"]:
            self.failures.append(f"one statement, two places: {at}")
        distinct = {at[what] for what in ("open", "number in line 3", "write", "wait")}
        if None in distinct or len(distinct) != 4:
            self.failures.append(f"four failing statements share places: {at}")
        print(", ".join(f"{what}:{place.decode()}" for what, place in at.items() if place))


    def out_of_memory(self):
        # The job list outgrows the memory of a build capped at 32 MB: the report, not a crash.
        small = Runner(self.node, os.environ["FLOWSHOP_SMALL_MEMORY_CLI"], self.cases)
        got = small.run(b"1 1 1\n" * 3000000)
        self.expect("out of memory", got, b"", report(b"EOutOfMemory", b"Out of memory."), 1)


ROWS = {"ctrl-z": Runner.ctrl_z, "long-tokens": Runner.long_tokens, "places": Runner.places,
        "out-of-memory": Runner.out_of_memory}


def main():
    node, cli, cases, row = sys.argv[1:5]
    folders = sorted(name for name in os.listdir(cases) if os.path.isdir(os.path.join(cases, name)))
    if row == "--list":
        print(";".join(["case." + name for name in folders] + list(ROWS)))
        return 0
    runner = Runner(node, cli, cases)
    if row.startswith("case."):
        runner.case(row[len("case."):])
    else:
        ROWS[row](runner)
    for failure in runner.failures:
        print("FAIL:", failure)
    return 1 if runner.failures else 0


if __name__ == "__main__":
    sys.exit(main())
