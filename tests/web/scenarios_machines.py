"""Browser scenarios of sheets of other than three machines: the machines named by the header, the
jobs shown in the order read with every figure, and the console output said to be for three machines
only; a sheet of three machines still runs the console's engine."""

import csv
import io
import os
import random

from driver import expect
from planned import reference
from scenarios_site import axe_violations
from serving import server

MACHINES = ["Saw", "Drill", "Mill", "Paint", "Dry", "Check", "Pack"]


def named_jobs(count, machines, seed):
    """count jobs, each a name and its times on machines machines, drawn from seed."""
    draw = random.Random(seed)
    return [[f"Part {at + 1}"] + [draw.randint(1, 99) for _ in range(machines)] for at in range(count)]


def sheet_file(page, jobs, header, name):
    """The jobs as a CSV file with a header, in the page's work folder."""
    out = io.StringIO()
    csv.writer(out, lineterminator="\r\n").writerows([header] + jobs)
    path = os.path.join(page.work, name)
    with open(path, "w", encoding="utf-8", newline="") as file:
        file.write(out.getvalue())
    return path


def summary_rows(page):
    """The summary's machines: each row's name, busy and idle time as written."""
    return page.script(
        "return [...document.querySelectorAll('#machines tr')].map("
        "    row => [...row.cells].map(cell => cell.textContent))"
    )


def comma(value):
    return f"{value:,}"


def machine_sheet(page, machines):
    jobs = named_jobs(20, len(machines), 7 + len(machines))
    path = sheet_file(page, jobs, ["Job"] + machines, f"shop-{len(machines)}.csv")
    said = page.run(lambda: page.open_file(path))
    times = [job[1:] for job in jobs]
    want = reference.figures(times, len(machines), list(range(len(jobs))))
    expect(
        "the status",
        said,
        f"Planned 20 jobs on {len(machines)} machines, in the order read; all done at {comma(want.finish)}.",
    )
    expect(
        "the summary",
        summary_rows(page),
        [[name, comma(busy), comma(idle)] for name, busy, idle in zip(machines, want.busy, want.idle)],
    )
    expect("the order", page.element("order").text.split(" \u2192 "), [job[0] for job in jobs])
    note = page.element("note")
    expect("the console output's note shown", note.is_displayed(), True)
    expect(
        "the console output's note",
        note.text,
        f"The console output exists for three machines only (A, B and C); this sheet has {len(machines)}. "
        "The summary, chart, table and orders above are for all of them.",
    )
    expect("no console output", page.shown(), "")
    expect(
        "nothing to save or copy shown",
        page.element("save").is_displayed() or page.element("output").is_displayed(),
        False,
    )
    body = page.script("return document.body.textContent")
    expect("never the console's words on numbers", "Invalid numeric input" in body, False)


def seven_machines(page):
    # A sheet of seven machines named by its header.
    machine_sheet(page, MACHINES)


def two_machines(page):
    machine_sheet(page, MACHINES[:2])


def three_named_machines(page):
    # Three machines, whatever their names, run the console's engine: its output is shown.
    jobs = named_jobs(5, 3, 3)
    path = sheet_file(page, jobs, ["Job", "A", "B", "C"], "shop-3.csv")
    page.run(lambda: page.open_file(path))
    expect("the exit status", page.exit_status(), 0)
    expect("the console output", page.shown().startswith("INPUT:"), True)
    expect("no note", page.element("note").is_displayed(), False)
    expect("the output shown", page.element("output").is_displayed(), True)


def twenty_machines_access(page):
    # axe-core finds nothing on a plan of 20 machines: the summary, both views of the chart with a bar
    # focused, the table and the orders, in the light and the dark scheme (served over HTTP, so that axe
    # reads the style sheets).
    machines = [f"Station {at + 1}" for at in range(20)]
    with server(page.site) as address:
        page.open(address)
        with open(os.environ["FLOWSHOP_AXE"], encoding="utf-8") as file:
            page.script(file.read())
        path = sheet_file(page, named_jobs(12, 20, 20), ["Job"] + machines, "shop-20.csv")
        page.run(lambda: page.open_file(path))
        page.wait_for(
            "the orders", lambda: page.script("return document.querySelectorAll('#orders tr[data-row]').length") >= 3
        )
        found = []
        for scheme in ("light", "dark"):
            page.driver.execute_cdp_cmd(
                "Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": scheme}]}
            )
            for state, action in (
                ("the run", None),
                ("a bar focused", lambda: page.script("document.querySelector('#gantt [role=gridcell]').focus()")),
                ("one row a machine", lambda: page.element("view-machines").click()),
            ):
                if action:
                    action()
                found += [f"{scheme}, after {state}: {violation}" for violation in axe_violations(page)]
            page.element("view-jobs").click()
        if found:
            raise AssertionError("axe-core found:\n" + "\n".join(found))


# The chart's proxies of bars: how many rows have them, whether each has one a machine, and where the
# last row's and the next-to-last row's bars are, against the canvas's height.
PROXY_ROWS = """
const rows = [...document.querySelectorAll('#gantt [role=row]')];
const tops = rows.map(row => parseFloat(row.querySelector('[role=gridcell]')?.style.top));
return {
  rows: rows.length,
  whole: rows.every(row => row.querySelectorAll('[role=gridcell]').length === arguments[0]),
  step: tops[tops.length - 1] - tops[tops.length - 2],
  last: tops[tops.length - 1],
  height: document.querySelector('#gantt canvas').getBoundingClientRect().height,
};
"""


# Counts the times the chart's grid showed assistive technology a row without cells.
EMPTY_ROWS_SEEN = """
window.emptyRowsSeen = 0;
const gantt = document.getElementById('gantt');
new MutationObserver(() => {
  for (const row of gantt.querySelectorAll('[role=row]:not([hidden])'))
    if (!row.querySelector('[role=gridcell]')) emptyRowsSeen++;
}).observe(gantt, {childList: true, subtree: true, attributes: true});
"""


def twenty_machines_proxies(page):
    # A chart of 20 machines makes its bars' proxies over several tasks after the canvas is shown: in the
    # end every row in view has one a machine, down to the foot of the canvas, and no row is shown without
    # its cells meanwhile.
    page.driver.set_window_size(1280, 1800)
    path = sheet_file(page, named_jobs(150, 20, 21), ["Job"] + [f"M{at + 1}" for at in range(20)], "shop-150.csv")
    page.open_file(path)
    page.wait_for("waiting for Run", lambda: page.state() == "waiting")
    page.script(EMPTY_ROWS_SEEN)
    page.run(lambda: page.element("run").click())

    def whole():
        got = page.script(PROXY_ROWS, 20)
        return got["rows"] > 20 and got["whole"] and got["last"] + 2 * got["step"] > got["height"]

    page.wait_for("every row in view with its 20 proxies", whole)
    expect("rows shown without cells", page.script("return emptyRowsSeen"), 0)


def unnamed_link(page):
    # A sheet of four machines without names: the page's address holds the sheet, which reopens as the
    # same plan (the console's data cannot hold it).
    path = sheet_file(page, [[3, 1, 4, 1], [5, 9, 2, 6], [5, 3, 5, 8]], ["Saw", "Drill", "Paint", "Pack"], "four.csv")
    said = page.run(lambda: page.open_file(path))
    expect("the status", said, "Planned 3 jobs on 4 machines, in the order read; all done at 33.")
    page.wait_for("a link", lambda: page.script("return location.hash").startswith("#sheet="))
    address = page.script("return location.href")
    page.driver.get("about:blank")
    page.driver.get(address)
    expect("reopened", page.wait_for_status(), said)
    expect("the machines", [row[0] for row in summary_rows(page)], ["Saw", "Drill", "Paint", "Pack"])


SCENARIOS = {
    "machines-seven": seven_machines,
    "machines-two": two_machines,
    "machines-three": three_named_machines,
    "machines-twenty-access": twenty_machines_access,
    "machines-twenty-proxies": twenty_machines_proxies,
    "machines-unnamed-link": unnamed_link,
}
