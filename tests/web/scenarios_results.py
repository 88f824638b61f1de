"""Browser scenarios of the results: the summary, table and chart of each case folder against the
reference's plan, the chart's keys and files, a large output, and saving and copying the output."""

import os
import random
import re
import struct
import xml.etree.ElementTree as ElementTree

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from charting import IN_VIEW, TWO_FRAMES, bar_words, chart_state, check_bars
from driver import EXAMPLE_DONE, SUCCEEDED, as_shown, expect
from planned import plan


def figures(page, name):
    # A case folder's data file, opened: the summary, the table and the chart's bars against the
    # plan of the end-to-end tests' reference for the same data.
    page.open_file(os.path.join(page.cases, name, "data.txt"))
    page.wait_for_status()
    page.wait_for("the case's output", lambda: page.shown() == as_shown(page.case(name, "stdout")))
    planned, rows = plan(page.case(name, "data.txt"))
    ends = [end for _, stages in planned for _, end in stages]
    makespan = max(ends + [0])
    # The order is written out up to 60 jobs, the rest left to the table.
    order = " → ".join(str(number) for number, _ in planned[:60]) if planned else "no jobs"
    if len(planned) > 60:
        order += f" → … ({len(planned) - 60:,} more jobs; the table below lists all)"
    expect("working order", page.element("order").text, order)
    expect("makespan", page.element("makespan").text, f"All jobs done at {makespan:,}.")
    busy = [sum(row[machine + 1] for row in rows) for machine in range(3)]
    machines = page.script("return [...document.querySelectorAll('#machines tr')].map(row => row.innerText)")
    expect(
        "busy and idle",
        machines,
        [f"{name}\t{busy[index]:,}\t{makespan - busy[index]:,}" for index, name in enumerate("ABC")],
    )
    if not planned:
        expect("chart shown", page.element("chart-section").is_displayed(), False)
        return
    # The table holds the rows near its view: in view and scrolled through a screen at a time, every
    # row is seen.
    rows_seen = {}
    page.script("const box = document.getElementById('times').parentElement; box.scrollIntoView(); box.scrollTop = 0")
    while True:
        page.script(TWO_FRAMES)
        for index, cells in page.script(
            "return [...document.querySelectorAll('#times tbody tr[aria-rowindex]')].map(row =>"
            "    [Number(row.getAttribute('aria-rowindex')),"
            "     [...row.cells].map(cell => Number(cell.textContent.replaceAll(',', '')))])"
        ):
            rows_seen[index] = cells
        if not page.script(
            "const box = document.getElementById('times').parentElement;"
            "if (box.scrollTop + box.clientHeight >= box.scrollHeight - 1) return false;"
            "box.scrollTop += box.clientHeight; return true;"
        ):
            break
    times = [rows_seen[index] for index in sorted(rows_seen)]
    expect(
        "times table",
        times,
        [[number] + [moment for stage in stages for moment in stage] for number, stages in planned],
    )
    # The chart's grid has a row a job; scrolled through a screen at a time, every bar's proxy is
    # seen, naming its job, machine, start and end, where the scale puts it, each row below the one
    # before, and the canvas drawn in the machine's colour under every bar wide enough to tell.
    expect("rows", page.script(ROW_COUNT), str(len(planned)))
    page.script("document.getElementById('gantt').scrollTop = 0")
    seen = {}
    tops = {}
    while True:
        page.script(TWO_FRAMES)
        state = chart_state(page)
        _, checked = check_bars(state, planned, f"scrolled to {state['scroll']}")
        seen.update(checked)
        for bar, _, _, y, *_ in state["bars"]:
            tops.setdefault(int(bar.split("-")[1]), set()).add(y + state["scroll"])
        if not page.script(SCROLL_ON):
            break
    expect(
        "bars seen", sorted(seen), sorted(f"bar-{row}-{machine}" for row in range(len(planned)) for machine in range(3))
    )
    above = None
    for row in range(len(planned)):
        if len(tops[row]) != 1 or (above is not None and min(tops[row]) <= above):
            raise AssertionError(f"row {row + 1} is not one row below the one above: {tops[row]}, {above}")
        above = min(tops[row])
    if not any(seen.values()):
        raise AssertionError("no bar's colour seen on the canvas")


ROW_COUNT = "return document.querySelector('#gantt [role=grid]').getAttribute('aria-rowcount')"
# Scrolls the chart's box on by a screen of rows; answers whether it moved.
SCROLL_ON = """
const gantt = document.getElementById('gantt');
const before = gantt.scrollTop;
gantt.scrollTop += gantt.clientHeight - 28 - 20;
return gantt.scrollTop > before;
"""


def chart(page):
    # The chart's bars: focus and the arrow keys, hover, and both exports.
    keys = ActionChains(page.driver)
    for _ in range(40):
        keys.send_keys(Keys.TAB).perform()
        if page.driver.switch_to.active_element.get_attribute("id") == "bar-0-0":
            break
    else:
        raise AssertionError("no bar of the chart takes focus from the keyboard")
    expect("tip", page.element("tip").text, "Job 4 on machine A: from 0 to 6.")
    for key, tip in (
        (Keys.ARROW_RIGHT, "Job 4 on machine B: from 6 to 12."),
        (Keys.ARROW_DOWN, "Job 1 on machine B: from 12 to 18."),
        (Keys.END, "Job 3 on machine B: from 25 to 27."),
        (Keys.ARROW_RIGHT, "Job 3 on machine C: from 29 to 36."),
    ):
        keys.send_keys(key).perform()
        expect("tip", page.element("tip").text, tip)
    ActionChains(page.driver).move_to_element(page.element("bar-2-0")).perform()
    expect("tip on hover", page.element("tip").text, "Job 5 on machine A: from 9 to 16.")
    picture = ElementTree.fromstring(page.saved("save-svg", "flowshop-chart.svg"))
    space = "{http://www.w3.org/2000/svg}"
    bars = [rect for rect in picture.iter(space + "rect") if "bar" in rect.get("class", "")]
    expect("bars in the SVG file", len(bars), 15)
    png = page.saved("save-png", "flowshop-chart.png")
    expect("PNG signature", png[:8], b"\x89PNG\r\n\x1a\n")
    expect("PNG size", struct.unpack(">II", png[16:24]), (1000, 76 + 32 + 5 * 20 + 8))


# Counts the output's characters in the page at the moment the status says done.
SHOWN_AT_DONE = """
window.shownAtDone = null;
const status = document.getElementById('status');
new MutationObserver(() => {
  if (status.dataset.state === 'done' && shownAtDone === null)
    shownAtDone = document.getElementById('output').textContent.length +
      document.getElementById('text-chart').textContent.length;
}).observe(status, {attributes: true, childList: true, subtree: true, characterData: true});
"""


def large(page):
    # 3000 jobs, 28 MB of output: the page shows its first part with a note of how much there
    # is, and saves all of it, the bytes node's run of the same build writes. The chart draws
    # the rows in view first, and the rest as they scroll into view.
    jobs = random.Random(3000)
    data = b"".join(b"%d %d %d\r\n" % (jobs.randint(1, 9), jobs.randint(1, 9), jobs.randint(1, 9)) for _ in range(3000))
    whole = page.node_run(data)
    path = os.path.join(page.work, "large.txt")
    with open(path, "wb") as file:
        file.write(data)
    page.open_file(path)
    page.wait_for("waiting for Run", lambda: page.state() == "waiting")
    page.script(SHOWN_AT_DONE)
    status = page.run(lambda: page.element("run").click())
    shown = page.shown()
    # The output comes into the page over several tasks; the status says done once all of it is in.
    expect("the output's characters when the status said done", page.script("return shownAtDone"), len(shown))
    part = len(shown.replace("\n", "\r\n"))
    if not (0 < part <= 1 << 20 and as_shown(whole).startswith(shown) and shown.endswith("\n")):
        raise AssertionError(f"shown: {part} bytes, not whole lines from the start of the output, at most 1 MiB")
    lines = shown.count("\n")
    expect(
        "note",
        page.element("note").text,
        f"The output is {len(whole):,} bytes: only its first {part:,} bytes ({lines:,} lines) are shown here. "
        "Save output keeps all of it.",
    )
    expect("saved bytes", page.saved(), whole)
    planned, _ = plan(data)
    expect("makespan", page.element("makespan").text, f"All jobs done at {planned[-1][1][2][1]:,}.")
    expect("status", status, f"Planned 3,000 jobs; all done at {planned[-1][1][2][1]:,}.\n" + SUCCEEDED)
    # The table holds the rows in view and a margin, and tells the whole count (two header rows).
    expect("table rows", page.element("times").get_attribute("aria-rowcount"), str(3000 + 2))
    drawn = page.script("return document.querySelectorAll('#times tbody tr[aria-rowindex]').length")
    if not 0 < drawn < 3000:
        raise AssertionError(f"{drawn} table rows drawn at first: not a window of them")
    drawn = page.script("return document.querySelectorAll('#gantt [role=gridcell]').length")
    if not 0 < drawn < 3 * 3000:
        raise AssertionError(f"{drawn} bars with proxies at first: not the rows in view")
    expect("the grid's rows", page.script(ROW_COUNT), "3000")
    page.script("const gantt = document.getElementById('gantt'); gantt.scrollTop = gantt.scrollHeight;")
    page.wait_for(
        "the last row's proxies", lambda: page.script("return document.getElementById('bar-2999-2') !== null")
    )
    expect("last bar", page.element("bar-2999-2").get_attribute("data-job"), str(planned[-1][0]))
    # Scrolled through in steps, the chart has a proxy for every bar in view and drops the others:
    # at the end, few proxies.
    for step in range(21):
        page.script(
            f"const gantt = document.getElementById('gantt'); gantt.scrollTop = gantt.scrollHeight * {step} / 20;"
        )
        page.wait_for(f"the rows in view drawn at step {step}", lambda: not page.script(MISSING_IN_VIEW))
    drawn = page.script("return document.querySelectorAll('#gantt [role=gridcell]').length")
    if not 0 < drawn <= 3 * 3000 / 6:
        raise AssertionError(f"{drawn} proxies after scrolling to the end: the rows out of view are kept")
    # A bar's arrow keys reach a row out of view, the view follows, and the focused bar stays when its
    # row scrolls away.
    page.script("const gantt = document.getElementById('gantt'); gantt.scrollTop = 0;")
    page.wait_for("the first row drawn", lambda: not page.script(MISSING_IN_VIEW))
    page.script("document.getElementById('bar-0-0').focus()")
    ActionChains(page.driver).send_keys(Keys.END).perform()
    expect("focused after End", page.driver.switch_to.active_element.get_attribute("id"), "bar-2999-0")
    expect("End's row in view", page.script(IN_VIEW, "bar-2999-0"), True)
    page.script("const gantt = document.getElementById('gantt'); gantt.scrollTop = 0;")
    page.wait_for("the first rows drawn again", lambda: not page.script(MISSING_IN_VIEW))
    expect("focused after scrolling away", page.driver.switch_to.active_element.get_attribute("id"), "bar-2999-0")


# The jobs (working positions) of the chart's rows in its box's view whose bars have no proxy.
MISSING_IN_VIEW = """
const gantt = document.getElementById('gantt');
const count = 3000;
const first = Math.floor(gantt.scrollTop / 20);
const last = Math.min(count - 1, Math.floor((gantt.scrollTop + gantt.clientHeight - 28) / 20) - 1);
const missing = [];
for (let job = first; job <= last; job++)
  for (let machine = 0; machine < 3; machine++)
    if (!document.getElementById(`bar-${job}-${machine}`)) missing.push(job);
return missing;
"""


def save(page):
    # The saved file holds the tool's bytes exactly, CR LF kept.
    expect("saved bytes", page.saved(), page.case("example", "stdout"))


def copy(page):
    # Copy output puts the tool's text on the clipboard, CR LF kept: through the clipboard's own
    # call, and through the copy command where writing to the clipboard is refused.
    want = page.case("example", "stdout").decode()
    for write in ("granted", "denied"):
        page.permit("clipboard-read", "granted")
        page.permit("clipboard-write", "granted")
        page.driver.execute_async_script("navigator.clipboard.writeText('').then(arguments[0]);")
        page.permit("clipboard-write", write)
        page.element("copy").click()
        page.wait_for("copied", lambda: page.element("copied").text == "Output copied.")
        expect(f"copied text, writing {write}", page.copied(), want)
        expect("status after copying", page.element("status").text, EXAMPLE_DONE)
        page.script("document.getElementById('copied').textContent = '';")


# Every number the page writes: thousands apart by commas, as model/format.js writes them.
WRITTEN = re.compile(r"-?\d{1,3}(,\d{3})*")
# Records each text the chart's canvas paints, its axis's times among them.
RECORD_PAINTED = """
window.painted = [];
const fill = CanvasRenderingContext2D.prototype.fillText;
CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
  window.painted.push(String(text));
  return fill.call(this, text, ...rest);
};
"""


def numbers_written(page):
    # Times over 10,000 are written one way in the chart's axis, its From and To boxes, the table
    # and the summary: 12,345. The boxes take a time typed either way.
    data = "12000 15000 11000\n13000 10500 14000\n11500 16000 12500\n14500 11000 13500\n"
    planned, rows = plan(data.encode())
    finish = max(end for _, stages in planned for _, end in stages)
    page.script(RECORD_PAINTED)
    page.type_data(data)
    page.run(lambda: page.element("run").click())
    expect("summary", page.element("makespan").text, f"All jobs done at {finish:,}.")
    busy = [sum(row[machine + 1] for row in rows) for machine in range(3)]
    expect(
        "summary's machines",
        page.script("return [...document.querySelectorAll('#machines td')].map(cell => cell.textContent)"),
        [written for time in busy for written in (f"{time:,}", f"{finish - time:,}")],
    )
    first = "return [...document.querySelectorAll('#times tbody tr[aria-rowindex] td')].map(cell => cell.textContent)"
    page.wait_for("the table's rows", lambda: page.script(first))
    expect("table", page.script(first)[:6], [f"{time:,}" for stage in planned[0][1] for time in stage])
    expect(
        "From and To",
        [page.element(box).get_attribute("value") for box in ("range-from", "range-to")],
        ["0", f"{finish:,}"],
    )
    number, stages = planned[0]
    expect("a bar's words", page.element("bar-0-0").get_attribute("aria-label"), bar_words(number, 0, *stages[0]))
    axis = [text for text in page.script("return window.painted") if re.fullmatch(r"[-\d.,]+", text)]
    if not axis or not all(WRITTEN.fullmatch(text) for text in axis):
        raise AssertionError(f"the chart's axis writes its times otherwise: {axis}")
    if not any(int(text.replace(",", "")) >= 10000 for text in axis):
        raise AssertionError(f"no time of 10,000 or more on the chart's axis: {axis}")
    for box, typed in (("range-from", "20,000"), ("range-to", "30000")):
        page.element(box).clear()
        page.element(box).send_keys(typed)
    page.element("range-to").send_keys(Keys.ENTER)
    page.wait_for("the range typed", lambda: page.element("range-to").get_attribute("value") == "30,000")
    expect("From", page.element("range-from").get_attribute("value"), "20,000")


SCENARIOS = {
    "figures": figures,
    "chart": chart,
    "large": large,
    "save": save,
    "copy": copy,
    "numbers-written": numbers_written,
}
