"""Seeded random data files of four kinds, and their check: each file goes through the tool under
test, and its status, output and report must be what the independent rendering (reference.py)
says.

  random_files.py write KIND SEED INDEX     writes file INDEX of a row's files to standard output
  random_files.py show KIND SEED COUNT      one line per file: its size, jobs and expected status

Kinds: valid, bad-token (one bad token placed at random), line-ends (mixed line ends, blank lines,
byte 26, lines of two or four numbers), many-jobs (up to a few hundred jobs). Each file comes from
its own generator, seeded with the kind, the seed and the file's index, so one file can be made
again alone.

Only Python's standard library.
"""

import concurrent.futures
import os
import random
import shutil
import sys
from dataclasses import dataclass
from pathlib import Path
from typing import Callable, List, Optional, Tuple

sys.path.insert(0, str(Path(__file__).resolve().parent))

import reference  # noqa: E402

# Overrides every row's own seed, to try other files or to make a reported failure again.
SEED_VARIABLE = "FLOWSHOP_RANDOM_SEED"
# A file whose output would pass this many bytes is drawn again: every platform must run a row's
# files in seconds.
OUTPUT_LIMIT = 200_000
# Starts of the tool side by side.
WORKERS = 2
# Failing files shown in full; the rest are counted.
SHOWN = 5
INT_MIN, INT_MAX = -(2**31), 2**31 - 1


# --- numbers -------------------------------------------------------------------------------------


def small_time(rng: random.Random) -> int:
    return rng.choice((0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, rng.randint(10, 30)))


def any_time(rng: random.Random) -> int:
    """Mostly small times; now and then negative, wide in the tables, or far out (a file whose
    output that makes too large is drawn again)."""
    pick = rng.random()
    if pick < 0.75:
        return small_time(rng)
    if pick < 0.87:
        return -small_time(rng) - rng.choice((0, 0, 1, 50, 120))
    if pick < 0.95:
        return rng.choice((100, 999, 1000, 1234, 2000))
    return rng.choice((INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, -(2**30), 2**30, rng.randint(INT_MIN, INT_MAX)))


def wrapping_job(rng: random.Random) -> List[int]:
    """A job whose sum B + C wraps around while its end times stay small: a at or near the lowest
    time, b at or near the highest, so that a + b is small and the key wraps far below every other."""
    c = rng.randint(1, 9)
    b = INT_MAX - rng.randint(0, c - 1)
    return [INT_MIN + rng.randint(0, 3) + (INT_MAX - b), b, c]


def extreme_job(rng: random.Random) -> List[int]:
    """A job with an extreme time on A: its key wraps or is far below every other, so it comes
    last, where wrapped differences give it no dots (the size limit drops the files where it
    would not)."""
    if rng.random() < 0.5:
        return wrapping_job(rng)
    return [rng.choice((INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1)), rng.randint(1, 9), rng.randint(0, 9)]


def spelled(rng: random.Random, value: int) -> bytes:
    """value as a valid token: decimal with or without a sign and leading zeros, or one of the
    hexadecimal prefixes, upper or lower case, as 32 bits or negated."""
    pick = rng.random()
    if pick < 0.6:
        text = str(value)
        if value >= 0 and rng.random() < 0.15:
            text = "+" + text
        if rng.random() < 0.1:
            sign = text[0] if text[0] in "+-" else ""
            digits = text[len(sign) :]
            text = sign + digits.rjust(rng.randint(len(digits), 32 - len(sign)), "0")
        return text.encode()
    prefix = rng.choice(("$", "x", "X", "0x", "0X"))
    # A minus sign negates the 32 bits, wrapping around: -$80000000 is the lowest time, -$FFFFFFFF is 1.
    negated = rng.random() < (0.5 if value < 0 else 0.1)
    bits = (-value if negated else value) % 2**32
    digits = f"{bits:x}" if rng.random() < 0.5 else f"{bits:X}"
    if rng.random() < 0.15:
        digits = digits.rjust(rng.randint(len(digits), 12), "0")
    sign = "-" if negated else ("+" if rng.random() < 0.1 else "")
    return (sign + prefix + digits).encode()


BAD_TOKENS: List[Callable[[random.Random], bytes]] = [
    lambda rng: f"{rng.randint(0, 9)},{rng.randint(0, 9)}".encode(),  # a comma
    lambda rng: f"{rng.randint(0, 9)},{rng.randint(0, 9)},{rng.randint(0, 9)}".encode(),
    lambda rng: f"{rng.randint(0, 99)}.{rng.randint(0, 9)}".encode(),  # a decimal point
    lambda rng: rng.choice((b"-", b"+", b"--5", b"+-5", b"-+5", b"5-")),  # signs
    lambda rng: rng.choice((b"$", b"x", b"X", b"0x", b"0X", b"-$", b"+0x", b"$-1", b"$$1", b"0xx1")),  # prefixes
    lambda rng: b"$1" + rng.choice((b"00000000", b"23456789", b"FFFFFFFF")),  # nine significant hex digits
    lambda rng: rng.choice((b"0x", b"X")) + f"{rng.randint(2**32, 2**36):x}".encode(),
    lambda rng: rng.choice((b"2147483648", b"+2147483648", b"-2147483649", b"0002147483648")),  # just out of range
    lambda rng: str(rng.choice((2**32, 2**32 - 1, 99999999999, -(10**20)))).encode(),  # far out of range
    lambda rng: rng.choice((b"5a", b"abc", b"1e3", b"0b1", b"$G", b"12x", b"#3", b"(4)")),  # other bytes
    lambda rng: bytes([rng.randint(0x80, 0xFF)]) + rng.choice((b"", b"7")),  # a byte from 128 up
    lambda rng: rng.choice((b"\x7f", b"3\x7f")),  # DEL is no blank
]
BYTE_ORDER_MARK = b"\xef\xbb\xbf"


# --- files ---------------------------------------------------------------------------------------


def job_count(rng: random.Random, kind: str) -> int:
    if kind == "many-jobs":
        return rng.choice((rng.randint(20, 100), rng.randint(100, 300), rng.randint(100, 300)))
    return rng.choice((0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, rng.randint(16, 60)))


def jobs_of(rng: random.Random, kind: str) -> List[List[int]]:
    count = job_count(rng, kind)
    pick = any_time if kind != "many-jobs" else small_time
    jobs = [[pick(rng), pick(rng), pick(rng)] for _ in range(count)]
    if jobs and rng.random() < 0.2:
        jobs[rng.randrange(len(jobs))] = extreme_job(rng)
    return jobs


SEPARATORS = (b" ", b" ", b" ", b"  ", b"\t", b" \t ", b"\x00", b"\x0b", b"\x0c", b"\x1f", b" \x01 ")


def line_end(rng: random.Random, kind: str, usual: bytes) -> bytes:
    if kind != "line-ends":
        return usual
    return rng.choice((b"\n", b"\r\n", b"\r\n", b"\r", b"\n\n", b"\r\n\r\n", b"  \r\n", b"\t\n", b"\r\r\n"))


def tokens_of(rng: random.Random, kind: str, job: List[int]) -> List[bytes]:
    """The tokens of one job's line: three, or in the mixed kind now and then two or four (the
    fourth is discarded with the rest of the line, a missing third comes from the next line)."""
    tokens = [spelled(rng, value) for value in job]
    if kind == "line-ends" and rng.random() < 0.05:
        # A decimal number with so many leading zeros that it is read as two: its first 32 bytes
        # (zero) and the rest.
        at = rng.randrange(len(tokens))
        text = str(abs(job[at]))
        tokens[at] = text.rjust(rng.randint(33, 40), "0").encode()
    if kind == "line-ends" and rng.random() < 0.2:
        if rng.random() < 0.5:
            tokens.append(spelled(rng, any_time(rng)))
        else:
            tokens.pop()
    return tokens


def file_of(rng: random.Random, kind: str) -> bytes:
    jobs = jobs_of(rng, kind)
    usual = rng.choice((b"\r\n", b"\n"))
    lines = []
    for job in jobs:
        tokens = tokens_of(rng, kind, job)
        line = rng.choice((b"", b"", b"", b" ", b"\t")) if kind == "line-ends" else b""
        line += b"".join(token + rng.choice(SEPARATORS) for token in tokens[:-1]) + (tokens[-1] if tokens else b"")
        if rng.random() < 0.1:
            line += rng.choice((b" ", b"  ", b"\t"))
        if len(tokens) >= 3 and rng.random() < 0.1:
            line += rng.choice((b" # a note", b" x y", b" 1,5"))  # discarded after the third number
        lines.append(line + line_end(rng, kind, usual))
    if kind == "line-ends" and lines:
        for _ in range(rng.randint(0, 3)):  # blank lines anywhere
            lines.insert(rng.randint(0, len(lines)), rng.choice((b"\r\n", b"\n", b" \n", b"\t\r\n")))
        if rng.random() < 0.5:  # the last line without its end
            lines[-1] = lines[-1].rstrip(b"\r\n")
    data = b"".join(lines)
    if kind == "line-ends":
        pick = rng.random()
        if pick < 0.3:
            data += rng.choice((b"\r\n", b" ", b"\t", b"\x00", b"\n\n\n", b" \r\n "))  # the extra all-zero job
        elif pick < 0.5:
            data += b"\x1a" + rng.choice((b"", b"1 2 3\r\n", b"oops"))  # byte 26 at the end
        elif pick < 0.65 and data:
            at = rng.randint(0, len(data))  # byte 26 anywhere, even inside a token
            data = data[:at] + b"\x1a" + data[at:]
    return data


def token_spans(data: bytes) -> List[Tuple[int, int]]:
    """Where the runs of bytes from 33 up stand in data."""
    spans = []
    start = None
    for at, byte in enumerate(data + b" "):
        if byte > 32 and start is None:
            start = at
        elif byte <= 32 and start is not None:
            spans.append((start, at))
            start = None
    return spans


def with_bad_token(rng: random.Random, data: bytes) -> bytes:
    """data with one bad token in place of a number, next to one, or on a line of its own, or a
    byte-order mark at its start. Where the reader never looks (after a line's third number), the
    file stays valid."""
    if rng.random() < 0.06:
        return BYTE_ORDER_MARK + data
    bad = rng.choice(BAD_TOKENS)(rng)
    spans = token_spans(data)
    pick = rng.random()
    if spans and pick < 0.6:
        start, end = rng.choice(spans)
        return data[:start] + bad + data[end:]
    if spans and pick < 0.75:
        start, end = rng.choice(spans)  # glued to a number: one token with both
        return data[:end] + bad + data[end:] if rng.random() < 0.5 else data[:start] + bad + data[start:]
    at = rng.randint(0, len(data))
    return data[:at] + rng.choice((b" ", b"\n", b"\r\n")) + bad + b" " + data[at:]


def make(kind: str, seed: int, index: int) -> Tuple[bytes, reference.Expected]:
    """File index of a row of this kind and seed, and what the tool must make of it; drawn again
    while its output is too large."""
    rng = random.Random(f"{kind} {seed} {index}")
    while True:
        data = file_of(rng, "line-ends" if kind == "bad-token" and rng.random() < 0.3 else kind)
        if kind == "bad-token":
            data = with_bad_token(rng, data)
        want = reference.expected(data, OUTPUT_LIMIT)
        # Only a bad-token file may hold a bad number (a byte 26 may cut a token to a bare sign).
        if want is not None and (kind == "bad-token" or want.status == 0):
            return data, want


KINDS = ("valid", "bad-token", "line-ends", "many-jobs")


def seed_of(own: int) -> int:
    value = os.environ.get(SEED_VARIABLE)
    return int(value) if value else own


# --- the check -----------------------------------------------------------------------------------


@dataclass
class Ran:
    """One start of the tool: its exit status, standard output and standard error."""

    status: int
    out: bytes
    err: bytes
    # The output's size when the runner stopped the tool for passing the expected output's.
    stopped: Optional[int] = None


def shortened(data: bytes, limit: int = 160) -> str:
    return repr(data) if len(data) <= limit else f"{data[:limit]!r}... ({len(data)} bytes)"


def first_difference(got: bytes, want: bytes) -> str:
    at = next((i for i, (x, y) in enumerate(zip(got, want)) if x != y), min(len(got), len(want)))
    line = want.count(b"\n", 0, at) + 1
    return (
        f"first difference at byte {at} (line {line}): got {shortened(got[at : at + 40])}, "
        f"expected {shortened(want[at : at + 40])} (got {len(got)} bytes, expected {len(want)})"
    )


def problems_of(ran: Ran, want: reference.Expected, report: Callable[[str], bytes], normal) -> List[str]:
    if ran.stopped is not None:
        # Killed: its status and report say nothing; its output is the news.
        return [
            f"stopped: the output passed the {len(want.stdout)} bytes expected ({ran.stopped} bytes when stopped)",
            "stdout: " + first_difference(ran.out, want.stdout),
        ]
    wrong = []
    if ran.status != want.status:
        wrong.append(f"exit status {ran.status}, expected {want.status}")
    if ran.out != want.stdout:
        wrong.append("stdout: " + first_difference(ran.out, want.stdout))
    want_err = report(want.message) if want.message else b""
    if normal(ran.err) != want_err:
        wrong.append(f"stderr is {ran.err!r}, expected {want_err!r}")
    return wrong


def check_files(
    kind: str,
    own_seed: int,
    count: int,
    work: Path,
    start: Callable[[Path, int], Ran],
    report: Callable[[str], bytes],
    normal: Callable[[bytes], bytes],
    say: Callable[[str], None] = print,
    workers: int = WORKERS,
) -> List[str]:
    """Runs count files of a kind through the tool, each in a folder of its own under work with
    data.txt there, workers starts at a time; returns the problems. start(folder, limit) starts
    the tool there, stopped once its output passes limit bytes (the expected output's size);
    report(message) is the expected standard error for a failure message, normal(err) the tool's
    standard error with what differs by platform (module, place) blanked."""
    if kind not in KINDS:
        raise SystemExit(f"random files of kind {kind!r}: none of {KINDS}")
    seed = seed_of(own_seed)
    files = [make(kind, seed, index) for index in range(count)]
    failing = sum(want.status != 0 for _, want in files)

    def run(index: int) -> Ran:
        folder = work / f"file-{index}"
        folder.mkdir()
        (folder / "data.txt").write_bytes(files[index][0])
        ran = start(folder, len(files[index][1].stdout))
        shutil.rmtree(folder)
        return ran

    def name(index: int) -> str:
        return f"{kind} file {index} of seed {seed}: data.txt is {shortened(files[index][0])}"

    again = f"  to make it again: python3 tests/e2e/random_files.py write {kind} {seed} {{}} > data.txt"
    problems: List[str] = []
    wrong_files: List[int] = []
    # Each start mostly waits for the platform (wine, node) to start; starts side by side hide
    # part of that wait.
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for index, outcome in enumerate([pool.submit(run, index) for index in range(count)]):
            try:
                ran = outcome.result()
            except BaseException:  # a start that never ended, say: which file it was is all the news
                say(f"FAIL: {name(index)}")
                say(again.format(index))
                pool.shutdown(cancel_futures=True)
                raise
            wrong = problems_of(ran, files[index][1], report, normal)
            if wrong:
                wrong_files.append(index)
                problems += [f"{kind} file {index} of seed {seed}: {problem}" for problem in wrong]
            if wrong and len(wrong_files) <= SHOWN:
                say(f"FAIL: {name(index)}")
                for problem in wrong:
                    say(f"  {problem}")
                say(again.format(index) + f" (or {SEED_VARIABLE}={seed} for the whole row)")
    if len(wrong_files) > SHOWN:
        say(f"FAIL: {len(wrong_files) - SHOWN} more files: {' '.join(map(str, wrong_files[SHOWN:]))}")
    say(
        f"{'FAIL' if problems else 'ok'}: {count} {kind} files of seed {seed}, {failing} of them with a bad number;"
        f" {len(wrong_files)} of them wrong"
    )
    if kind == "bad-token" and failing < count // 2:
        problems.append(f"only {failing} of {count} bad-token files hold a bad number the tool reads")
    return problems


# --- command line --------------------------------------------------------------------------------


def main(argv: List[str]) -> int:
    if len(argv) != 4 or argv[0] not in ("write", "show") or argv[1] not in KINDS:
        print(__doc__, file=sys.stderr)
        return 2
    command, kind, seed, number = argv[0], argv[1], int(argv[2]), int(argv[3])
    if command == "write":
        sys.stdout.buffer.write(make(kind, seed, number)[0])
        return 0
    for index in range(number):
        data, want = make(kind, seed, index)
        jobs = "no jobs: a bad number" if want.status else f"{len(reference.read_jobs(data))} jobs"
        print(f"{index}: {len(data)} bytes, {jobs}, status {want.status}, {len(want.stdout)} bytes out")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
