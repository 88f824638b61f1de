"""Checks the layers of src/ from its #include lines: no circle among its parts, and the platform
layer below everything else. A part is a header with its source files; a file named for its
platform or host (_posix, _win32, _web, _none) belongs to the header it implements.

    python3 .ci/includes.py [--show] [SRC]   SRC: src/ beside .ci/ unless named; --show: each part's includes
"""

import argparse
import re
import sys
from pathlib import Path

# Parts that may include only these others: the operating system's calls sit below the rest.
ONLY = {"run/platform": {"run/iocode"}}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def part_of(name: str) -> str:
    """The part a file belongs to: its path without the extension and the platform suffix."""
    stem = re.sub(r"\.(h|cpp)$", "", name)
    return re.sub(r"_(posix|win32|web|none)$", "", stem)


def parts(src: Path) -> dict:
    """Each part and the other parts its files include; tests are left out."""
    graph = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.name.endswith("_test.cpp"):
            continue
        part = part_of(path.relative_to(src).as_posix())
        included = graph.setdefault(part, set())
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if (src / name).exists() and part_of(name) != part:
                included.add(part_of(name))
    return graph


def circles(graph: dict) -> list:
    """Each circle found by a depth-first walk, as the parts along it, the first repeated last."""
    found = []
    state = {}  # 1 while a part is on the walk's path, 2 once all below it is done

    def walk(part, path):
        state[part] = 1
        for other in sorted(graph.get(part, ())):
            if state.get(other) == 1:
                found.append(path[path.index(other) :] + [other])
            elif other not in state:
                walk(other, path + [other])
        state[part] = 2

    for part in sorted(graph):
        if part not in state:
            walk(part, [part])
    return found


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("src", nargs="?", type=Path, default=Path(__file__).resolve().parent.parent / "src")
    parser.add_argument("--show", action="store_true", help="print each part's includes")
    args = parser.parse_args()
    graph = parts(args.src)
    if args.show:
        for part in sorted(graph):
            print(f"{part}: {' '.join(sorted(graph[part])) or '-'}")
    problems = [f"circle: {' -> '.join(circle)}" for circle in circles(graph)]
    for part, allowed in ONLY.items():
        for other in sorted(graph.get(part, set()) - allowed):
            problems.append(f"{part} includes {other}: it may include only {', '.join(sorted(allowed))}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
