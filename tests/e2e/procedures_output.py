"""Procedures for writing the output: its writes traced and failed in turn, the blocks of a file,
the statements of a console, the wait for Enter and the hand-over after it, a handle left
non-blocking, and the next reader of standard input."""

import re
from typing import List, Optional

import statements
from checker import first_difference
from expected import expected_stdout
from procedures import OUTCOME, Step, error_problem, one_of, procedure
from rows import BLOCK, Report, Run
from starting import Inject
from watching import Failed, Session

# The fields of a row a traced start honours: what it starts with, and its whole output.
TRACED = ("data", "stdin", "stdout", "limit", "out")


def writes_to_stdout(trace: str) -> List[int]:
    """The sizes handed over by each write of the traced run, in order (any descriptor: the
    injected fault counts them all, and the tool writes to nothing else before it ends)."""
    sizes = []
    for line in trace.splitlines():
        match = re.match(r"^(?:\d+ +)?write\((\d+), .*\) += (-?\d+)", line)
        if match:
            if match.group(1) != "1":
                raise Failed(f"a write to descriptor {match.group(1)} in a run that should write only its output")
            sizes.append(int(match.group(2)))
    return sizes


def traced(step: Step) -> tuple:
    """A run of the row's start with its writes traced: it must give the whole output."""
    whole = step.whole()
    outcome = step.tool.start(step.start(trace=True, out_limit=len(whole)))
    if not step.checker.check("traced run", outcome, 0, whole, b"", None):
        raise Failed("the traced run itself failed")
    return whole, writes_to_stdout(outcome.trace)


def last_runs(pieces: List[statements.Statement]) -> dict:
    """For each kind of statement, its last run of consecutive statements of that kind."""
    found = {}
    run: List[statements.Statement] = []
    for piece in pieces + [None]:
        if run and (piece is None or piece.kind != run[-1].kind):
            if run[-1].kind:
                found[run[-1].kind] = run
            run = []
        if piece is not None:
            run.append(piece)
    return found


@procedure(needs={"strace"}, honours=TRACED)
class WriteSweep:
    """Every write to standard output fails in turn, as a traced run of the same start counts
    them; pick "each" tries them all, "one per statement" one write of each kind of statement
    (the middle one of its last run). With a message, each run must fail with it, its output
    holding exactly the bytes handed over before the failed write (and, into a file, the rest of
    the failing statement, which the report hands over); without one, every run gives the whole
    output and exit status 0 (an interrupted write is simply made again)."""

    error: str
    message: Optional[str] = None
    pick: str = "each"

    PICKS = ("each", "one per statement")

    def problem(self, row: Run) -> Optional[str]:
        if self.pick == "one per statement" and row.stdout != "pty":
            return f"pick {self.pick!r} needs stdout 'pty', where every statement is one write"
        return one_of("pick", self.pick, self.PICKS) or error_problem(self.error)

    def run(self, step: Step) -> None:
        whole, sizes = traced(step)
        console = step.row.stdout == "pty"
        pieces = statements.cut(whole)
        starts = [sum(sizes[:k]) for k in range(len(sizes))]
        if self.pick == "each":
            targets = list(range(1, len(sizes) + 1))
        else:  # one per statement, on a console (checked as the table loads)
            # For each kind of statement, the middle write of its last run of statements of that kind.
            by_start = {offset: k + 1 for k, offset in enumerate(starts)}
            targets = sorted(by_start[run[len(run) // 2].start] for run in last_runs(pieces).values())
        print(f"the traced run made {len(sizes)} writes; failing {len(targets)} of them in turn")
        for k in targets:
            outcome = step.tool.start(step.start(inject=Inject("write", self.error, k)))
            size = sizes[k - 1]
            what = f"write {k} of {len(sizes)} ({size} bytes from byte {starts[k - 1]}) {self.error}"
            if self.message is None:
                step.checker.check(what, outcome, 0, whole, b"", None)
                continue
            before, end = starts[k - 1], starts[k - 1] + size
            statement = statements.holding(pieces, end - 1)
            if not console and k == len(sizes) and size < BLOCK:
                label = statements.FINAL  # the last partial block goes after Enter
                rest = b""
            else:
                label = statement.kind
                # Into a file the failing statement's remaining items still fill the buffer, which
                # the report hands over; on a console the failed write is the whole statement.
                rest = whole[end : statement.end]
            want = whole[:before] + rest
            report = Report("EInOutError", self.message).text(step.context.platform.name)
            where = label or "a statement the output cannot name"
            step.checker.check(f"{what}, in {where}", outcome, 1, want, report, label)


@procedure(needs={"strace"}, honours=TRACED)
class InBlocks:
    """A traced run: every write to standard output but the last hands over exactly one block,
    the last the rest, and there are as many as the expected output needs."""

    def run(self, step: Step) -> None:
        whole, sizes = traced(step)
        blocks = -(-len(whole) // BLOCK)
        if len(sizes) != blocks or any(size != BLOCK for size in sizes[:-1]) or sum(sizes) != len(whole):
            step.fail(f"writes of {sizes}, expected {blocks} writes of {BLOCK} bytes but the last")
        else:
            print(f"ok: {len(sizes)} writes of {BLOCK} bytes but the last ({sizes[-1]})")


@procedure(needs={"strace"}, honours=TRACED)
class EveryStatementOneWrite:
    """A traced run on a console: the writes to standard output are the output's statements, one
    write each (statements.py cuts the expected output into them)."""

    def run(self, step: Step) -> None:
        whole, sizes = traced(step)
        check_one_write_per_statement(step, whole, sizes)


def check_one_write_per_statement(step: Step, whole: bytes, sizes: List[int]) -> None:
    """The sizes of a console's writes are those of the output's statements, in order."""
    pieces = [piece.end - piece.start for piece in statements.cut(whole)]
    if sizes != pieces:
        at = first_difference(bytes(min(s, 255) for s in sizes), bytes(min(p, 255) for p in pieces))
        step.fail(
            f"{len(sizes)} writes for {len(pieces)} statements; from statement {at + 1} "
            f"the writes are {sizes[at:at + 8]}, the statements {pieces[at:at + 8]}"
        )
    else:
        print(f"ok: {len(sizes)} writes, one per statement")


@procedure(needs={"stdin"}, honours=("data", "out"))
class WaitForEnter:
    """Standard input is a pipe fed by the runner, standard output a pipe: before Enter exactly
    the whole blocks arrive and the tool waits in its read; a lone carriage return does not end
    the wait; after Enter the rest arrives."""

    def run(self, step: Step) -> None:
        whole = step.whole()
        before_enter = len(whole) // BLOCK * BLOCK
        seen = {}

        def feed(session: Session) -> None:
            session.wait_bytes(before_enter)
            session.wait_blocked_reading("the tool to wait for Enter")
            session.drain()
            seen["waiting"] = bytes(session.received)
            # A carriage return alone is no Enter.
            session.type(b"\r")
            session.wait_blocked_reading("the tool to take the carriage return and wait on")
            session.drain()
            seen["after CR"] = bytes(session.received)
            session.type(b"\n")
            session.close_stdin()

        outcome = step.tool.start(step.start(stdin="pipe", stdout="pipe", feed=feed))
        for moment, got in seen.items():
            if got != whole[:before_enter]:
                step.fail(f"{moment}: the tool wrote {len(got)} bytes, expected the {before_enter} of the whole blocks")
            else:
                print(f"ok: {moment}, exactly the whole blocks ({before_enter} bytes)")
        step.checker.check("after Enter", outcome, 0, whole, b"", None)


@procedure(needs={"signals", "stdin"}, honours=("data", *OUTCOME))
class ReaderLeavesBeforeEnter:
    """Standard output is a pipe whose reader takes the whole blocks written before Enter, then
    goes; Enter follows, and the final hand-over fails. The row's out is the whole output its
    data would give: the reader must have taken exactly its whole blocks."""

    def problem(self, row: Run) -> Optional[str]:
        whole = expected_stdout(row.out)
        if whole is None or len(whole) % BLOCK == 0:
            return f"out: {type(self).__name__} needs an expected output that ends in a partial block"
        return None

    def run(self, step: Step) -> None:
        whole = step.whole()
        before_enter = len(whole) // BLOCK * BLOCK

        def feed(session: Session) -> None:
            session.wait_bytes(before_enter)
            session.close_stdout()
            session.type(b"\n")
            session.close_stdin()

        outcome = step.tool.start(step.start(stdin="pipe", stdout="pipe", feed=feed))
        outcome.out = outcome.out[:before_enter] if len(outcome.out) >= before_enter else outcome.out
        step.check("hand-over after Enter", outcome, out=whole[:before_enter])


@procedure(needs={"stdin"}, honours=("data", *OUTCOME))
class NonBlocking:
    """A standard handle is a pipe left non-blocking, as another program sharing it may leave it.
    "stdin": empty, fed Enter only once the tool sleeps waiting for it. "stdout": 4096 bytes of
    room, read only once the tool sleeps waiting for room. Either way the tool must wait, give
    the row's output, and leave the flag as it found it."""

    handle: str

    def problem(self, row: Run) -> Optional[str]:
        return one_of("handle", self.handle, ("stdin", "stdout"))

    def run(self, step: Step) -> None:
        whole = step.whole()
        handle = "standard input" if self.handle == "stdin" else "standard output"

        def feed(session: Session) -> None:
            if self.handle == "stdin":
                session.wait_bytes(len(whole) // BLOCK * BLOCK)
                session.wait_asleep_on_a_pipe("the tool to wait for Enter")
                session.type(b"\n")
                session.close_stdin()
            else:
                # Reads nothing meanwhile: a full pipe must stay full until the tool waits on it.
                session.wait_asleep_on_a_pipe("the tool to wait for room in the full pipe")

        stdin = "pipe" if self.handle == "stdin" else "null"
        outcome = step.tool.start(step.start(stdin=stdin, stdout="pipe", feed=feed, nonblocking=self.handle))
        step.check(f"{handle} left non-blocking", outcome)
        if not outcome.still_nonblocking:
            step.fail(f"the tool changed the flags of its shared {handle}")


@procedure(honours=("data", "stdin", "stdout", "limit", *OUTCOME))
class NextReader:
    """After the tool ends, cat reads on from the same standard input into the same output: the
    output is the row's, followed by the row's stdin from byte start on."""

    start: int

    def problem(self, row: Run) -> Optional[str]:
        if not isinstance(row.stdin, bytes) or not 0 <= self.start < len(row.stdin):
            return f"start {self.start}: stdin must be bytes that go on beyond byte {self.start}"
        return None

    def run(self, step: Step) -> None:
        row = step.row
        outcome = step.tool.start(step.start(then_cat=True))
        what = f"the tool, then cat from byte {self.start} of standard input"
        step.check(what, outcome, out=expected_stdout(row.out) + row.stdin[self.start :])
