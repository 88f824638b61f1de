"""Checks the floors of src/ from its #include lines. Each folder of src/ stands on a floor; a
folder includes only folders on the floors below its own, or a neighbour on its own floor declared
before it. No circle among folders or among parts, and the platform layer below everything else.
A part is a header with its source files; a file named for its platform or host (_posix, _win32,
_web, _none) belongs to the header it implements.

    python3 .ci/includes.py [--show] [SRC]   SRC: src/ beside .ci/ unless named; --show: the folders'
                                             and each part's includes
"""

import argparse
import re
import sys
from pathlib import Path

# The floors, lowest first: what every part shares at the bottom, the parts that compute above it,
# the run and its hosts on top. A folder of src/ not named here is an error.
FLOORS = [
    ["jobs"],  # the job list and its 32-bit clock
    ["io", "schedule"],  # the text layer, platform, failure report and reader; the order and end times
    ["report", "optimum"],  # the tables and chart; how good an order is
    ["run"],  # the run and its hosts
]

# Parts and folders that may include only these others: the operating system's calls sit below the
# rest, and the search knows nothing of text, files or failures.
ONLY = {"io/platform": {"io/iocode"}, "optimum": {"jobs", "schedule"}}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def part_of(name: str) -> str:
    """The part a file belongs to: its path without the extension and the platform suffix."""
    stem = re.sub(r"\.(h|cpp)$", "", name)
    return re.sub(r"_(posix|win32|web|none)$", "", stem)


def folder_of(part: str) -> str:
    """The folder of src/ a part lies in ("" for a file directly in src/)."""
    return part.split("/")[0] if "/" in part else ""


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


def folders(graph: dict) -> dict:
    """Each folder and the other folders its parts include."""
    found = {}
    for part, included in graph.items():
        found.setdefault(folder_of(part), set()).update(
            folder_of(other) for other in included if folder_of(other) != folder_of(part)
        )
    return found


def circles(graph: dict) -> list:
    """Each circle found by a depth-first walk, as the nodes along it, the first repeated last."""
    found = []
    state = {}  # 1 while a node is on the walk's path, 2 once all below it is done

    def walk(node, path):
        state[node] = 1
        for other in sorted(graph.get(node, ())):
            if state.get(other) == 1:
                found.append(path[path.index(other) :] + [other])
            elif other not in state:
                walk(other, path + [other])
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            walk(node, [node])
    return found


def floor_problems(graph: dict, floors: list) -> list:
    """Folders not declared, and includes of a folder that is not below: on a higher floor, or a
    neighbour declared after the folder (or the folder itself declared twice)."""
    place = {}  # folder: (floor, position on its floor), lower first
    problems = []
    for level, floor in enumerate(floors):
        for position, folder in enumerate(floor):
            if folder in place:
                problems.append(f"floors: {folder} is declared twice")
            place.setdefault(folder, (level, position))
    for folder in sorted(graph):
        if folder not in place:
            problems.append(f"{folder or 'src'}/ is on no floor: declare it in FLOORS in .ci/includes.py")
    for folder, included in sorted(graph.items()):
        for other in sorted(included):
            if folder not in place or other not in place or place[other] < place[folder]:
                continue
            if place[other][0] > place[folder][0]:
                where = f"on floor {place[other][0]}, above its own {place[folder][0]}"
            else:
                where = f"its neighbour on floor {place[folder][0]}, declared after it"
            problems.append(f"{folder}/ includes {other}/, {where}")
    return problems


def only_problems(graph: dict, folder_graph: dict) -> list:
    """Includes of a part or folder that ONLY does not allow it."""
    problems = []
    for name, allowed in ONLY.items():
        included = graph.get(name, set()) if "/" in name else folder_graph.get(name, set())
        for other in sorted(included - allowed):
            problems.append(f"{name} includes {other}: it may include only {', '.join(sorted(allowed))}")
    return problems


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("src", nargs="?", type=Path, default=Path(__file__).resolve().parent.parent / "src")
    parser.add_argument("--show", action="store_true", help="print the folders' and each part's includes")
    args = parser.parse_args()
    graph = parts(args.src)
    folder_graph = folders(graph)
    if args.show:
        print("folders, lowest floor first:")
        declared = [folder for floor in FLOORS for folder in floor]
        for folder in declared + sorted(set(folder_graph) - set(declared)):
            if folder in folder_graph:
                print(f"  {folder}: {' '.join(sorted(folder_graph[folder])) or '-'}")
        print("parts:")
        for part in sorted(graph):
            print(f"  {part}: {' '.join(sorted(graph[part])) or '-'}")
    problems = [f"circle of folders: {' -> '.join(circle)}" for circle in circles(folder_graph)]
    problems += [f"circle: {' -> '.join(circle)}" for circle in circles(graph)]
    problems += floor_problems(folder_graph, FLOORS)
    problems += only_problems(graph, folder_graph)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
