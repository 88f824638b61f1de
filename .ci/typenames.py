"""Checks the one part of the C++ type names that clang-tidy cannot: a type named P and a capital
is a list. clang-tidy (.clang-tidy) holds the prefix T on every other struct, class, union, enum and
type alias; it takes one prefix per kind, so it leaves names of a P to this check. A list is a
struct or class that holds a std::vector, or an alias of a std::vector or of another list.

    python3 .ci/typenames.py [FILE...]   FILE: every tracked *.cpp and *.h unless named
"""

import re
import subprocess
import sys
from pathlib import Path

# A type declared with a name of a P and a capital: its kind, its name and what follows the name.
DECLARED = re.compile(
    r"\b(?:(?P<kind>struct|class|union|enum(?:\s+(?:class|struct))?)\s+(?P<name>P[A-Z]\w*)\b(?P<rest>[^;{]*[;{])"
    r"|using\s+(?P<alias>P[A-Z]\w*)\s*=\s*(?P<aliased>[^;]+);"
    r"|typedef\s+(?P<typedefed>[^;]+?)\s+(?P<typedef>P[A-Z]\w*)\s*;)"
)


def body_after(text: str, start: int) -> str:
    """The text between the brace at start and its match."""
    depth = 0
    for at in range(start, len(text)):
        if text[at] == "{":
            depth += 1
        elif text[at] == "}":
            depth -= 1
            if depth == 0:
                return text[start + 1 : at]
    return text[start + 1 :]


def is_list_type(aliased: str) -> bool:
    return re.match(r"\s*(std::vector\s*<|P[A-Z]\w*\s*$)", aliased) is not None


def problems_in(path: Path) -> list:
    text = path.read_text(encoding="utf-8")
    text = re.sub(r"//[^\n]*", "", text)  # comments may name anything
    found = []
    for match in DECLARED.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        where = f"{path}:{line}"
        if match.group("alias") or match.group("typedef"):
            name = match.group("alias") or match.group("typedef")
            if not is_list_type(match.group("aliased") or match.group("typedefed")):
                found.append(f"{where}: {name} is no list: a P names a list (std::vector), T any other type")
            continue
        kind, name, rest = match.group("kind"), match.group("name"), match.group("rest")
        if rest.endswith(";"):
            continue  # a declaration: its definition is checked where it is
        if kind.startswith("enum") or kind == "union":
            found.append(f"{where}: {kind} {name}: a P names a list; this type begins with T")
        elif "std::vector" not in body_after(text, match.end() - 1):
            found.append(f"{where}: {kind} {name} holds no std::vector: a P names a list, T any other type")
    return found


def main() -> int:
    names = sys.argv[1:]
    if not names:
        names = subprocess.run(
            ["git", "ls-files", "*.cpp", "*.h"], check=True, capture_output=True, text=True
        ).stdout.split()
    problems = [problem for name in names for problem in problems_in(Path(name))]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
