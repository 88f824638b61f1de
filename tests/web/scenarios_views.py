#!/usr/bin/python3
"""The page's views of a plan in headless chromium: the chart's zoom and its view of one row a
machine, the saved chart and table, the colours' contrast, paper, the status's words and refused
files. One scenario per call, driven by browser.py's Page.

Each is its own ctest test through browser.py, which names them.
"""
import base64
import io
import os
import random
import struct
import xml.etree.ElementTree as ElementTree
from csv import writer as csv_writer

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from charting import IN_VIEW, TWO_FRAMES, bar_words, busy_share, chart_state, check_bars
from driver import EXAMPLE_DONE, FAILED, SUCCEEDED, expect
from planned import plan, reference
from scenarios_machines import named_jobs
from scenarios_sheets import paste

SVG = "{http://www.w3.org/2000/svg}"


def jobs_file(page, name, jobs, seed, most=9):
    """A data file of jobs random jobs (times 1 to most) in the work folder, opened and run."""
    draw = random.Random(seed)
    data = b"".join(b"%d %d %d\n" % tuple(draw.randint(1, most) for _ in range(3)) for _ in range(jobs))
    path = os.path.join(page.work, name)
    with open(path, "wb") as file:
        file.write(data)
    page.open_file(path)
    if len(data) > 8192:
        page.wait_for("waiting for Run", lambda: page.state() == "waiting")
        page.run(lambda: page.element("run").click())
    else:
        page.wait_for_status()
    return data


def view_state(page):
    """The chart's range, scale and proxies of its bars, with the colours drawn under them."""
    return chart_state(page)


def check_scale(state, planned, what):
    """Every bar drawn where the range and the plot put it: its proxy's box, and the canvas under it."""
    unit, seen = check_bars(state, planned, what)
    if not any(seen.values()):
        raise AssertionError(f"{what}: no bar's colour seen on the canvas")
    return unit


def chart_keys(page, *keys):
    ActionChains(page.driver).send_keys(*keys).perform()


def zoom(page):
    # The chart zooms and moves by buttons, keys, the wheel with Ctrl, a drag and a pinch, always
    # drawing each bar where its axis says, and never wider than its box.
    page.driver.set_window_size(1280, 1000)
    data = jobs_file(page, "forty.txt", 40, 40)
    planned = plan(data)[0]
    makespan = planned[-1][1][2][1]
    state = view_state(page)
    expect("range at first", (state["from"], state["to"]), (0, makespan))
    expect("sideways scroll at 1280 px", state["wide"], False)
    check_scale(state, planned, "the whole plan")
    page.element("zoom-in").click()
    state = view_state(page)
    expect("zoomed in by the button", round(state["to"] - state["from"], 6), makespan / 2)
    fine = check_scale(state, planned, "zoomed in")
    page.element("zoom-fit").click()
    expect("whole plan again", (view_state(page)["from"], view_state(page)["to"]), (0, makespan))
    # Keys on the chart's box: + zooms, the right arrow moves a tenth on, End goes to the end, 0 fits.
    page.script("document.getElementById('gantt').focus()")
    chart_keys(page, "+")
    state = view_state(page)
    expect("+ halves the range", round(state["to"] - state["from"], 6), makespan / 2)
    start = state["from"]
    chart_keys(page, Keys.ARROW_RIGHT)
    expect("right arrow", round(view_state(page)["from"] - start, 6), round(makespan / 20, 6))
    chart_keys(page, Keys.END)
    expect("End", view_state(page)["to"], makespan)
    chart_keys(page, Keys.HOME)
    expect("Home", view_state(page)["from"], 0)
    chart_keys(page, "-")
    expect("− doubles the range", (view_state(page)["from"], view_state(page)["to"]), (0, makespan))
    chart_keys(page, "+", "+", "0")
    expect("0 fits", (view_state(page)["from"], view_state(page)["to"]), (0, makespan))
    # A range typed in.
    for box, value in (("range-from", "10"), ("range-to", "30")):
        page.element(box).clear()
        page.element(box).send_keys(value)
    page.element("range-to").send_keys(Keys.ENTER)
    state = view_state(page)
    expect("typed range", (state["from"], state["to"]), (10, 30))
    check_scale(state, planned, "10 to 30")
    # The wheel with Ctrl, over the chart, zooms about the pointer: the time under it stays.
    box = page.script("const box = document.getElementById('gantt').getBoundingClientRect(); return [box.x, box.y]")
    point = {"x": box[0] + 400, "y": box[1] + 100}
    before = time_at(page, point["x"])
    page.driver.execute_cdp_cmd(
        "Input.dispatchMouseEvent",
        {"type": "mouseWheel", "deltaX": 0, "deltaY": -300, "modifiers": 2, **point},
    )
    page.wait_for("the wheel's zoom", lambda: view_state(page)["to"] - view_state(page)["from"] < 20)
    if abs(time_at(page, point["x"]) - before) > 0.05:
        raise AssertionError(
            f"the wheel's zoom moved the time under the pointer: {before} to {time_at(page, point['x'])}"
        )
    check_scale(view_state(page), planned, "after the wheel")
    # A drag to the left moves on in time, by the distance over the scale.
    state = view_state(page)
    unit = check_scale(state, planned, "before the drag")
    ActionChains(page.driver).move_to_element_with_offset(page.element("gantt"), 0, 0).click_and_hold().move_by_offset(
        -100, 0
    ).release().perform()
    moved = view_state(page)
    if abs(moved["from"] - state["from"] - 100 / unit) > 0.02:
        raise AssertionError(f"a drag of 100 px moved from {state['from']} to {moved['from']} at {unit} a unit")
    # Two fingers moving apart zoom in.
    page.element("zoom-fit").click()
    page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    y = box[1] + 100
    for kind, spread in (("touchStart", 50), ("touchMove", 100), ("touchMove", 200), ("touchEnd", 200)):
        points = (
            [] if kind == "touchEnd" else [{"x": box[0] + 500 - spread, "y": y}, {"x": box[0] + 500 + spread, "y": y}]
        )
        page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
    state = view_state(page)
    if not state["to"] - state["from"] < makespan / 3:
        raise AssertionError(f"a pinch did not zoom in: {state['from']} to {state['to']} of {makespan}")
    check_scale(state, planned, "after the pinch")
    expect("sideways scroll, zoomed", state["wide"], False)
    if fine <= 0:
        raise AssertionError("no scale")


def time_at(page, client_x):
    """The time the chart's scale puts at a point of the window."""
    state = view_state(page)
    box = page.script("return document.querySelector('#gantt canvas').getBoundingClientRect().left")
    return state["from"] + (client_x - box - state["left"]) * (state["to"] - state["from"]) / state["plot"]


def machines(page):
    # One row a machine: each job's block on its machine's row, labelled with its number, where the
    # reference puts it; the arrow keys move along a machine and between machines. 3000 jobs start
    # as bands of busy time and show numbered blocks once zoomed in.
    page.element("view-machines").click()
    planned = plan(page.case("example", "data.txt"))[0]
    state = view_state(page)
    check_scale(state, planned, "one row a machine")
    expect("blocks", len(state["bars"]), 15)
    ys = {letter: {y for _, _, _, y, _, _, machine, *_ in state["bars"] if machine == letter} for letter in "ABC"}
    if any(len(ys[letter]) != 1 for letter in "ABC") or not min(ys["A"]) < min(ys["B"]) < min(ys["C"]):
        raise AssertionError(f"the machines' rows: {ys}")
    # Every block wide enough has its job's number on it (ink in its middle).
    unlabelled = [bar[0] for bar in state["bars"] if not bar[-1]]
    expect("blocks without a label", unlabelled, [])
    page.script("document.getElementById('bar-0-0').focus()")
    for key, tip in (
        (Keys.ARROW_RIGHT, "Job 1 on machine A: from 6 to 9."),
        (Keys.ARROW_DOWN, "Job 1 on machine B: from 12 to 18."),
        (Keys.END, "Job 3 on machine B: from 25 to 27."),
        (Keys.ARROW_LEFT, "Job 2 on machine B: from 23 to 25."),
    ):
        chart_keys(page, key)
        expect("tip", page.element("tip").text, tip)
    data = jobs_file(page, "large.txt", 3000, 3000)
    planned = plan(data)[0]
    expect("view kept", page.script("return document.getElementById('gantt').dataset.view"), "machines")
    # The whole plan: each machine's row drawn busy over most of the plot, a grid of 3000 columns of
    # which only some bars have proxies.
    for machine in range(3):
        share = busy_share(page, machine)
        if share < 0.5:
            raise AssertionError(
                f"3000 jobs at first: machine {'ABC'[machine]} drawn busy over {share:.0%} of the plot"
            )
    cells = view_state(page)["bars"]
    expect(
        "columns",
        page.script("return document.querySelector('#gantt [role=grid]').getAttribute('aria-colcount')"),
        "3000",
    )
    if not 0 < len(cells) < 3000:
        raise AssertionError(f"3000 jobs at first: {len(cells)} proxies")
    os.makedirs(page.shots, exist_ok=True)
    page.script("document.getElementById('chart-section').scrollIntoView()")
    page.driver.save_screenshot(os.path.join(page.shots, "machines-3000-whole.png"))
    page.script("document.getElementById('gantt').focus()")
    for _ in range(8):
        chart_keys(page, "+")
    state = view_state(page)
    if not state["bars"]:
        raise AssertionError(f"zoomed to {state['from']} to {state['to']}: no block of its own")
    check_scale(state, planned, "3000 jobs zoomed in")
    if not any(bar[-1] for bar in state["bars"]):
        raise AssertionError("3000 jobs zoomed in: no block labelled")
    os.makedirs(page.shots, exist_ok=True)
    page.script("document.getElementById('chart-section').scrollIntoView()")
    page.driver.save_screenshot(os.path.join(page.shots, "machines-3000.png"))
    page.element("view-jobs").click()
    page.script("const gantt = document.getElementById('gantt'); gantt.scrollTop = 1000 * 20;")
    page.element("zoom-fit").click()
    page.element("range-from").clear()
    page.element("range-from").send_keys(str(planned[1000][1][0][0]))
    page.element("range-to").clear()
    page.element("range-to").send_keys(str(planned[1030][1][2][1]), Keys.ENTER)
    page.driver.save_screenshot(os.path.join(page.shots, "jobs-3000-zoomed.png"))
    check_scale(view_state(page), planned, "3000 jobs, one row a job, zoomed in")


def saved_png(page, button="save-png"):
    """The PNG saved, its size, and a few of its pixels' colours drawn back in the page."""
    name = os.path.join(page.downloads, "flowshop-chart.png")
    if os.path.exists(name):
        os.remove(name)
    png = page.saved(button, "flowshop-chart.png")
    expect("PNG signature", png[:8], b"\x89PNG\r\n\x1a\n")
    size = struct.unpack(">II", png[16:24])
    colours = page.driver.execute_async_script(
        "const done = arguments[1];"
        "const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));"
        "createImageBitmap(new Blob([bytes], {type: 'image/png'})).then(picture => {"
        "  const canvas = new OffscreenCanvas(picture.width, Math.min(picture.height, 400));"
        "  const context = canvas.getContext('2d'); context.drawImage(picture, 0, 0);"
        "  const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;"
        "  const seen = new Set();"
        "  for (let at = 0; at < pixels.length; at += 4)"
        "    seen.add(pixels[at] << 16 | pixels[at + 1] << 8 | pixels[at + 2]);"
        "  done([...seen]);"
        "}, failure => done(String(failure)));",
        base64.b64encode(png).decode(),
    )
    return size, set(colours)


def export(page):
    # The saved SVG has a title, the finish time, the legend and a label per job, in either view;
    # the PNG is drawn (its bars' colours are in its pixels) and stays within 16,000 pixels a side at
    # 3000 jobs. The times in view save only the jobs in that range.
    picture = ElementTree.fromstring(page.saved("save-svg", "flowshop-chart.svg"))
    texts = [text.text for text in picture.iter(SVG + "text")]
    expect(
        "title",
        texts[0],
        "flowshop: 5 jobs on machines A, B and C, one row a job — the rule's order, as the console tool plans it",
    )
    expect("finish", texts[1], "All jobs done at 36.")
    for legend in ("machine A", "machine B", "machine C"):
        if legend not in texts:
            raise AssertionError(f"the legend lacks {legend}: {texts}")
    expect(
        "job labels", [text for text in texts if text.startswith("Job ")], ["Job 4", "Job 1", "Job 5", "Job 2", "Job 3"]
    )
    size, colours = saved_png(page)
    expect("PNG size", size, (1000, 76 + 32 + 5 * 20 + 8))
    bars = {0x3A86D4, 0xC46C00, 0x24946A}
    if not bars <= colours or not any(sum(divmod(colour, 1 << 16)) < 80 for colour in colours):
        raise AssertionError("the PNG lacks the bars' colours or dark text")
    os.remove(os.path.join(page.downloads, "flowshop-chart.svg"))
    page.element("view-machines").click()
    picture = ElementTree.fromstring(page.saved("save-svg", "flowshop-chart.svg"))
    texts = [text.text for text in picture.iter(SVG + "text")]
    expect(
        "title",
        texts[0],
        "flowshop: 5 jobs on machines A, B and C, one row a machine — the rule's order, as the console tool plans it",
    )
    numbers = [text.text for text in picture.iter(SVG + "text") if text.get("class") == "on-bar"]
    expect("block labels", sorted(numbers[3:]), sorted("12345" * 3))
    # Another order drawn: the saved chart's title names it, in its text and as the file's title.
    palmer = "#orders tr[data-row='palmer'] input[type='radio']:not(:disabled)"
    page.wait_for("Palmer's order", lambda: page.driver.find_elements(By.CSS_SELECTOR, palmer))
    page.driver.find_element(By.CSS_SELECTOR, palmer).click()
    page.wait_for("Palmer's order drawn", lambda: "Palmer" in page.element("drawn").text)
    os.remove(os.path.join(page.downloads, "flowshop-chart.svg"))
    picture = ElementTree.fromstring(page.saved("save-svg", "flowshop-chart.svg"))
    title = "flowshop: 5 jobs on machines A, B and C, one row a machine — Palmer's slope order"
    expect(
        "title of Palmer's order",
        (next(picture.iter(SVG + "title")).text, picture.find(SVG + "text").text),
        (title,) * 2,
    )
    page.driver.find_element(By.CSS_SELECTOR, "#orders tr[data-row='rule'] input[type='radio']").click()
    # 3000 jobs: every job labelled in the SVG, the PNG bounded.
    data = jobs_file(page, "large.txt", 3000, 3000)
    planned = plan(data)[0]
    page.element("view-jobs").click()
    os.remove(os.path.join(page.downloads, "flowshop-chart.svg"))
    picture = ElementTree.fromstring(page.saved("save-svg", "flowshop-chart.svg"))
    texts = [text.text for text in picture.iter(SVG + "text")]
    expect("finish at 3000", texts[1], f"All jobs done at {planned[-1][1][2][1]:,}.")
    labels = [text for text in texts if text.startswith("Job ")]
    expect("3000 job labels", labels, [f"Job {number}" for number, _ in planned])
    (width, height), colours = saved_png(page)
    if not (width <= 16000 and height <= 16000 and width * height <= 64e6):
        raise AssertionError(f"the PNG of 3000 jobs is {width} by {height}")
    if not {0x3A86D4, 0xC46C00, 0x24946A} & colours:
        raise AssertionError("the PNG of 3000 jobs has no bar drawn in its first rows")
    page.element("view-machines").click()
    os.remove(os.path.join(page.downloads, "flowshop-chart.svg"))
    picture = ElementTree.fromstring(page.saved("save-svg", "flowshop-chart.svg"))
    numbers = {text.text for text in picture.iter(SVG + "text") if text.get("class") == "on-bar"}
    if len(numbers) < 1500:
        raise AssertionError(f"one row a machine at 3000 jobs: only {len(numbers)} job numbers legible")
    (width, height), _ = saved_png(page)
    if not (width <= 16000 and height <= 16000):
        raise AssertionError(f"the PNG of 3000 jobs by machine is {width} by {height}")
    # The times in view: only the jobs with a block there.
    page.element("range-from").clear()
    page.element("range-from").send_keys("1000")
    page.element("range-to").clear()
    page.element("range-to").send_keys("2000", Keys.ENTER)
    page.script("document.getElementById('save-scope').value = 'view'")
    page.element("view-jobs").click()
    os.remove(os.path.join(page.downloads, "flowshop-chart.svg"))
    picture = ElementTree.fromstring(page.saved("save-svg", "flowshop-chart.svg"))
    texts = [text.text for text in picture.iter(SVG + "text")]
    expect("range said", texts[1], f"All jobs done at {planned[-1][1][2][1]:,}. Times from 1,000 to 2,000 shown.")
    within = [f"Job {number}" for number, stages in planned if any(min(s) <= 2000 and max(s) >= 1000 for s in stages)]
    expect("jobs in view", [text for text in texts if text.startswith("Job ")], within)


# Ways the browser gives no PNG, put into the page: toBlob answers null; the SVG fails to load as a
# picture.
PNG_REFUSALS = {
    "no PNG from the canvas": "HTMLCanvasElement.prototype.toBlob = function (done) { setTimeout(() => done(null)); };",
    "the picture not drawn": "const Real = Image;"
    "window.Image = function () {"
    "  const picture = new Real();"
    "  Object.defineProperty(picture, 'src', {set() { setTimeout(() => picture.onerror(new Event('error'))); }});"
    "  return picture;"
    "};",
}


def png_refused(page):
    # A PNG the browser cannot make is said beside the Save buttons, with the chart's size and the way
    # out, and nothing is downloaded; the next save that works clears the words.
    refused = "The PNG could not be made in this browser (the chart is 1000 by 216 pixels): save it as SVG instead."
    for what, fault in PNG_REFUSALS.items():
        page.driver.refresh()
        page.wait_for_status()
        page.script(fault)
        expect(f"{what}: nothing said before", page.element("chart-unsaved").text, "")
        page.element("save-png").click()
        page.wait_for(f"{what}: said", lambda: page.element("chart-unsaved").text != "")
        expect(f"{what}: the words", page.element("chart-unsaved").text, refused)
        expect(f"{what}: its role", page.element("chart-unsaved").get_attribute("role"), "status")
        expect(f"{what}: downloads", os.listdir(page.downloads), [])
    # Refused, then the browser's own toBlob again: the PNG saved, and the words gone.
    page.driver.refresh()
    page.wait_for_status()
    page.script("window.browserToBlob = HTMLCanvasElement.prototype.toBlob;" + PNG_REFUSALS["no PNG from the canvas"])
    page.element("save-png").click()
    page.wait_for("said again", lambda: page.element("chart-unsaved").text == refused)
    page.script("HTMLCanvasElement.prototype.toBlob = window.browserToBlob;")
    size, _ = saved_png(page)
    expect("the PNG saved", size, (1000, 216))
    expect("the words cleared", page.element("chart-unsaved").text, "")
    expect("downloads", os.listdir(page.downloads), ["flowshop-chart.png"])


def ten_thousand(page):
    # 10,000 jobs, drawn while the output is still being written: the grid counts every row; the
    # keyboard reaches the last bar and the first again, and a bar above the view comes into it
    # below the axis; zoomed in, every bar in view is drawn where the scale puts it.
    page.driver.set_window_size(1280, 1000)
    draw = random.Random(10000)
    data = b"".join(b"%d %d %d\n" % tuple(draw.randint(1, 9) for _ in range(3)) for _ in range(10000))
    planned = plan(data)[0]
    path = os.path.join(page.work, "ten-thousand.txt")
    with open(path, "wb") as file:
        file.write(data)
    page.open_file(path)
    page.wait_for("waiting for Run", lambda: page.state() == "waiting")
    page.element("run").click()
    finish = f"All jobs done at {planned[-1][1][2][1]:,}."
    page.wait_for("the plan", lambda: page.element("makespan").text == finish)
    expect(
        "the grid's rows",
        page.script("return document.querySelector('#gantt [role=grid]').getAttribute('aria-rowcount')"),
        "10000",
    )
    page.script("document.getElementById('bar-0-0').focus()")
    for key, bar in ((Keys.END, "bar-9999-0"), (Keys.ARROW_UP, "bar-9998-0"), (Keys.HOME, "bar-0-0")):
        chart_keys(page, key)
        expect("focused", page.driver.switch_to.active_element.get_attribute("id"), bar)
        expect(f"{bar} in view", page.script(IN_VIEW, bar), True)
    page.script("document.getElementById('gantt').scrollTop = 5000 * 20")
    page.script(TWO_FRAMES)
    page.script("document.getElementById('bar-5000-1').focus()")
    chart_keys(page, Keys.ARROW_UP)
    expect("focused", page.driver.switch_to.active_element.get_attribute("id"), "bar-4999-1")
    expect("the row above in view, below the axis", page.script(IN_VIEW, "bar-4999-1"), True)
    expect("tip", page.element("tip").text, bar_words(planned[4999][0], 1, *planned[4999][1][1]) + ".")
    # Zoomed in with + on the chart's box (about the bars in view), then to the rows' work on A.
    page.script("document.getElementById('gantt').focus()")
    for _ in range(7):
        chart_keys(page, "+")
    check_bars(view_state(page), planned, "10,000 jobs after +")
    start = planned[5000][1][0][0]
    for box, value in (("range-from", start), ("range-to", start + 150)):
        page.element(box).clear()
        page.element(box).send_keys(str(value))
    page.element("range-to").send_keys(Keys.ENTER)
    page.script(TWO_FRAMES)
    state = view_state(page)
    unit, seen = check_bars(state, planned, "10,000 jobs zoomed in")
    if unit < 5 or sum(seen.values()) < 20:
        raise AssertionError(f"10,000 jobs zoomed in: {unit} px a unit, {sum(seen.values())} bars seen drawn")
    os.makedirs(page.shots, exist_ok=True)
    page.script("document.getElementById('chart-section').scrollIntoView()")
    page.driver.save_screenshot(os.path.join(page.shots, "jobs-10000-zoomed.png"))


SEVEN = ["Saw", "Drill", "Mill", "Paint", "Dry", "Check", "Pack"]


def seven_machine_sheet(page):
    """20 named jobs on seven named machines pasted as CSV with a header; answers the plan as the
    chart's checks read it: each position's job number and (start, end) on every machine."""
    jobs = named_jobs(20, len(SEVEN), 77)
    out = io.StringIO()
    csv_writer(out, lineterminator="\n").writerows([["Job"] + SEVEN] + jobs)
    page.run(lambda: paste(page, out.getvalue()))
    want = reference.figures([job[1:] for job in jobs], len(SEVEN), list(range(len(jobs))))
    grid = "const grid = document.querySelector('#gantt [role=grid]'); return grid && grid.getAttribute('aria-label')"
    page.wait_for("the chart of seven machines", lambda: "Saw, Drill" in (page.script(grid) or ""))
    return [(at + 1, list(zip(starts, ends))) for at, (starts, ends) in enumerate(zip(want.starts, want.ends))]


def seven_machines_chart(page):
    # A sheet of seven named machines: one row a job has seven bars a row, each proxy named by its
    # machine and drawn in its colour; one row a machine has seven rows by name; the legend names
    # them; the saved SVG's title names them and the order; at 1280 and 390 px wide.
    for width in (1280, 390):
        page.driver.set_window_size(width, 1000)
        planned = seven_machine_sheet(page)
        page.element("view-jobs").click()
        page.script(TWO_FRAMES)
        state = view_state(page)
        expect(f"{width} px: one colour a machine", len(set(state["colours"])), 7)
        check_bars(state, planned, f"{width} px one row a job", SEVEN, "Part")
        expect(f"{width} px: no sideways scroll", state["wide"], False)
        legend = page.element("legend").text
        for name in SEVEN:
            if f"machine {name}" not in legend:
                raise AssertionError(f"{width} px: the legend lacks {name}: {legend!r}")
        page.script("document.getElementById('chart-section').scrollIntoView()")
        page.driver.save_screenshot(os.path.join(page.shots, f"machines-7-jobs-{width}.png"))
        page.element("view-machines").click()
        page.script(TWO_FRAMES)
        state = view_state(page)
        expect(f"{width} px: machine rows", state["rows"], 7)
        rows = page.script(
            "return [...document.querySelectorAll('#gantt [role=row]')].map(row => row.getAttribute('aria-label'))"
        )
        expect(f"{width} px: rows by name", rows[:7], [f"Machine {name}" for name in SEVEN][: len(rows)])
        check_bars(state, planned, f"{width} px one row a machine", SEVEN, "Part")
        page.driver.save_screenshot(os.path.join(page.shots, f"machines-7-machines-{width}.png"))
    page.driver.set_window_size(1280, 1000)
    picture = ElementTree.fromstring(page.saved("save-svg", "flowshop-chart.svg"))
    title = next(picture.iter(SVG + "title")).text
    expect(
        "the SVG's title",
        title,
        f"flowshop: 20 jobs on machines {', '.join(SEVEN[:-1])} and Pack, one row a machine"
        " — the jobs in the order as read",
    )


def rows_follow_range(page):
    # 10,000 jobs, one row a job at the top: the range moved along time by the Later button, by the
    # arrow keys and by the range's boxes, the rows scroll to the jobs working then: some bar is
    # always drawn in view.
    page.driver.set_window_size(1280, 1000)
    data = jobs_file(page, "follow.txt", 10000, 10001)
    planned = plan(data)[0]
    page.wait_for("the plan", lambda: page.element("makespan").text.startswith("All jobs done"))
    page.script("document.getElementById('gantt').scrollTop = 0")
    start = planned[6000][1][0][0]
    for box, value in (("range-from", start), ("range-to", start + 200)):
        page.element(box).clear()
        page.element(box).send_keys(str(value))
    page.element("range-to").send_keys(Keys.ENTER)
    for step in range(4):
        page.script(TWO_FRAMES)
        state = view_state(page)
        _, seen = check_bars(state, planned, f"moved {step}")
        if not any(seen.values()):
            raise AssertionError(f"moved {step}: {state['from']} to {state['to']}, no bar in view at {state['scroll']}")
        page.element("pan-later").click()


def keys_on_section(page):
    # After a button of the chart's section, the arrow keys still move the range and End goes to the
    # end; the boxes of the range keep their own keys.
    page.driver.set_window_size(1280, 1000)
    page.element("zoom-in").click()
    before = view_state(page)
    page.element("zoom-in").send_keys(Keys.ARROW_RIGHT)
    after = view_state(page)
    span = before["to"] - before["from"]
    expect("moved a tenth on from the button", round(after["from"] - before["from"], 6), round(span / 10, 6))
    page.element("pan-later").send_keys(Keys.HOME)
    expect("Home from a button", view_state(page)["from"], 0)
    page.element("range-from").send_keys(Keys.ARROW_RIGHT)
    expect("the box keeps its keys", view_state(page)["from"], 0)


def sharp(page):
    # At a device pixel ratio of 2 the canvas has two pixels a CSS pixel each way, and every bar is
    # drawn where the scale puts it.
    page.driver.execute_cdp_cmd(
        "Emulation.setDeviceMetricsOverride", {"width": 1200, "height": 1000, "deviceScaleFactor": 2, "mobile": False}
    )
    data = b"3 6 2\n5 2 4\n1 2 7\n6 6 3\n7 5 2\n1 1 1\n"
    page.run(lambda: page.type_data(data.decode()))
    sizes = page.script(
        "const canvas = document.querySelector('#gantt canvas');"
        "return [canvas.width, canvas.getBoundingClientRect().width, devicePixelRatio]"
    )
    expect("canvas pixels at a ratio of 2", sizes, [2 * sizes[1], sizes[1], 2])
    _, seen = check_bars(view_state(page), plan(data)[0], "at a ratio of 2")
    expect("bars seen drawn", sum(seen.values()), 18)


# How many pixels of the band 20 to 60 CSS pixels above the canvas's foot are drawn (darker than the
# page's white): rows drawn to the foot of the box.
FOOT_DRAWN = """
const canvas = document.querySelector('#gantt canvas');
const ratio = canvas.width / canvas.getBoundingClientRect().width;
const band = canvas.getContext('2d').getImageData(0, canvas.height - Math.round(60 * ratio), canvas.width,
  Math.round(40 * ratio)).data;
let drawn = 0;
for (let at = 0; at < band.length; at += 4) if (Math.min(band[at], band[at + 1], band[at + 2]) < 200) drawn++;
return drawn;
"""


def taller_window(page):
    # A taller window gives the chart's box more room: the canvas grows with it and draws rows to its
    # foot (it used to keep its height, and the box's lower part stayed blank).
    page.driver.set_window_size(1280, 900)
    jobs_file(page, "hundred.txt", 100, 100)
    heights = (
        "const box = document.getElementById('gantt');"
        "return [box.clientHeight, box.querySelector('canvas').getBoundingClientRect().height];"
    )
    before = page.script(heights)
    page.driver.set_window_size(1280, 1800)

    def grown():
        box, canvas = page.script(heights)
        return box > before[0] + 300 and abs(box - canvas) <= 2

    page.wait_for("the canvas as tall as its taller box", grown)
    drawn = page.script(FOOT_DRAWN)
    if drawn < 500:
        raise AssertionError(f"the rows at the foot of the taller chart: {drawn} pixels drawn")


def no_canvas(page):
    # A canvas the browser will not give (too large, or refused: getContext answers null) leaves a
    # message in the chart's box, never a blank chart; the bars' proxies still answer the keyboard.
    page.script("HTMLCanvasElement.prototype.getContext = () => null;")
    page.type_data("3 6 2\n5 2 4\n1 2 7\n6 6 4\n7 5 2\n")
    page.wait_for("the chart's message", lambda: page.script(PROBLEM) is not None)
    expect("the box's state", page.script("return document.getElementById('gantt').dataset.problem"), "canvas")
    said = page.script(PROBLEM)
    if not said.startswith("The chart cannot be drawn here"):
        raise AssertionError(f"the chart's message: {said!r}")
    expect("the canvas shown", page.script("return document.querySelector('#gantt canvas').getClientRects().length"), 0)
    page.script("document.getElementById('bar-0-0').focus()")
    chart_keys(page, Keys.ARROW_DOWN)
    expect("tip", page.element("tip").text, "Job 1 on machine A: from 6 to 9.")


# The chart's message when it cannot be drawn, or None while it is hidden.
PROBLEM = """
const problem = document.querySelector('#gantt .chart-problem');
return problem && !problem.hidden && problem.getClientRects().length > 0 ? problem.textContent : null;
"""


def csv(page):
    # The table saved as CSV: Job, its name ("Job N" for plain data), then start and end on A, B and
    # C, in working order, as the reference works them out.
    data = jobs_file(page, "hundred.txt", 100, 7, most=60)
    saved = page.saved("save-csv", "flowshop-times.csv")
    want = "Job,Name,A start,A end,B start,B end,C start,C end\r\n" + "".join(
        ",".join(str(value) for value in [number, f"Job {number}"] + [moment for stage in stages for moment in stage])
        + "\r\n"
        for number, stages in plan(data)[0]
    )
    expect("CSV", saved.decode(), want)


def contrast(page):
    # In both schemes: text at least 4.5:1 on what is behind it, bars and focus rings at least 3:1
    # against what is next to them, the labels on bars and the marked line's text at least 4.5:1.
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "contrast.js"), encoding="utf-8") as file:
        measure = file.read()
    found = []
    for scheme in ("light", "dark"):
        page.driver.execute_cdp_cmd(
            "Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": scheme}]}
        )
        page.type_data("3 6 2\n5 2 4\n1 2 7,5\n")
        page.wait_for("the problem", lambda: page.element("problem").is_displayed())
        pairs = page.script(measure + "return pairs('mark');")
        page.type_data("3 6 2\n5 2 4\n1 2 7\n6 6 3\n7 5 2\n")
        page.wait_for("the chart", lambda: page.element("chart-section").is_displayed())
        # A bar focused from the keyboard, then the Run button.
        page.script("document.getElementById('bar-0-1').focus()")
        pairs += page.script(measure + "return pairs('bar');")
        page.element("data").click()
        chart_keys(page, Keys.TAB)
        expect("focus", page.driver.switch_to.active_element.get_attribute("id"), "run")
        pairs += page.script(measure + "return pairs('ring');")
        page.element("view-machines").click()
        pairs += page.script(measure + "return pairs('text');")
        page.element("view-jobs").click()
        kinds = {kind for kind, *_ in pairs}
        expect(f"{scheme}: what was measured", kinds, {"text", "bar", "label", "focus", "ring", "mark"})
        for kind, what, ratio, least in pairs:
            if ratio < least:
                found.append(f"{scheme}: {kind} {what}: {ratio:.2f} < {least}")
    if found:
        raise AssertionError("contrast too low:\n" + "\n".join(found))


def paper(page):
    # Printed: the summary, the chart with every row and the whole table; no control, no text box,
    # no console output. The chart on paper is drawn from the plan in pictures of at most 40 rows,
    # each with its own axis and kept whole on a page, so that an axis never sits apart from its bars.
    data = jobs_file(page, "large.txt", 250, 250)
    drawn = page.script("return document.querySelectorAll('#gantt .chart-print rect.bar').length")
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    page.wait_for(
        "every row drawn",
        lambda: page.script("return document.querySelectorAll('#gantt .chart-print rect.bar').length") == 750,
    )
    if drawn >= 750:
        raise AssertionError("all rows were drawn before printing: the check cannot tell")
    shown = page.script(
        "const seen = id => { const element = document.getElementById(id);"
        "  return element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden'; };"
        "return Object.fromEntries(arguments[0].map(id => [id, seen(id)]));",
        [
            "summary",
            "makespan",
            "gantt",
            "times",
            "data",
            "run",
            "file",
            "zoom-in",
            "save-svg",
            "save-csv",
            "view-jobs",
            "output",
            "status",
        ],
    )
    expect(
        "on paper",
        shown,
        {
            "summary": True,
            "makespan": True,
            "gantt": True,
            "times": True,
            "status": True,
            "data": False,
            "run": False,
            "file": False,
            "zoom-in": False,
            "save-svg": False,
            "save-csv": False,
            "view-jobs": False,
            "output": False,
        },
    )
    pieces = page.script(
        "return [...document.querySelectorAll('#gantt .chart-print svg')].map(piece => ["
        "    [...piece.querySelectorAll('text')].some(text => text.textContent === 'time'),"
        "    piece.querySelectorAll('rect.bar').length, getComputedStyle(piece).breakInside,"
        "    piece.getBoundingClientRect().height])"
    )
    expect("pieces", len(pieces), 7)
    for axis, bars, breaks, height in pieces:
        if not axis or bars > 3 * 40 or breaks != "avoid" or height <= 0:
            raise AssertionError(f"a piece of the printed chart: axis {axis}, {bars} bars, break {breaks}, {height} px")
    shown = page.script(
        "return ['canvas.chart-canvas', '.chart-proxy'].map(part =>"
        "    document.querySelector('#gantt ' + part).getClientRects().length)"
    )
    expect("canvas and proxies on paper", shown, [0, 0])
    heights = page.script(
        "const gantt = document.getElementById('gantt'), rows = gantt.querySelector('.chart-print');"
        "return [gantt.clientHeight, rows.getBoundingClientRect().height, gantt.scrollHeight,"
        "    document.querySelectorAll('#times tbody tr').length]"
    )
    if heights[0] < heights[1] or heights[2] > heights[0] + 1:
        raise AssertionError(f"the chart is cut on paper: box {heights[0]}, rows {heights[1]}, scroll {heights[2]}")
    expect("table rows on paper", heights[3], len(plan(data)[0]))
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
    page.wait_for(
        "the pictures for paper dropped",
        lambda: page.script("return document.querySelectorAll('#gantt .chart-print svg').length") == 0,
    )


def words(page):
    # The status says what happened, then the exit status; a UTF-16 file is named as such with a
    # way out, and a refused file takes a file's text and its error with it.
    expect("status", page.element("status").text, EXAMPLE_DONE)
    page.type_data("1 2 3\n")
    page.wait_for("one job", lambda: page.element("status").text.startswith("Planned 1 job;"))
    expect("one job", page.element("status").text, "Planned 1 job; all done at 6.\n" + SUCCEEDED)
    page.type_data("1 2 3\n4 5 6\n7 8 x\n")
    page.wait_for("the failure", lambda: page.element("status").text.endswith(FAILED))
    expect("failure", page.element("status").text, "Line 3 has something that is not a whole number.\n" + FAILED)
    expect(
        "exit status smaller",
        page.script(
            "const exit = document.querySelector('#status .exit');"
            "const size = element => parseFloat(getComputedStyle(element).fontSize);"
            "return size(exit) < size(exit.parentNode);"
        ),
        True,
    )
    text = "3 6 2\r\n5 2 4\r\n"
    for mark, encoding in ((b"\xff\xfe", "utf-16-le"), (b"\xfe\xff", "utf-16-be")):
        page.drop(mark + text.encode(encoding), "wide.txt")
        page.wait_for("UTF-16", lambda: "UTF-16" in page.element("loaded").text)
        expect(
            "UTF-16",
            page.element("loaded").text,
            "wide.txt is in UTF-16, which the console tool cannot read. Save it as UTF-8 or ANSI text in your "
            "editor (Save as, then Encoding), and open it again.",
        )
    # A file with a byte-order mark fails; a picture refused after it takes its text and error away.
    page.run(lambda: page.drop(b"\xef\xbb\xbf" + page.case("example", "data.txt"), "marked.txt"))
    page.wait_for("the problem", lambda: page.element("problem").is_displayed())
    page.drop(b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "picture.png")
    page.wait_for("refused", lambda: page.element("loaded").text.startswith("picture.png is not a text file"))
    expect("problem gone", page.element("problem").is_displayed(), False)
    expect("mark gone", page.script("return document.querySelector('#backdrop mark')"), None)
    expect("text gone", page.element("data").get_attribute("value"), "")
    expect("output gone", page.element("output-section").is_displayed(), False)
    expect("status", page.element("status").text, "No results: open a text file, or type the jobs.")


def widths(page):
    # At 1280 px the chart of 40 jobs fits its box; at 390 px the page never scrolls sideways and the
    # table scrolls inside its own box, its Job column in view however far the figures scroll.
    page.driver.set_window_size(1280, 900)
    jobs_file(page, "forty.txt", 40, 40, most=999)
    sizes = page.script(
        "const gantt = document.getElementById('gantt');"
        "return [gantt.scrollWidth, gantt.clientWidth,"
        "    document.querySelector('#gantt canvas').getBoundingClientRect().width]"
    )
    if sizes[0] > sizes[1] or sizes[2] > sizes[1]:
        raise AssertionError(f"at 1280 px the chart is {sizes[2]} px wide in a {sizes[1]} px box")
    page.driver.set_window_size(390, 844)
    page.wait_for(
        "drawn again",
        lambda: page.script("return document.querySelector('#gantt canvas').getBoundingClientRect().width") < 390,
    )
    page.script("document.getElementById('times-section').scrollIntoView()")
    sizes = page.script(
        "const scroll = document.querySelector('#times-section .scroll');"
        "const table = document.getElementById('times');"
        "return [document.documentElement.scrollWidth, document.documentElement.clientWidth,"
        "    table.getBoundingClientRect().width, scroll.clientWidth]"
    )
    page_width, view_width, table_width, box_width = sizes
    if page_width > view_width:
        raise AssertionError(f"the page scrolls sideways at 390 px: {page_width} > {view_width}")
    if table_width <= box_width:
        raise AssertionError(f"the table, {table_width} px, fits its {box_width} px box: the check cannot tell")
    # Scrolled once the box is laid out (it is laid out only near the screen).
    page.wait_for(
        "the table scrolled sideways in its box",
        lambda: page.script(
            "const scroll = document.querySelector('#times-section .scroll');"
            "scroll.scrollLeft = 40; return scroll.scrollLeft === 40;"
        ),
    )
    # Scrolled to its end, the box still shows each visible row's job, and its last figures.
    expect("jobs or figures hidden with the table scrolled to its end", table_at_end(page), [])
    os.makedirs(page.shots, exist_ok=True)
    page.driver.save_screenshot(os.path.join(page.shots, "phone-table.png"))
    # Jobs with long names: the Job column leaves room for the figures.
    draw = random.Random(390)
    sheet = "Name,A,B,C\n" + "".join(
        f"A long name that a planner gave job {number} in the sheet,{draw.randint(1, 999)},{draw.randint(1, 999)},"
        f"{draw.randint(1, 999)}\n"
        for number in range(1, 41)
    )
    path = os.path.join(page.work, "named.csv")
    with open(path, "w") as file:
        file.write(sheet)
    page.script("delete document.getElementById('status').dataset.state;")
    page.open_file(path)
    page.wait_for_status()
    page.wait_for(
        "the table of names",
        lambda: page.script("return document.querySelector('#times tbody th').textContent").startswith("A long name"),
    )
    expect("long names or figures hidden with the table scrolled to its end", table_at_end(page), [])


# The Job column of the start and end table, for each row drawn: its cell's width, its box's width,
# whether its text is cut (wider than the cell), its text, its title, its text-overflow and its height.
JOB_CELLS = (
    "const box = document.querySelector('#times-section .scroll');"
    "return [...document.querySelectorAll('#times tbody th')].map(cell => [cell.getBoundingClientRect().width,"
    "    box.clientWidth, cell.scrollWidth > cell.clientWidth, cell.textContent, cell.getAttribute('title'),"
    "    getComputedStyle(cell).textOverflow, cell.getBoundingClientRect().height]);"
)


def table_names(page):
    # Long names in a wide window: the table's Job column takes at most a third of its box, a name
    # cut there ends in an ellipsis and is whole in the cell's title; on paper a long name wraps,
    # whole, in a column as narrow.
    page.driver.set_window_size(1280, 900)
    draw = random.Random(1280)
    names = [
        f"Job {number}" if number % 3 else f"The long name that a planner gave to job number {number} of the sheet"
        for number in range(1, 31)
    ]
    sheet = "Name,A,B,C\n" + "".join(
        f"{name},{draw.randint(1, 999)},{draw.randint(1, 999)},{draw.randint(1, 999)}\n" for name in names
    )
    path = os.path.join(page.work, "long-names.csv")
    with open(path, "w") as file:
        file.write(sheet)
    page.script("delete document.getElementById('status').dataset.state;")
    page.open_file(path)
    page.wait_for_status()
    page.script("document.getElementById('times-section').scrollIntoView()")
    page.wait_for(
        "every row of names laid out",
        lambda: [text for width, _, _, text, *_ in page.script(JOB_CELLS) if width > 0] != []
        and sorted(text for _, _, _, text, *_ in page.script(JOB_CELLS)) == sorted(names),
    )
    cells = page.script(JOB_CELLS)
    wide = [(text, width, box) for width, box, _, text, *_ in cells if width > box / 3 + 0.5]
    expect("Job cells wider than a third of the box", wide, [])
    long_names = sorted(name for name in names if name.startswith("The long"))
    cut = [(text, title, overflow) for _, _, clipped, text, title, overflow, _ in cells if clipped]
    expect("the names cut", sorted(text for text, _, _ in cut), long_names)
    expect(
        "names cut without an ellipsis or their whole name in the title",
        [text for text, title, overflow in cut if title != text or overflow != "ellipsis"],
        [],
    )
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    page.wait_for("every row on paper", lambda: len(page.script(JOB_CELLS)) == len(names))
    cells = page.script(JOB_CELLS)
    expect("names cut on paper", [text for _, _, cut, text, *_ in cells if cut], [])
    wide = [(text, width, box) for width, box, _, text, *_ in cells if width > box / 3 + 0.5]
    expect("Job cells on paper wider than a third of the box", wide, [])
    short = max(height for *_, text, _, _, height in cells if text.startswith("Job "))
    wrapped = [text for *_, text, _, _, height in cells if height > 1.5 * short]
    expect("long names wrapped on paper", sorted(wrapped), long_names)
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})


# The headings shown whose part of the page (up to the next heading of their level or higher) shows
# nothing: no text and no picture larger than a pixel.
EMPTY_HEADINGS = """
const shown = element => {
  const box = element.getBoundingClientRect();
  return box.width > 1 && box.height > 1 && getComputedStyle(element).visibility !== 'hidden';
};
const headings = [...document.querySelectorAll('h1, h2, h3, h4')].filter(shown);
const level = heading => Number(heading.tagName[1]);
const showing = new Set();
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
const open = [];
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  if (headings.includes(node)) {
    while (open.length > 0 && level(open[open.length - 1]) >= level(node)) open.pop();
    open.push(node);
    continue;
  }
  if (open.length === 0 || open.some(heading => heading.contains(node))) continue;
  const element = node.nodeType === Node.TEXT_NODE ? node.parentElement : node;
  const content = node.nodeType === Node.TEXT_NODE ? node.textContent.trim() !== '' :
    ['svg', 'canvas', 'img', 'SVG', 'CANVAS', 'IMG'].includes(node.tagName);
  if (content && shown(element)) for (const heading of open) showing.add(heading);
}
return headings.filter(heading => !showing.has(heading)).map(heading => heading.textContent);
"""


def paper_headings(page):
    # On paper no heading stands over nothing: each heading printed has something printed under
    # it, with the orders and the chart's printed pieces there.
    page.wait_for("the orders", lambda: page.element("verdict").get_attribute("data-state") == "proven")
    expect("headings over nothing on the screen", page.script(EMPTY_HEADINGS), [])
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
    page.wait_for(
        "the chart on paper",
        lambda: page.script("return document.querySelectorAll('#gantt .chart-print svg').length > 0"),
    )
    expect("headings over nothing on paper", page.script(EMPTY_HEADINGS), [])
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})


def table_at_end(page):
    """The start and end table's box scrolled sideways to its end (and down a little): the rows in
    view whose job is not wholly within the box, on top, or whose last figure is not on top."""
    page.script(
        "const scroll = document.querySelector('#times-section .scroll');"
        "scroll.scrollLeft = scroll.scrollWidth; scroll.scrollTop = 200;"
    )
    page.wait_for(
        "the table scrolled to its end",
        lambda: page.script(
            "const scroll = document.querySelector('#times-section .scroll');"
            "return scroll.scrollLeft > 40 && scroll.scrollLeft + scroll.clientWidth >= scroll.scrollWidth - 1;"
        ),
    )
    rows = page.script(
        "const scroll = document.querySelector('#times-section .scroll');"
        "const box = scroll.getBoundingClientRect();"
        "const left = box.left + scroll.clientLeft, right = left + scroll.clientWidth;"
        "const top = scroll.querySelector('thead').getBoundingClientRect().bottom;"
        "const bottom = box.top + scroll.clientTop + scroll.clientHeight;"
        "const onTop = cell => { const r = cell.getBoundingClientRect();"
        "  return cell.contains(document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2)); };"
        "return [...scroll.querySelectorAll('tbody tr:not(.spacer)')]"
        "  .filter(row => { const r = row.getBoundingClientRect(); return r.top >= top && r.bottom <= bottom; })"
        "  .map(row => { const job = row.cells[0], r = job.getBoundingClientRect();"
        "    return [job.textContent, r.left >= left - 0.5 && r.right <= right + 0.5, onTop(job),"
        "        onTop(row.cells[row.cells.length - 1])]; })"
    )
    if len(rows) < 3:
        raise AssertionError(f"only {len(rows)} rows of the table in view")
    return [row for row in rows if not all(row[1:])]


SCENARIOS = {
    "seven-machines-chart": seven_machines_chart,
    "rows-follow-range": rows_follow_range,
    "keys-on-section": keys_on_section,
    "zoom": zoom,
    "machines": machines,
    "export": export,
    "png-refused": png_refused,
    "csv": csv,
    "no-canvas": no_canvas,
    "sharp": sharp,
    "taller-window": taller_window,
    "ten-thousand": ten_thousand,
    "contrast": contrast,
    "paper": paper,
    "words": words,
    "widths": widths,
    "table-names": table_names,
    "paper-headings": paper_headings,
}
