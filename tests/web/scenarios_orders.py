#!/usr/bin/python3
"""How good the rule's order is, in headless chromium: the example's orders side by side, the
planner's own order, a change of data during a search and the address that shares a plan. One
scenario per call, driven by browser.py's Page; the figures expected come from the end-to-end
tests' reference (planned.py).

Each is its own ctest test through browser.py, which names them.
"""
import base64
import os

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from driver import EXAMPLE_DONE, expect
from planned import finish, in_order, plan
from serving import server

EXAMPLE = b"3 6 2\n5 2 4\n1 2 7\n6 6 3\n7 5 2\n"
EXAMPLE_VERDICT = (
    "This order is done at 36. The best possible is 28, proven: 3 \u2192 1 \u2192 4 \u2192 5 \u2192 2, 22% sooner."
)


def verdict(page):
    return page.element("verdict").get_attribute("data-state")


def wait_verdict(page, state):
    page.wait_for(f"the search {state}", lambda: verdict(page) == state)
    return page.element("verdict").get_attribute("textContent")


def rows(page):
    """The comparison, by row: its order (job numbers) and its figures (done at, idle A, B, C,
    mean flow) once the engine gave them."""
    return page.script(
        "const rows = {};"
        "for (const row of document.querySelectorAll('#orders tbody tr')) {"
        "  const cells = [...row.cells].map(cell => cell.textContent);"
        "  rows[row.dataset.row] = {order: cells[1].split(' \u2192 ').map(Number),"
        "      figures: cells.slice(2, 7).map(text => Number(text.replace(/,/g, '')))};"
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
        "    row => [...row.cells].map(cell => Number(cell.textContent)))"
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


def slow_plan():
    """100 jobs of close times on the three machines whose search runs for seconds (a seeded
    linear congruential draw)."""
    draw = 3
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
        ("", "type the job numbers in the order you want, such as 3 1 4 5 2."),
    ):
        typed.clear()
        typed.send_keys(text, Keys.ENTER)
        page.wait_for(f"{text!r} refused", lambda: page.element("own-problem").text != "")
        expect(f"refusal of {text!r}", page.element("own-problem").text, "This order is not used: " + reason)
        expect("the order kept", rows(page)["own"]["order"], [3, 1, 4, 5, 2])
        page.script("document.getElementById('own-problem').textContent = '';")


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


SCENARIOS = {
    "orders-example": example,
    "orders-own": own,
    "orders-change": change,
    "orders-link": link,
}
