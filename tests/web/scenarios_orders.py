#!/usr/bin/python3
"""How good the rule's order is, in headless chromium: the example's orders side by side, the
planner's own order, a change of data during a search and the address that shares a plan. One
scenario per call, driven by browser.py's Page; the figures expected come from the end-to-end
tests' reference (planned.py).

Each is its own ctest test through browser.py, which names them.
"""
import base64
from decimal import ROUND_HALF_UP, Decimal
import os
import random

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from driver import EXAMPLE_DONE, expect
from planned import finish, in_order, plan, reference
from scenarios_sheets import paste
from serving import server

EXAMPLE = b"3 6 2\n5 2 4\n1 2 7\n6 6 3\n7 5 2\n"
EXAMPLE_VERDICT = (
    "This order is done at 36. The best possible is 28, proven: 1 \u2192 3 \u2192 4 \u2192 5 \u2192 2, 8 sooner (22%)."
)


def verdict(page):
    return page.element("verdict").get_attribute("data-state")


def wait_verdict(page, state):
    page.wait_for(f"the search {state}", lambda: verdict(page) == state)
    return page.element("verdict").get_attribute("textContent")


def rows(page):
    """The comparison, by row: its order (job numbers, from the line under its figures) and its
    figures (done at, idle A, B, C, mean flow) once the engine gave them."""
    return page.script(
        "const rows = {};"
        "for (const row of document.querySelectorAll('#orders tbody tr[data-row]')) {"
        "  const cells = [...row.cells].map(cell => cell.textContent);"
        "  const order = document.querySelector(`#orders [data-order-of='${row.dataset.row}'] .numbers`);"
        "  rows[row.dataset.row] = {order: order.textContent.split(' \u2192 ').map(Number),"
        "      figures: cells.slice(1, 6).map(text => Number(text.replace(/,/g, '')))};"
        "}"
        "return rows;"
    )


def wait_row(page, row, order):
    """Waits until the row holds order with its figures, and answers them."""

    def ready():
        got = rows(page).get(row)
        return (
            got is not None
            and got["order"] == order
            and all(isinstance(value, (int, float)) and value == value for value in got["figures"])
        )

    page.wait_for(f"the row {row} with {order}", ready)
    return rows(page)[row]["figures"]


def times_table(page):
    return page.script(
        "return [...document.querySelectorAll('#times tbody tr')].map("
        "    row => [...row.cells].map(cell => Number(cell.textContent.replaceAll(',', ''))))"
    )


def expected_table(data, order):
    return [[number] + [moment for stage in stages for moment in stage] for number, stages in in_order(data, order)]


def show(page, row):
    page.driver.find_element(By.CSS_SELECTOR, f"#orders tr[data-row='{row}'] input[type='radio']").click()


def expected_figures(data, order):
    """Done at, idle on A, B and C and the mean flow time of order, from the reference's end times."""
    ordered = in_order(data, order)
    done = finish(ordered)
    jobs = plan(data)[1]
    busy = [sum(job[machine + 1] for job in jobs) for machine in range(3)]
    flow = sum(stages[2][1] for _, stages in ordered) / len(ordered)
    return [done] + [done - time for time in busy] + [round(flow, 2)]


def set_data(page, data):
    """The data typed at once, as a paste would put it."""
    page.script(
        "const area = document.getElementById('data'); area.value = arguments[0];"
        "area.dispatchEvent(new Event('input', {bubbles: true}));",
        data.decode(),
    )


def wait_figures(page, row, order, want):
    """Waits until the row holds order with the figures want (those of the data now)."""
    page.wait_for(
        f"the row {row} with {order} and {want}", lambda: rows(page).get(row) == {"order": order, "figures": want}
    )


def wait_rule_figures(page, data):
    """Waits until the rule's row has the figures of data (its order may be written in part)."""
    want = expected_figures(data, [number for number, _ in plan(data)[0]])
    page.wait_for("the rule's figures", lambda: rows(page).get("rule", {}).get("figures") == want)


def seeded_plan(jobs, seed=1):
    """jobs jobs of times 1 to 99 from a seeded linear congruential draw."""
    draw = seed
    lines = []
    for _ in range(jobs):
        times = []
        for _ in range(3):
            draw = (draw * 1103515245 + 12345) % 2147483648
            times.append(1 + (draw >> 8) % 99)
        lines.append(b"%d %d %d\n" % tuple(times))
    return b"".join(lines)


def run_waiting(page, data):
    """Data past the live limit, typed: the page waits for Run; Run, and wait for the run's end."""
    set_data(page, data)
    page.wait_for("waiting for Run", lambda: page.state() == "waiting")
    page.run(lambda: page.element("run").click())


def slow_plan():
    """100 jobs of close times on the three machines whose search runs for seconds (a seeded
    linear congruential draw)."""
    draw = 13
    lines = []
    for _ in range(100):
        draw = (draw * 1103515245 + 12345) % 2147483648
        base = 6 + draw % 89
        times = []
        for _ in range(3):
            draw = (draw * 1103515245 + 12345) % 2147483648
            times.append(base - 5 + draw % 11)
        lines.append(b"%d %d %d\n" % tuple(times))
    return b"".join(lines)


def example(page):
    # The example: the rule's order is done at 36, the best at 28, proven; each row's figures are
    # the reference's for its order, and showing one draws it in the table while the console's
    # output stays the rule's.
    expect("status", page.element("status").text, EXAMPLE_DONE)
    said = wait_verdict(page, "proven")
    if not said.startswith(EXAMPLE_VERDICT + " Searched for "):
        raise AssertionError(f"the verdict: {said!r}")
    rule_order = [number for number, _ in plan(EXAMPLE)[0]]
    expect("the rule's order", rule_order, [4, 1, 5, 2, 3])
    expect("the rule's figures", wait_row(page, "rule", rule_order), expected_figures(EXAMPLE, rule_order))
    best = rows(page)["best"]["order"]
    expect("the best order's figures", wait_row(page, "best", best), expected_figures(EXAMPLE, best))
    expect("the best finish", finish(in_order(EXAMPLE, best)), 28)
    neh = rows(page)["neh"]["order"]
    expect("NEH's figures", wait_row(page, "neh", neh), expected_figures(EXAMPLE, neh))
    output = page.shown()
    show(page, "best")
    page.wait_for("the best order drawn", lambda: times_table(page) == expected_table(EXAMPLE, best))
    bars = page.script("return document.querySelectorAll('#gantt [role=gridcell]').length")
    expect("bars drawn", bars, 15)
    expect("the console's output", page.shown(), output)
    show(page, "rule")
    page.wait_for("the rule's order drawn", lambda: times_table(page) == expected_table(EXAMPLE, rule_order))
    os.makedirs(page.shots, exist_ok=True)
    page.script("document.getElementById('orders-section').scrollIntoView()")
    page.driver.save_screenshot(os.path.join(page.shots, "orders.png"))


def own(page):
    # The planner's own order: a job moved with the keyboard, an order typed, and typed orders
    # that are no order of the jobs refused, each with its reason, the last good order kept.
    wait_verdict(page, "proven")
    wait_row(page, "own", [4, 1, 5, 2, 3])
    page.element("own-jobs").find_element(By.CSS_SELECTOR, "li[data-job='4'] button.down").send_keys(Keys.ENTER)
    moved = [1, 4, 5, 2, 3]
    expect("moved down", wait_row(page, "own", moved), expected_figures(EXAMPLE, moved))
    page.wait_for("own order drawn", lambda: times_table(page) == expected_table(EXAMPLE, moved))
    # The focus stays on the moved job's button, so that Enter again moves it on.
    page.driver.switch_to.active_element.send_keys(Keys.ENTER)
    moved = [1, 5, 4, 2, 3]
    expect("moved down again", wait_row(page, "own", moved), expected_figures(EXAMPLE, moved))
    page.element("own-jobs").find_element(By.CSS_SELECTOR, "li[data-job='2'] button.up").send_keys(Keys.SPACE)
    moved = [1, 5, 2, 4, 3]
    expect("moved up", wait_row(page, "own", moved), expected_figures(EXAMPLE, moved))
    typed = page.element("own-typed")
    typed.clear()
    typed.send_keys("3 1 4 5 2", Keys.ENTER)
    expect("typed", wait_row(page, "own", [3, 1, 4, 5, 2]), expected_figures(EXAMPLE, [3, 1, 4, 5, 2]))
    expect("no problem", page.element("own-problem").text, "")
    for text, reason in (
        ("3 1 4 5", "job 2 is missing."),
        ("3 1 4", "jobs 2, 5 are missing."),
        ("3 1 4 5 5", "job 5 comes more than once."),
        ("3 1 4 5 9", "there is no job 9: the jobs are 1 to 5."),
        ("3 1 4 5 0", "there is no job 0: the jobs are 1 to 5."),
        ("3 1 4 5 2.5", "\u201c2.5\u201d is not a whole number."),
        ("3 1 x 5 2", "\u201cx\u201d is not a whole number."),
        ("-1 -2 -3 -4 -5", "there is no job -1: the jobs are 1 to 5."),
        ("3 1 4 5 -2", "there is no job -2: the jobs are 1 to 5."),
        ("", "type the job numbers in the order you want, such as 3 1 4 5 2."),
    ):
        typed.clear()
        typed.send_keys(text, Keys.ENTER)
        page.wait_for(f"{text!r} refused", lambda: page.element("own-problem").text != "")
        expect(f"refusal of {text!r}", page.element("own-problem").text, "This order is not used: " + reason)
        expect("the order kept", rows(page)["own"]["order"], [3, 1, 4, 5, 2])
        page.script("document.getElementById('own-problem').textContent = '';")


def own_long(page):
    # The own order of 1000 jobs comes into its box when the planner goes to type there, not in the
    # frame that shows the results; typed, it is used.
    data = seeded_plan(1000, 4)
    rule = [number for number, _ in plan(data)[0]]
    run_waiting(page, data)
    wait_rule_figures(page, data)
    typed = page.element("own-typed")
    expect(
        "the box before",
        [typed.get_property("value"), typed.get_attribute("placeholder")],
        ["", "Click or tab here for the order of 1,000 jobs"],
    )
    typed.click()
    expect("the box once clicked", typed.get_property("value"), " ".join(map(str, rule)))
    expect("its word gone", typed.get_attribute("placeholder"), "")
    moved = rule[-1:] + rule[:-1]
    typed.clear()
    typed.send_keys(" ".join(map(str, moved)), Keys.ENTER)
    want = expected_figures(data, moved)
    page.wait_for("the typed order used", lambda: rows(page)["own"]["figures"] == want)
    expect("no problem", page.element("own-problem").text, "")
    # The box kept the focus: it holds the order used at once.
    expect("the box after", typed.get_property("value"), " ".join(map(str, moved)))


def change(page):
    # A search that runs for seconds: Stop ends it with what it found, claiming no proof; a
    # change of data during another stops that one, and the section answers for the new data.
    data = slow_plan()
    set_data(page, data)
    page.wait_for(
        "the search under way", lambda: verdict(page) == "searching" and page.element("search-stop").is_displayed()
    )
    page.wait_for("its progress", lambda: page.element("progress").text.startswith("Searching: "))
    page.element("search-stop").click()
    said = wait_verdict(page, "stopped")
    if "until you stopped it" not in said or "No order can be done before" not in said or "proven" in said:
        raise AssertionError(f"the verdict after Stop: {said!r}")
    expect("Stop hidden", page.element("search-stop").is_displayed(), False)
    set_data(page, data + b"\n")
    page.wait_for("the search under way again", lambda: verdict(page) == "searching")
    set_data(page, EXAMPLE)
    said = wait_verdict(page, "proven")
    if not said.startswith(EXAMPLE_VERDICT):
        raise AssertionError(f"the verdict after the change: {said!r}")
    expect("the rule's row", wait_row(page, "rule", [4, 1, 5, 2, 3])[0], 36)
    expect("the best row", rows(page)["best"]["figures"][0], 28)
    expect("no row of the old data", len(rows(page)["own"]["order"]), 5)


def link(page):
    # The page's address holds the plan and the planner's order: a link reopens both, from file://
    # and over HTTP; an address that holds no plan leaves the example, and a large plan says that
    # it is too large for a link.
    data = b"2 9 4\n8 1 6\n5 5 5\n1 7 3\n"
    set_data(page, data)
    page.wait_for("the new plan", lambda: len(rows(page).get("own", {"order": []})["order"]) == 4)
    typed = page.element("own-typed")
    typed.clear()
    typed.send_keys("2 4 1 3", Keys.ENTER)
    wait_row(page, "own", [2, 4, 1, 3])
    address = page.script("return location.href")
    expect(
        "the address",
        address.split("#", 1)[1],
        "data=" + base64.urlsafe_b64encode(data).decode().rstrip("=") + "&order=2.4.1.3",
    )
    page.driver.get("about:blank")
    page.driver.get(address)
    page.wait_for_status()
    expect("the data reopened", page.element("data").get_attribute("value"), data.decode())
    expect("the order reopened", wait_row(page, "own", [2, 4, 1, 3]), expected_figures(data, [2, 4, 1, 3]))
    with server(page.site) as site:
        page.driver.get(site + "index.html#" + address.split("#", 1)[1])
        page.wait_for_status()
        expect("over HTTP", wait_row(page, "own", [2, 4, 1, 3]), expected_figures(data, [2, 4, 1, 3]))
        wait_verdict(page, "proven")
    base = address.split("#", 1)[0]
    for hash in ("#data=!!", "#data=" + base64.urlsafe_b64encode(b"\xff\xfe").decode().rstrip("="), "#run=alert(1)"):
        page.driver.get("about:blank")
        page.driver.get(base + hash)
        page.wait_for_status()
        expect(f"{hash}: the example", page.element("data").get_attribute("value"), EXAMPLE.decode())
        expect(
            f"{hash}: said",
            page.element("share").text,
            "The page's address holds no plan it can read: the example is shown instead.",
        )
    large = b"".join(b"%d 2 3\n" % job for job in range(1, 251))
    set_data(page, large)
    page.wait_for("the large plan", lambda: len(rows(page).get("rule", {"order": []})["order"]) == 21)
    page.wait_for("too large", lambda: "too large for a link" in page.element("share").text)
    expect("no plan in the address", page.script("return location.hash"), "")


CLASSICAL = ("johnson", "cds", "palmer")


def classical(page):
    # The classical rules beside the others, with the orders worked by hand in the engine's unit
    # tests (Johnson's rule on A+B and B+C; CDS, which keeps (A+B, B+C) here; Palmer's slopes), the
    # reference's figures for each, and each drawn on demand.
    wait_verdict(page, "proven")
    for row, order in (("johnson", [3, 4, 1, 5, 2]), ("cds", [3, 4, 1, 5, 2]), ("palmer", [3, 1, 2, 4, 5])):
        expect(row, wait_row(page, row, order), expected_figures(EXAMPLE, order))
    names = page.script(
        "return [...document.querySelectorAll('#orders tbody tr[data-row] th')].map(name => name.textContent)"
    )
    expect(
        "the rows",
        names,
        [
            "The rule's",
            "Best found (best possible)",
            "NEH's",
            "Johnson's rule",
            "CDS (A+B, B+C)",
            "Palmer's slopes",
            "Yours",
        ],
    )
    show(page, "palmer")
    page.wait_for("Palmer's order drawn", lambda: times_table(page) == expected_table(EXAMPLE, [3, 1, 2, 4, 5]))
    expect("what is drawn", page.element("drawn").text, "The chart and the table below show Palmer's slope order.")


def out_of_date(page):
    # Data past the live limit, edited: the orders' rows say that they are out of date and the
    # planner's own order cannot be moved or typed, since it would be built from the old times,
    # until Run makes them current.
    data = b"".join(line.ljust(59) + b"\n" for line in seeded_plan(150, 2).splitlines())
    run_waiting(page, data)
    wait_rule_figures(page, data)
    expect("current rows", page.element("orders-section").get_attribute("data-stale"), None)
    set_data(page, data + b"1 1 1\n")
    page.wait_for("waiting for Run", lambda: page.state() == "waiting")
    expect("rows marked", page.element("orders-section").get_attribute("data-stale"), "true")
    editor = page.script(
        "return {buttons: [...document.querySelectorAll('#own-jobs button')].filter(b => !b.disabled).length,"
        "  typed: document.getElementById('own-typed').disabled,"
        "  use: document.querySelector('#own-form [type=submit]').disabled}"
    )
    expect("the editor off", editor, {"buttons": 0, "typed": True, "use": True})
    page.run(lambda: page.element("run").click())
    wait_rule_figures(page, data + b"1 1 1\n")
    expect("current again", page.element("orders-section").get_attribute("data-stale"), None)
    expect("the editor on", page.element("own-typed").is_enabled(), True)


def kept(page):
    # The planner's own order, typed or moved, is kept across edits while the plan has the same
    # jobs, with the new data's figures; when the jobs change, a word says that it starts again
    # from the rule's order.
    wait_verdict(page, "proven")
    typed = page.element("own-typed")
    typed.clear()
    typed.send_keys("3 1 4 5 2", Keys.ENTER)
    wait_row(page, "own", [3, 1, 4, 5, 2])
    edited = EXAMPLE.replace(b"6 6 3", b"6 6 9")
    set_data(page, edited)
    wait_figures(page, "own", [3, 1, 4, 5, 2], expected_figures(edited, [3, 1, 4, 5, 2]))
    expect("no word", page.element("own-problem").text, "")
    page.element("own-jobs").find_element(By.CSS_SELECTOR, "li[data-job='1'] button.down").send_keys(Keys.ENTER)
    wait_figures(page, "own", [3, 4, 1, 5, 2], expected_figures(edited, [3, 4, 1, 5, 2]))
    again = edited.replace(b"7 5 2", b"7 5 1")
    set_data(page, again)
    wait_figures(page, "own", [3, 4, 1, 5, 2], expected_figures(again, [3, 4, 1, 5, 2]))
    grown = again + b"2 2 2\n"
    set_data(page, grown)
    rule = [number for number, _ in plan(grown)[0]]
    wait_figures(page, "own", rule, expected_figures(grown, rule))
    expect(
        "the word",
        page.element("own-problem").text,
        "Your order was for 5 jobs and the data now has 6: it starts again from the rule's order.",
    )


def link_bytes(page):
    # A link reopens the very bytes it was made from: a byte above 127 after a job's numbers, CR LF
    # line ends, Ctrl-Z and then 0xFF. The page writes the same address again, and the run's output
    # is node's for those bytes. Data that makes no plan leaves no link behind.
    blank = page.script("return location.href").split("#", 1)[0]
    for name, data in (
        ("above 127", b"3 6 2 \xe9t\xe9\n5 2 4\n1 2 7\n"),
        ("CR LF", b"3 6 2\r\n5 2 4\r\n1 2 7\r\n"),
        ("Ctrl-Z, 0xFF", b"3 6 2\n5 2 4\n1 2 7\n\x1a\xff"),
    ):
        page.driver.get("about:blank")
        page.driver.get(blank)
        page.wait_for_status()
        path = os.path.join(page.work, "linked.txt")
        with open(path, "wb") as file:
            file.write(data)
        page.run(lambda: page.open_file(path))
        page.wait_for(f"{name}: the address", lambda: "#data=" in page.script("return location.href"))
        address = page.script("return location.href")
        expect(f"{name}: the bytes", address.split("#data=", 1)[1], base64.urlsafe_b64encode(data).decode().rstrip("="))
        page.driver.get("about:blank")
        page.driver.get(address)
        page.wait_for_status()
        expect(f"{name}: the output", page.shown(), node_output(page, data))
        page.wait_for(f"{name}: the address again", lambda: page.element("share").text.startswith("This page's"))
        expect(f"{name}: the same address", page.script("return location.href"), address)
    # Data that makes no plan makes no link: the address no longer holds the last plan's.
    path = os.path.join(page.work, "marked.txt")
    with open(path, "wb") as file:
        file.write(b"\xef\xbb\xbf3 6 2\n5 2 4\n")
    page.run(lambda: page.open_file(path))
    expect("no plan, no link", page.script("return location.hash"), "")


def node_output(page, data):
    """The output as the page shows it of node's run of data."""
    return page.node_run(data).decode("utf-8", "replace").replace("\r\n", "\n")


def focus(page):
    # A job moved to the top (or the bottom) keeps the focus on the button pressed, so that the
    # next press does nothing rather than move it back.
    wait_row(page, "own", [4, 1, 5, 2, 3])
    jobs = page.element("own-jobs")
    jobs.find_element(By.CSS_SELECTOR, "li[data-job='1'] button.up").send_keys(Keys.SPACE)
    wait_row(page, "own", [1, 4, 5, 2, 3])
    active = page.driver.switch_to.active_element
    expect("the focus at the top", active.get_attribute("aria-label"), "Move job 1 up")
    active.send_keys(Keys.SPACE)
    # Had that moved job 1 back down, Down would now take it to third place.
    jobs.find_element(By.CSS_SELECTOR, "li[data-job='2'] button.down").send_keys(Keys.SPACE)
    wait_row(page, "own", [1, 4, 5, 3, 2])
    active = page.driver.switch_to.active_element
    expect("the focus at the bottom", active.get_attribute("aria-label"), "Move job 2 down")
    active.send_keys(Keys.SPACE)
    jobs.find_element(By.CSS_SELECTOR, "li[data-job='1'] button.down").send_keys(Keys.ENTER)
    expect("each press", wait_row(page, "own", [4, 1, 5, 3, 2]), expected_figures(EXAMPLE, [4, 1, 5, 3, 2]))


def touch(page):
    # A job dragged by touch onto another goes to its place. The search ends first, so that no row
    # it adds moves the list between measuring it and dragging.
    wait_row(page, "own", [4, 1, 5, 2, 3])
    wait_verdict(page, "proven")
    page.script("document.getElementById('own-jobs').scrollIntoView({block: 'center'})")

    def centre(job):
        return page.script(
            "const box = document.querySelector(`#own-jobs li[data-job='${arguments[0]}'] .job`)"
            "    .getBoundingClientRect();"
            "return [box.left + box.width / 2, box.top + box.height / 2];",
            job,
        )

    (x, y), (to_x, to_y) = centre(4), centre(2)
    cdp = page.driver.execute_cdp_cmd
    cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    for step in range(1, 11):
        point = {"x": x + (to_x - x) * step / 10, "y": y + (to_y - y) * step / 10}
        cdp("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [point]})
    cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    expect("dragged", wait_row(page, "own", [1, 5, 2, 4, 3]), expected_figures(EXAMPLE, [1, 5, 2, 4, 3]))


# Each figure cell of the orders' rows that a scrolling box or the window cuts off, by row.
CUT_FIGURES = """
const cut = [];
const view = document.documentElement.clientWidth;
for (const row of document.querySelectorAll('#orders tbody tr[data-row]'))
  for (const cell of row.cells) {
    if (cell.classList.contains('order')) continue;
    const box = cell.getBoundingClientRect();
    let left = 0, right = view;
    for (let around = cell.parentElement; around; around = around.parentElement)
      if (getComputedStyle(around).overflowX !== 'visible') {
        const edges = around.getBoundingClientRect();
        left = Math.max(left, edges.left);
        right = Math.min(right, edges.right);
      }
    if (box.left < left - 0.5 || box.right > right + 0.5) cut.push(row.dataset.row + ': ' + cell.textContent);
  }
return cut;
"""

# The lines of text a row's heading takes: the middles of its text's boxes, apart by more than a
# few pixels.
HEADING_LINES = """
const heading = document.querySelector(`#orders tr[data-row='${arguments[0]}'] th`);
const walker = document.createTreeWalker(heading, NodeFilter.SHOW_TEXT);
const middles = [];
for (let text = walker.nextNode(); text; text = walker.nextNode()) {
  const range = document.createRange();
  range.selectNodeContents(text);
  for (const box of range.getClientRects()) middles.push((box.top + box.bottom) / 2);
}
middles.sort((a, b) => a - b);
return middles.filter((middle, at) => at === 0 || middle - middles[at - 1] > 6).length;
"""


def layout(page):
    # 50 jobs at 1280 and at 390 px: every figure in view with no box that scrolls sideways, the
    # best row's name on at most two lines, each order cut after 20 jobs with the whole order on
    # demand, and the own order a numbered list, one job a line.
    data = seeded_plan(50, 3)
    page.driver.set_window_size(1280, 900)
    set_data(page, data)
    wait_verdict(page, "proven")
    rule = [number for number, _ in plan(data)[0]]
    wait_rule_figures(page, data)
    page.wait_for("the classical rows", lambda: all(row in rows(page) for row in CLASSICAL))
    page.script("document.getElementById('orders-section').scrollIntoView()")
    os.makedirs(page.shots, exist_ok=True)
    page.driver.save_screenshot(os.path.join(page.shots, "orders-50.png"))
    for width in (1280, 390):
        page.driver.set_window_size(width, 900)
        expect(f"{width} px: figures cut off", page.script(CUT_FIGURES), [])
        sideways = page.script(
            "return [...document.querySelectorAll('#orders-section :not(input)')]"
            "    .filter(box => box.scrollWidth > box.clientWidth + 1 && getComputedStyle(box).overflowX !== 'visible')"
            "    .map(box => box.id || box.className)"
        )
        expect(f"{width} px: boxes that scroll sideways", sideways, [])
        lines = page.script(HEADING_LINES, "best")
        if lines > 2:
            raise AssertionError(f"{width} px: the best row's name takes {lines} lines")
        stacked = page.script(
            "const items = [...document.querySelectorAll('#own-jobs li')];"
            "return {numbered: getComputedStyle(items[0]).listStyleType,"
            "  rows: new Set(items.map(item => Math.round(item.getBoundingClientRect().top))).size}"
        )
        expect(f"{width} px: the own order", stacked, {"numbered": "decimal", "rows": 50})
    order = page.driver.find_element(By.CSS_SELECTOR, "#orders [data-order-of='rule']")
    if not order.text.startswith(" \u2192 ".join(map(str, rule[:20]))) or "\u2026 (30 more)" not in order.text:
        raise AssertionError(f"the rule's order cut: {order.text!r}")
    order.find_element(By.TAG_NAME, "button").click()
    page.wait_for("the whole order", lambda: " \u2192 ".join(map(str, rule)) in order.text)


def paper(page):
    # Printed, the orders' table keeps every column in the page's width, and no control prints.
    data = seeded_plan(50, 3)
    set_data(page, data)
    wait_verdict(page, "proven")
    page.driver.set_window_size(720, 900)
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    expect("on paper: figures cut off", page.script(CUT_FIGURES), [])
    wide = page.script(
        "return document.getElementById('orders').getBoundingClientRect().right"
        "    > document.documentElement.clientWidth"
    )
    expect("on paper: the orders wider than the page", wide, False)
    controls = page.script(
        "return [...document.querySelectorAll('#orders-section button, #orders-section input')]"
        "    .filter(control => control.getClientRects().length > 0).length"
    )
    expect("on paper: controls", controls, 0)


SAVING = b"4186 5875 8685\n476 7629 4081\n850 2570 1855\n6092 7686 4040\n6239 20000000 8909\n"


def words(page):
    # A saving in units and a share with enough digits to say it; one node is one node.
    set_data(page, SAVING)
    said = wait_verdict(page, "proven")
    if "The best possible is 20,028,784, proven: " not in said or ", 5,637 sooner (0.028%)." not in said:
        raise AssertionError(f"the saving: {said!r}")
    one = b"7 5 1\n8 1 8\n2 2 1\n"
    set_data(page, one)
    rule = [number for number, _ in plan(one)[0]]
    wait_figures(page, "rule", rule, expected_figures(one, rule))
    said = wait_verdict(page, "proven")
    if not said.endswith(", 1 node."):
        raise AssertionError(f"one node: {said!r}")


def stop_at_once(page):
    # Stop pressed before the search's first answer stops it at once: the verdict says so in the
    # same task as the press, and the orders' figures still come afterwards.
    set_data(page, slow_plan())
    page.wait_for("the search under way", lambda: verdict(page) == "searching")
    state = page.script(
        "document.getElementById('search-stop').click();" "return document.getElementById('verdict').dataset.state"
    )
    expect("stopped at once", state, "stopped")
    expect("Stop hidden", page.element("search-stop").is_displayed(), False)
    typed = page.element("own-typed")
    order = list(range(100, 0, -1))
    typed.clear()
    typed.send_keys(" ".join(map(str, order)), Keys.ENTER)
    want = expected_figures(slow_plan(), order)
    page.wait_for("figures after Stop", lambda: rows(page)["own"]["figures"] == want)
    expect("the own order", rows(page)["own"]["order"][:20], order[:20])


def not_applied(page):
    # A plan the search does not apply to says which of its conditions fails and what to do: the
    # first negative time by its job (by number, or by name from a spreadsheet), or the times' total
    # past 2,147,483,647. Each plan's verdict is waited for from no verdict.
    forget = "delete document.getElementById('verdict').dataset.state;"
    page.script(forget)
    set_data(page, b"3 6 2\n5 2 4\n1 -2 7\n6 6 3\n4 -1 2\n")
    expect(
        "a negative time",
        wait_verdict(page, "does not apply"),
        "The search does not apply to this plan: it needs times of 0 or more, and job 3 has -2 on B (the first "
        "negative time in the data). Make the negative times 0 or more to search. It claims nothing about other "
        "orders.",
    )
    path = os.path.join(page.work, "negative.csv")
    with open(path, "w") as file:
        file.write("Name,A,B,C\nPump,3,6,2\nValve,5,2,4\nGear,1,2,-7\n")
    page.script(forget)
    page.open_file(path)
    expect(
        "a negative time, by name",
        wait_verdict(page, "does not apply"),
        "The search does not apply to this plan: it needs times of 0 or more, and job 3 (Gear) has -7 on C (the "
        "first negative time in the data). Make the negative times 0 or more to search. It claims nothing about "
        "other orders.",
    )
    page.script(forget)
    set_data(page, b"2147483647 1 1\n1 1 1\n")
    expect(
        "a total past the sums",
        wait_verdict(page, "does not apply"),
        "The search does not apply to this plan: its times add up to 2,147,483,652, past the 2,147,483,647 its "
        "sums hold. Give the times in a larger unit (each divided by the same number) to search. It claims "
        "nothing about other orders.",
    )


# Jobs whose keys tie: jobs 4 and 8 have A+B 4 and A+B below B+C, jobs 5 and 7 have B+C 4 and A+B
# above it, and job 1 has A+B equal to B+C, 6, with a job of the first group (9) whose A+B is larger.
TIES = b"3 3 3\n1 2 4\n4 1 0\n2 2 5\n5 3 1\n2 4 1\n6 2 2\n1 3 5\n4 4 9\n"


def johnson_order(data, equal_first=True, file_order=True):
    """Johnson's rule on (A+B, B+C) as the page says it places ties: the jobs whose A+B is at most
    their B+C (or below it, when not equal_first) by A+B rising, then the others by B+C falling;
    equal keys in file order (or in the reverse, when not file_order)."""
    jobs = [(number, a + b, b + c) for number, a, b, c in sorted(plan(data)[1])]
    if not file_order:
        jobs.reverse()
    first = [job for job in jobs if job[1] < job[2] or (equal_first and job[1] == job[2])]
    second = [job for job in jobs if job not in first]
    return [job[0] for job in sorted(first, key=lambda job: job[1]) + sorted(second, key=lambda job: -job[2])]


def johnson_ties(page):
    # Johnson's rule says beside its row how it places ties, and places them so: equal keys in the
    # jobs' file order, a job with A+B equal to B+C in the first group. The jobs tell either apart.
    want = johnson_order(TIES)
    for other in (johnson_order(TIES, equal_first=False), johnson_order(TIES, file_order=False)):
        if other == want:
            raise AssertionError("the jobs do not tell how ties are placed")
    set_data(page, TIES)
    expect("Johnson's order", wait_row(page, "johnson", want), expected_figures(TIES, want))
    described = page.script(
        "const name = document.querySelector(\"#orders tr[data-row='johnson'] input[type=radio]\");"
        "const ids = (name.getAttribute('aria-describedby') || '').split(' ').filter(Boolean);"
        "return ids.map(id => document.getElementById(id))"
        "    .filter(said => said && said.getClientRects().length > 0)"
        "    .map(said => said.textContent.replace(/\\s+/g, ' ').trim());"
    )
    expect(
        "Johnson's rule described",
        described,
        [
            "Johnson's rule puts first the jobs whose A+B is at most their B+C, by A+B rising, then the others "
            "by B+C falling: a job with A+B equal to B+C goes with the first group, and jobs of equal keys keep "
            "their order in the file."
        ],
    )


# Sheets of other counts of machines: the jobs as read are the plan shown, the rows are the search's,
# the textbook rules' and the order as read, and every view is drawn for all the machines.
SHOP = ["Saw", "Drill", "Mill", "Paint", "Dry", "Check", "Pack"]


def shop_jobs(count, machines, seed):
    """count jobs, each a name ("Part N") and its times on machines machines, drawn from seed."""
    draw = random.Random(seed)
    return [[f"Part {at + 1}"] + [draw.randint(1, 99) for _ in range(machines)] for at in range(count)]


def paste_sheet(page, jobs, machines):
    """The jobs pasted as a spreadsheet's cells (apart by tabs) under the header Job and the machines'
    names; waits for the plan's run."""
    text = "\n".join("\t".join(map(str, row)) for row in [["Job"] + machines] + jobs) + "\n"
    page.run(lambda: paste(page, text))


def open_sheet(page, jobs, machines):
    """The jobs opened as a CSV file under the header Job and the machines' names; waits for the run."""
    path = os.path.join(page.work, "shop.csv")
    with open(path, "w", encoding="utf-8", newline="") as file:
        file.write("".join(",".join(map(str, row)) + "\r\n" for row in [["Job"] + machines] + jobs))
    page.run(lambda: page.open_file(path))


def named_rows(page):
    """The comparison by row, in the table's order: the order's names as written under its figures,
    its figures as written, and whether its radio button is checked."""
    return page.script(
        "return [...document.querySelectorAll('#orders tbody tr[data-row]')].map(row => ({"
        "  row: row.dataset.row, checked: row.querySelector('input').checked,"
        "  figures: [...row.cells].slice(1).map(cell => cell.textContent),"
        "  order: document.querySelector(`#orders [data-order-of='${row.dataset.row}'] .numbers`).textContent"
        "}))"
    )


def heads(page, table):
    return page.script(
        f"return [...document.querySelectorAll('#{table} thead th')].map(cell => cell.textContent.trim())"
    )


def said_figures(figures, order, last):
    """Done at, idle on the last machine and the mean flow time, as the orders' table writes them."""
    mean = (Decimal(figures.total_flow) / len(order)).quantize(Decimal("0.01"), ROUND_HALF_UP)
    written = f"{mean:,}"
    return [
        f"{figures.finish:,}",
        f"{figures.idle[last]:,}",
        written.rstrip("0").rstrip(".") if "." in written else written,
    ]


def first_table_row(page):
    return page.script(
        "const row = document.querySelector('#times tbody tr:not(.spacer)');"
        "return [...row.cells].map(cell => cell.textContent)"
    )


def machine_orders(page):
    # 20 named jobs on seven named machines, pasted as CSV: the rows of the search, the rules for
    # more than three machines and the order as read, which is the plan shown; the table's columns by
    # the machines' names; Up and Down by the job's name; data.txt off with its reason; and a link
    # that reopens the sheet with the planner's order drawn. At 1280 and 390 px every figure of the
    # orders stays in view.
    jobs = shop_jobs(20, 7, 11)
    times = [job[1:] for job in jobs]
    names = [job[0] for job in jobs]
    page.driver.set_window_size(1280, 900)
    paste_sheet(page, jobs, SHOP)
    page.wait_for("the rows of seven machines", lambda: "read" in [row["row"] for row in named_rows(page)])
    page.wait_for("the search's end", lambda: verdict(page) not in ("searching", None))
    page.wait_for("every row's figures", lambda: all(row["figures"][0] != "\u2026" for row in named_rows(page)))
    got = named_rows(page)
    expect("the rows", [row["row"] for row in got], ["best", "neh", "cds", "palmer", "gupta", "read", "own"])
    expect(
        "the orders' columns",
        heads(page, "orders"),
        ["Order", "Done at", "Idle on Pack (the last machine)", "Mean flow time"],
    )
    read = reference.figures(times, 7, list(range(20)))
    expect("the order as read", got[5]["figures"], said_figures(read, names, 6))
    expect("the order as read is drawn", [row["row"] for row in got if row["checked"]], ["read"])
    text = page.element("verdict").text
    if not text.startswith(f"In the order as read, all jobs are done at {read.finish:,}."):
        raise AssertionError(f"the verdict: {text!r}")
    expect("the table's head", heads(page, "times"), ["Job"] + [f"On {name}" for name in SHOP] + ["start", "end"] * 7)
    want_row = [names[0]] + [str(moment) for pair in zip(read.starts[0], read.ends[0]) for moment in pair]
    expect("the table's first row", first_table_row(page), want_row)
    expect("data.txt off", page.element("save-plan-data").is_enabled(), False)
    expect(
        "why data.txt is off",
        page.element("plan-data-why").text,
        "data.txt holds three machines' times, and this plan has 7: save it as CSV.",
    )
    # Part 2 moved up by its button, named by the job's name.
    page.driver.find_element(By.CSS_SELECTOR, "#own-jobs button[aria-label='Move Part 2 up']").click()
    moved = [1, 0] + list(range(2, 20))
    own = reference.figures(times, 7, moved)
    page.wait_for("the own order", lambda: named_rows(page)[-1]["figures"] == said_figures(own, names, 6))
    expect("the own order drawn", [row["row"] for row in named_rows(page) if row["checked"]], ["own"])
    os.makedirs(page.shots, exist_ok=True)
    for width in (1280, 390):
        page.driver.set_window_size(width, 900)
        expect(f"{width} px: figures cut off", page.script(CUT_FIGURES), [])
        page.script("document.getElementById('orders-section').scrollIntoView()")
        page.driver.save_screenshot(os.path.join(page.shots, f"machines-7-orders-{width}.png"))
        page.script("document.getElementById('times-section').scrollIntoView()")
        page.driver.save_screenshot(os.path.join(page.shots, f"machines-7-table-{width}.png"))
        page.script("document.getElementById('summary').scrollIntoView()")
        page.driver.save_screenshot(os.path.join(page.shots, f"machines-7-summary-{width}.png"))
    page.driver.set_window_size(1280, 900)
    address = page.script("return location.href")
    if not address.split("#", 1)[1].startswith("sheet=") or not address.endswith(
        "&order=2.1." + ".".join(str(job) for job in range(3, 21))
    ):
        raise AssertionError(f"the address: {address}")
    page.driver.get("about:blank")
    page.driver.get(address)
    page.wait_for("the linked order", lambda: named_rows(page) and named_rows(page)[-1]["figures"][0] != "\u2026")
    again = named_rows(page)
    expect("reopened: the own order", again[-1]["figures"], said_figures(own, names, 6))
    expect("reopened: the own order drawn", [row["row"] for row in again if row["checked"]], ["own"])
    expect("reopened: the machines", heads(page, "times")[1:8], [f"On {name}" for name in SHOP])
    page.wait_for("reopened: the table in the own order", lambda: first_table_row(page)[0] == "Part 2")
    expect(
        "reopened: said drawn",
        page.element("drawn").text,
        "The chart and the table below show your own order.",
    )


def two_machine_orders(page):
    # Two machines: Johnson's rule is the best order there is, and says so; the search proves it.
    jobs = shop_jobs(12, 2, 5)
    times = [job[1:] for job in jobs]
    # A machine's name is text wherever it is shown, never markup.
    machines = ["Cut", "<i>Weld</i>"]
    open_sheet(page, jobs, machines)
    wait_verdict(page, "proven")
    page.wait_for("Johnson's row", lambda: any(row["row"] == "johnson" for row in named_rows(page)))
    got = {row["row"]: row for row in named_rows(page)}
    expect("the rows", list(got), ["best", "neh", "johnson", "read", "own"])
    johnson = page.driver.find_element(By.CSS_SELECTOR, "#orders tr[data-row='johnson'] th").get_attribute(
        "textContent"
    )
    expect("Johnson's rule, proven", johnson, "Johnson's rule (best possible)")
    expect("as good as the best", got["johnson"]["figures"][0], got["best"]["figures"][0])
    read = reference.figures(times, 2, list(range(12)))
    expect("the order as read", got["read"]["figures"][0], f"{read.finish:,}")
    expect("no ties of A+B and B+C said", page.element("johnson-ties").is_displayed(), False)
    expect("the table's head", heads(page, "times")[:3], ["Job", "On Cut", "On <i>Weld</i>"])
    expect("the orders' head", heads(page, "orders")[2], "Idle on <i>Weld</i> (the last machine)")
    summary = page.script(
        "return [...document.querySelectorAll('#machines th')].map(cell => cell.textContent)"
        "  .concat(document.querySelectorAll('#summary i, #times i, #orders i').length)"
    )
    expect("the summary's machines, and no markup of theirs", summary, machines + [0])
    expect(
        "how the summary's jobs are ordered",
        page.element("order-rule").text,
        "The jobs are in the order read: the console's rule is for three machines. The orders below search for a "
        "shorter plan.",
    )
    for width in (1280, 390):
        page.driver.set_window_size(width, 900)
        page.script("document.getElementById('orders-section').scrollIntoView()")
        page.driver.save_screenshot(os.path.join(page.shots, f"machines-2-orders-{width}.png"))


def link_drawn(page):
    # A link of data and an order reopens the order and draws it: the table in that order, its radio
    # button checked and the words that say so.
    data = b"2 9 4\n8 1 6\n5 5 5\n1 7 3\n"
    address = page.script("return location.href").split("#", 1)[0]
    page.driver.get("about:blank")
    page.driver.get(address + "#data=" + base64.urlsafe_b64encode(data).decode().rstrip("=") + "&order=4.3.2.1")
    page.wait_for_status()
    wait_row(page, "own", [4, 3, 2, 1])
    page.wait_for("the own order drawn", lambda: times_table(page) == expected_table(data, [4, 3, 2, 1]))
    expect("its button", page.element("drawn").text, "The chart and the table below show your own order.")
    checked = page.script("return document.querySelector('#orders input:checked').value")
    expect("its radio button", checked, "own")


SCENARIOS = {
    "orders-example": example,
    "orders-own": own,
    "orders-own-long": own_long,
    "orders-change": change,
    "orders-link": link,
    "orders-classical": classical,
    "orders-out-of-date": out_of_date,
    "orders-kept": kept,
    "orders-link-bytes": link_bytes,
    "orders-focus": focus,
    "orders-touch": touch,
    "orders-layout": layout,
    "orders-paper": paper,
    "orders-words": words,
    "orders-stop-at-once": stop_at_once,
    "orders-not-applied": not_applied,
    "orders-johnson-ties": johnson_ties,
    "orders-machines": machine_orders,
    "orders-two-machines": two_machine_orders,
    "orders-link-drawn": link_drawn,
}
