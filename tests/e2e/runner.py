#!/usr/bin/python3
"""Runs the rows of the table of runs (runs/*.py) against a built flowshop, on one platform.

  runner.py list [--platform P] [--sanitize]         the rows, one "NAME TIMEOUT" a line
  runner.py run [--platform P] [--exe EXE] [--state DIR] [--launcher EXE] [--sanitize]
                [--variant NAME=PATH]... [--keep] [--update] ROW [-- EMULATOR...]
  runner.py places [--platform P] --state DIR --exe EXE  different failing statements, different places
  runner.py unit --platform P --exe EXE [-- EMULATOR...]  the unit tests in one start

Platforms (platforms.py): native; qemu (a Linux cross build under its emulator); wine (the Windows
build, with launch_win32.exe for a missing standard handle); node (the web build's command line,
flowshop.mjs with site/engine.js beside it, run as node EXE). A row may name another build of the
tool, a variant (the web build with its memory capped): --variant gives its path.
run's platform is native unless given; its executable, unless given, is the one its platform's
preset builds: build/test/flowshop natively, build/windows/flowshop.exe under wine,
build/web/flowshop.mjs under node (a cross build has a preset per architecture: give --exe).
--keep leaves the row's scratch folder and prints its path. --update writes a case folder's
expected stdout and status from the run, and its stderr if the run wrote any (else it removes
it): for a new folder that holds only its data.txt, or after a deliberate change of output (git
diff shows what changed; git add -N a new folder first). --state is the folder where
the rows record the places their failures reported, for the places command (ctest gives
build/test/tests/e2e-state); without it nothing is recorded.
Exit status: 0 passed, 1 failed, 77 skipped (the reason is printed).

Only Python's standard library: it runs with Debian's /usr/bin/python3.
"""

import argparse
import shutil
import sys
import tempfile
import time
from pathlib import Path
from typing import List

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))

from case_folders import CaseFolder  # noqa: E402
from checker import Checker  # noqa: E402
from expected import prepare_data  # noqa: E402
from places import check_places  # noqa: E402
from platforms import PLATFORMS  # noqa: E402
from procedures import Step, case_of  # noqa: E402
from rows import Run  # noqa: E402
from starting import Context, Start, Tool  # noqa: E402
from table import load_rows, procedure_of, shared_cases, skip_reason, timeout_of  # noqa: E402
from watching import Failed  # noqa: E402

SKIP = 77


def run_row(context: Context, row: Run, keep: bool) -> int:
    checker = Checker(context, row.name)
    reason = skip_reason(context.traits(), context.root, context.platform, row)
    if reason:
        print(f"skipped: {row.name}: {reason}")
        checker.record()
        return SKIP
    context.deadline = time.monotonic() + timeout_of(row, context.platform, context.sanitize) * 0.9
    work = Path(tempfile.mkdtemp(prefix=f"flowshop-{row.name}-"))
    try:
        case_stdin = prepare_data(row.data, work)
        try:
            procedure_of(row).run(Step(Tool(context), checker, row, work, case_stdin))
        except Failed as failure:
            checker.fail(str(failure))
    finally:
        if keep:
            print(f"scratch folder kept: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    checker.record()
    if checker.failures:
        print(f"{row.name}: {checker.failures} problem(s)")
        for case in shared_cases(row):
            print(
                f"{row.name} uses the data or expected output of case folder {case} (tests/e2e/cases/{case}):"
                f" where row {case} fails too, start from its difference"
            )
        return 1
    return 0


def run_unit(context: Context) -> int:
    """The unit tests in one start (under wine every start is slow and a chance for its start-up
    fault), tried again as any start of the platform."""
    context.deadline = time.monotonic() + 540  # before ctest's timeout, so the runner reports it
    work = Path(tempfile.mkdtemp(prefix="flowshop-unit-"))
    try:
        outcome = Tool(context).start(Start(cwd=work, stdout="file"))
        sys.stdout.write(outcome.out.decode(errors="replace"))
        sys.stdout.write(outcome.err.decode(errors="replace"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if outcome.status == 0 else 1


def arguments(argv: List[str]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    listing = commands.add_parser("list")
    listing.add_argument("--platform", choices=PLATFORMS, default="native")
    listing.add_argument("--sanitize", action="store_true")
    running = commands.add_parser("run")
    running.add_argument("--platform", choices=PLATFORMS, default="native")
    running.add_argument("--exe", type=Path, help="the executable (by default the platform preset's build)")
    running.add_argument("--state", type=Path, help="where the places of failures are recorded")
    running.add_argument("--launcher", type=Path)
    running.add_argument("--sanitize", action="store_true")
    running.add_argument("--variant", action="append", default=[], metavar="NAME=PATH", help="another build")
    running.add_argument("--keep", action="store_true", help="leave the scratch folder and print its path")
    running.add_argument("--update", action="store_true", help="write the case folder's expected files from the run")
    running.add_argument("row")
    places = commands.add_parser("places")
    places.add_argument("--state", type=Path, required=True)
    places.add_argument("--exe", type=Path, required=True)
    places.add_argument("--platform", choices=PLATFORMS, default="native")
    unit = commands.add_parser("unit")
    unit.add_argument("--platform", choices=PLATFORMS, required=True)
    unit.add_argument("--exe", type=Path, required=True)
    return parser.parse_args(argv)


def main(argv: List[str]) -> int:
    emulator: List[str] = []
    if "--" in argv:
        at = argv.index("--")
        argv, emulator = argv[:at], argv[at + 1 :]
    args = arguments(argv)
    platform = PLATFORMS[args.platform]
    updating = args.command == "run" and args.update
    rows = load_rows(unfinished=args.row if updating else None)
    if args.command == "list":
        for row in rows:
            print(row.name, timeout_of(row, platform, args.sanitize))
        return 0
    if args.command == "places":
        return check_places(args.state, args.exe, platform, [row.name for row in rows])
    exe = args.exe
    if exe is None and args.command == "run":
        exe = platform.default_exe()
    if exe is None:
        raise SystemExit(f"platform {args.platform} names no default executable: give --exe")
    if not exe.is_file():
        if args.exe is not None:
            raise SystemExit(f"no executable {exe} (--exe)")
        raise SystemExit(f"no executable {exe}: build it (cmake --workflow --preset {platform.preset}) or give --exe")
    context = Context(
        platform=platform,
        exe=exe.resolve(),
        emulator=emulator,
        # Resolved: the tool starts in a scratch folder, where a relative path would name nothing.
        launcher=args.launcher.resolve() if getattr(args, "launcher", None) else None,
        state=getattr(args, "state", None),
        sanitize=getattr(args, "sanitize", False),
        variants=dict(variant.split("=", 1) for variant in getattr(args, "variant", [])),
        update=getattr(args, "update", False),
    )
    if args.command == "unit":
        return run_unit(context)
    chosen = [row for row in rows if row.name == args.row]
    if not chosen:
        print(f"no row {args.row}")
        return 1
    platform.check(context.launcher)
    if context.update and case_of(chosen[0]) is None:
        raise SystemExit(f"row {args.row} is no case folder's own row: --update writes only those")
    result = run_row(context, chosen[0], args.keep)
    if context.update and result == 0:
        left = CaseFolder(args.row).problems()
        for problem in left:
            print(problem)
        return 1 if left else 0
    return result


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
