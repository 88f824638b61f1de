"""The places check: different failing statements never share a place, and on an ELF or Windows
build every place lies inside the executable's code. It reads what the rows recorded for one build."""

import json
import re
import struct
import subprocess
from pathlib import Path
from typing import List

from platforms import Native
from starting import build_of


def code_ranges(exe: Path) -> List[tuple]:
    """The executable's code as offsets from its first byte in memory, which is where a place
    counts from: the loaded segments that may be executed, from readelf."""
    listing = subprocess.run(["readelf", "-lW", str(exe)], capture_output=True, text=True, check=True).stdout
    segments = []
    for line in listing.splitlines():
        # Type, offset, address, physical address, size in the file, size in memory, flags, alignment.
        match = re.match(r"^\s*LOAD\s+0x\w+\s+(0x\w+)\s+0x\w+\s+0x\w+\s+(0x\w+)\s+(.*?)\s+0x\w+$", line)
        if match:
            segments.append((int(match.group(1), 16), int(match.group(2), 16), "E" in match.group(3)))
    if not segments:
        raise SystemExit(f"readelf shows no loaded segment of {exe}")
    base = min(address for address, _, _ in segments)
    return [(address - base, address - base + size) for address, size, code in segments if code]


def pe_code_ranges(exe: Path) -> List[tuple]:
    """A Windows executable's code as offsets from where it is loaded (relative virtual addresses),
    which is where a place counts from: the sections that may be executed, from its PE headers."""
    data = exe.read_bytes()
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header : header + 4] != b"PE\0\0":
        raise SystemExit(f"{exe} has no PE header")
    # The COFF header: the number of sections, and the optional header's size before their table.
    sections, optional = struct.unpack_from("<2xH12xH", data, header + 4)
    table = header + 24 + optional
    ranges = []
    for number in range(sections):
        size, address = struct.unpack_from("<II", data, table + 40 * number + 8)
        (flags,) = struct.unpack_from("<I", data, table + 40 * number + 36)
        if flags & 0x20000000:  # IMAGE_SCN_MEM_EXECUTE
            ranges.append((address, address + size))
    if not ranges:
        raise SystemExit(f"{exe} has no section of code")
    return ranges


def check_places(state: Path, exe: Path, platform: Native, names: List[str]) -> int:
    """Different failing statements must never share a place. Reads the places that the rows of
    the table recorded for this very build of the executable. An ELF or Windows executable's places
    must also lie inside its code."""
    build = build_of(exe, platform)
    by_place = {}
    by_label = {}
    every_place = {}  # labelled or not
    unlabelled = 0
    missing = []
    for name in names:
        path = state / "places" / f"{name}.json"
        record = json.loads(path.read_text()) if path.exists() else {}
        if record.get("build") != build:
            missing.append(name)
            continue
        for entry in record["places"]:
            every_place.setdefault(entry["place"], f"{name}: {entry['run']}")
            if entry["label"] is None:
                unlabelled += 1
                continue
            where = f"{name}: {entry['run']}"
            by_place.setdefault(entry["place"], {}).setdefault(entry["label"], where)
            by_label.setdefault(entry["label"], {}).setdefault(entry["place"], where)
    if missing:
        print(f"rows not run on this build of {exe.name}: {' '.join(missing)}")
        return 1
    failed = 0
    magic = exe.read_bytes()[:4]
    if magic == b"\x7fELF" or magic[:2] == b"MZ":
        ranges = code_ranges(exe) if magic == b"\x7fELF" else pe_code_ranges(exe)
        print("code: " + " ".join(f"{start:08X}-{end:08X}" for start, end in ranges))
        for place, where in sorted(every_place.items()):
            if not any(start <= int(place, 16) < end for start, end in ranges):
                failed += 1
                print(f"FAIL: place {place} lies outside the executable's code ({where})")
    for place, labels in sorted(by_place.items()):
        if len(labels) > 1:
            failed += 1
            print(f"FAIL: place {place} is shared by {len(labels)} statements:")
            for label, where in sorted(labels.items()):
                print(f"  {label} ({where})")
    for label, places in sorted(by_label.items()):
        print(f"{label}: {' '.join(sorted(places))}")
        if len(places) > 1:
            # Not wrong in itself (a compiler may copy a statement), but worth a look.
            print(f"  note: one statement, {len(places)} places")
    print(f"{len(by_place)} places, {len(by_label)} statements; {unlabelled} failures without a statement named")
    return 1 if failed else 0
