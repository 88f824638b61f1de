#!/usr/bin/python3
"""Drives flowshop's page in headless chromium as a person would, one scenario per call.

Usage: browser.py SITE CASES SHOTS SCENARIO [CASE]
SITE is the built site (index.html), opened from file://; CASES the end-to-end case folders;
SHOTS the folder that keeps the screenshots; CASE the case folder of the figures scenario.
Debian's chromium, chromedriver and selenium only, and axe-core from the repository's
node_modules (FLOWSHOP_AXE): nothing is downloaded.
"""
import contextlib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import struct
import time
import xml.etree.ElementTree as ElementTree

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

TIMEOUT = 60
# The status's second line, the console tool's exit status, after a run that succeeded or failed.
SUCCEEDED = "Exit status 0, as the console tool ends."
FAILED = "Exit status 1, as the console tool ends; its report is below."
EXAMPLE_DONE = "Planned 5 jobs; all done at 36.\n" + SUCCEEDED


class Page:
    def __init__(self, site, cases, shots, work, ready=True):
        self.site, self.cases, self.shots, self.work = site, cases, shots, work
        self.downloads = os.path.join(work, "downloads")
        os.mkdir(self.downloads)
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in (
            "--headless",
            "--no-sandbox",
            "--disable-gpu",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--no-first-run",
            "--window-size=1100,1300",
            "--user-data-dir=" + os.path.join(work, "profile"),
        ):
            options.add_argument(argument)
        options.add_experimental_option(
            "prefs", {"download.default_directory": self.downloads, "download.prompt_for_download": False}
        )
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.set_script_timeout(TIMEOUT)
        self.driver.get("file://" + os.path.abspath(os.path.join(site, "index.html")))
        if ready:
            self.wait_for_status()

    def close(self):
        self.driver.quit()

    def element(self, id):
        return self.driver.find_element(By.ID, id)

    def case(self, name, file):
        with open(os.path.join(self.cases, name, file), "rb") as opened:
            return opened.read()

    def shown(self):
        """The text of the output's two blocks (their text, not innerText: a block off the screen is
        not laid out, and innerText leaves out what is not)."""
        return self.driver.execute_script(
            "return document.getElementById('output').textContent + document.getElementById('text-chart').textContent"
        )

    def open(self, address):
        """Opens the page at address (a folder's URL) and waits for the example's run to end."""
        self.driver.get(address + "index.html")
        return self.wait_for_status()

    def wait_for_status(self):
        WebDriverWait(self.driver, TIMEOUT).until(
            lambda _: self.driver.execute_script("return document.querySelector('#status .exit') !== null")
        )
        return self.element("status").text

    def run(self, action):
        """Does action (a click, a key), which runs the tool, and answers the status when it is done."""
        self.driver.execute_script("document.getElementById('status').textContent = '';")
        action()
        return self.wait_for_status()

    def wait_for(self, what, check):
        WebDriverWait(self.driver, TIMEOUT).until(lambda _: check(), message=what)

    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def permit(self, name, setting):
        self.driver.execute_cdp_cmd("Browser.setPermission", {"permission": {"name": name}, "setting": setting})

    def saved(self, button="save", name="flowshop-output.txt"):
        """Clicks a Save button and answers the bytes of the file the browser keeps."""
        self.element(button).click()
        saved = os.path.join(self.downloads, name)
        deadline = time.monotonic() + TIMEOUT
        # Chromium writes a download under another name and renames it when it is complete.
        while not os.path.exists(saved) and time.monotonic() < deadline:
            time.sleep(0.1)
        with open(saved, "rb") as file:
            return file.read()

    def type_data(self, text):
        area = self.element("data")
        area.clear()
        area.send_keys(text)

    def drop(self, data, name):
        """Drops a file of these bytes on the text area."""
        self.script(
            "const transfer = new DataTransfer();"
            "transfer.items.add(new File([Uint8Array.from(arguments[0])], arguments[1]));"
            "document.getElementById('data').dispatchEvent("
            "    new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));",
            list(data),
            name,
        )

    def open_file(self, path):
        """Opens a file through the picker and waits until the page has read it."""
        self.script("document.getElementById('loaded').textContent = '';")
        self.element("file").send_keys(os.path.abspath(path))
        self.wait_for("the file opened", lambda: self.element("loaded").text.startswith("Opened"))

    def copied(self):
        return self.driver.execute_async_script(
            "const done = arguments[0]; navigator.clipboard.readText().then(done, failure => done(String(failure)));"
        )


def as_shown(data):
    return data.decode().replace("\r\n", "\n")


def expect(what, got, want):
    if got != want:
        raise AssertionError(f"{what}: got\n{got!r}\nexpected\n{want!r}")


def wrap(value):
    """A sum as the tool makes it: 32-bit two's complement."""
    return (value + 2**31) % 2**32 - 2**31


def plan(stdout):
    """The working order and each stage's start and end, from the RESULT table of the tool's expected
    output: rows of (job number, [(start, end) on A, B, C]). Ends follow the machines' rule: a stage
    starts when the job's previous stage and the machine's previous job are both done."""
    lines = stdout.decode().split("\r\n")
    rows = []
    for line in lines[lines.index("RESULT:") + 3 :]:
        if not line:
            break
        rows.append([int(field) for field in line.split("|")])
    planned, done = [], None
    for number, *times in rows:
        stages, ready = [], 0
        for machine, duration in enumerate(times):
            if done is None:
                start = ready
            elif machine == 0:
                start = done[0]
            else:
                start = ready if done[machine] < ready else done[machine]
            ready = wrap(start + duration)
            stages.append((start, ready))
        done = [end for _, end in stages]
        planned.append((number, stages))
    return planned, rows


def example(page):
    # The example's results show when the page opens. The keyboard alone runs it again (the text
    # area is the first stop, Run the next), and its output is shown exactly.
    expect("output on opening", page.shown(), as_shown(page.case("example", "stdout")))
    keys = ActionChains(page.driver)
    keys.send_keys(Keys.TAB).perform()
    expect("first stop", page.driver.switch_to.active_element.get_attribute("id"), "data")
    keys.send_keys(Keys.TAB).perform()
    expect("second stop", page.driver.switch_to.active_element.get_attribute("id"), "run")
    expect("status", page.run(lambda: keys.send_keys(Keys.ENTER).perform()), EXAMPLE_DONE)
    expect("output", page.shown(), as_shown(page.case("example", "stdout")))


def figures(page, name):
    # A case folder's data file, opened: the summary, the table and the chart's bars against the
    # stages worked out here from the case's expected RESULT table.
    page.open_file(os.path.join(page.cases, name, "data.txt"))
    page.wait_for_status()
    page.wait_for("the case's output", lambda: page.shown() == as_shown(page.case(name, "stdout")))
    planned, rows = plan(page.case(name, "stdout"))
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
    times = page.script(
        "return [...document.querySelectorAll('#times tbody tr')].map("
        "    row => [...row.cells].map(cell => Number(cell.textContent)))"
    )
    expect(
        "times table",
        times,
        [[number] + [moment for stage in stages for moment in stage] for number, stages in planned],
    )
    # Every block of rows drawn: scrolled to the end.
    page.script(
        "const gantt = document.getElementById('gantt'); gantt.scrollTop = gantt.scrollHeight;"
        "gantt.dispatchEvent(new Event('scroll'));"
    )
    ticks = page.script(
        "return [...document.querySelectorAll('#gantt .axis text')].slice(1).map("
        "    label => [Number(label.textContent), Number(label.getAttribute('x'))])"
    )
    if len(ticks) < 2 or ticks[0][0] != 0:
        raise AssertionError(f"the axis has no scale: {ticks}")
    origin = ticks[0][1]
    unit = (ticks[-1][1] - origin) / ticks[-1][0]
    for value, x in ticks:
        if abs(origin + value * unit - x) > 1e-6:
            raise AssertionError(f"the axis is not linear at {value}: {ticks}")
    bars = page.script(
        "return [...document.querySelectorAll('#gantt rect.bar')].map(bar => [bar.id,"
        "    Number(bar.getAttribute('x')), Number(bar.getAttribute('width')),"
        "    Number(bar.getAttribute('y')), bar.dataset.job, bar.dataset.machine])"
    )
    expect("bars", len(bars), 3 * len(planned))
    drawn = {bar[0]: bar[1:] for bar in bars}
    above = None
    for row, (number, stages) in enumerate(planned):
        ys = set()
        for machine, (start, end) in enumerate(stages):
            x, width, y, job, letter = drawn[f"bar-{row}-{machine}"]
            expect(f"row {row + 1}, {'ABC'[machine]}", (job, letter), (str(number), "ABC"[machine]))
            if abs(x - (origin + min(start, end) * unit)) > 1e-6 or abs(width - abs(end - start) * unit) > 1e-6:
                raise AssertionError(
                    f"job {number} on {'ABC'[machine]}, {start} to {end}: drawn from {x} "
                    f"{width} wide, at {unit} a unit from {origin}"
                )
            ys.add(y)
        if len(ys) != 1 or (above is not None and min(ys) <= above):
            raise AssertionError(f"row {row + 1} is not one row below the one above: {ys}, {above}")
        above = min(ys)


def bad_number(page):
    # Typed, run with Ctrl+Enter from the text area: the report and status 1, at the place node's
    # run of the same build names: an offset into the module, whichever engine runs it. Above it,
    # the token's line and column, and that line marked in the text box.
    data = "1 2 3\n4 5 6\n7 8 2,5\n"
    page.type_data(data)
    status = page.run(lambda: page.element("data").send_keys(Keys.CONTROL, Keys.ENTER))
    expect("status", status, "Line 3 has something that is not a whole number.\n" + FAILED)
    page.wait_for("the problem", lambda: page.element("problem").is_displayed())
    expect("problem", page.element("problem").text, "Line 3, column 5: 2,5 is not a whole number.")
    expect("token", page.script("return document.querySelector('#problem code').textContent"), "2,5")
    expect("marked line", page.script("return document.querySelector('#backdrop mark').textContent"), "7 8 2,5 ")
    expect(
        "marked before",
        page.script("return document.getElementById('backdrop').firstChild.textContent"),
        "1 2 3\n4 5 6\n",
    )
    expect("invalid", page.element("data").get_attribute("aria-invalid"), "true")
    shown = page.shown()
    report = re.sub(r" at [0-9A-F]{8}\.", " at XXXXXXXX.", shown)
    expect("output", report, "Exception EInOutError in module flowshop at XXXXXXXX.\nInvalid numeric input.\n\n")
    folder = os.path.join(page.work, "bad")
    os.mkdir(folder)
    err = node_run(folder, data.encode(), status=1, stream="stderr")
    place = r" at [0-9A-F]{8}\."
    expect("place", re.search(place, shown).group(0), re.search(place, err.decode()).group(0))
    # The case folder's file: its line and column; the mark and the problem gone once it is put right.
    page.open_file(os.path.join(page.cases, "bad-number-in-line-3", "data.txt"))
    page.wait_for(
        "the case's problem", lambda: page.element("problem").text == "Line 3, column 5: 9a is not a whole number."
    )
    expect("marked line", page.script("return document.querySelector('#backdrop mark').textContent"), "7 8 9a ")
    page.element("data").send_keys(Keys.CONTROL, Keys.END, Keys.NULL, Keys.UP, Keys.UP, Keys.END, Keys.BACKSPACE)
    page.wait_for("put right", lambda: page.element("status").text.endswith("\n" + SUCCEEDED))
    expect("mark", page.script("return document.querySelector('#backdrop mark')"), None)
    expect("problem shown", page.element("problem").is_displayed(), False)


def byte_order_mark(page):
    # A dropped file that starts with a byte-order mark: named as the cause, read as the console
    # tool reads it (the report node's run gives for the same bytes).
    data = b"\xef\xbb\xbf" + page.case("example", "data.txt")
    folder = os.path.join(page.work, "bom")
    os.mkdir(folder)
    err = node_run(folder, data, status=1, stream="stderr")
    page.run(lambda: page.drop(data, "marked.txt"))
    expect(
        "loaded",
        page.element("loaded").text,
        "Opened marked.txt (38 bytes). The file starts with a byte-order "
        "mark, which the console tool reads as part of the first number.",
    )
    page.wait_for("the problem", lambda: page.element("problem").is_displayed())
    expect(
        "problem",
        page.element("problem").text,
        "Line 1, column 1: the file starts with a byte-order mark, an "
        "invisible mark some editors write, so 3 is not a whole number. Save the file as plain text without "
        "the mark.",
    )
    expect("report", page.shown(), as_shown(err))


def line_notes(page):
    # Lines without three numbers are pointed out, and the run goes on as the console tool's: 4 9
    # and 7 2 8 make the job 4 9 7, and the rest of the line is dropped.
    data = "4 9\n7 2 8\n1 2 3 4\n5 5 5\n"
    folder = os.path.join(page.work, "notes")
    os.mkdir(folder)
    want = node_run(folder, data.encode())
    page.type_data(data)
    page.wait_for("the run", lambda: page.shown() == as_shown(want))
    expect(
        "notes",
        page.script("return [...document.querySelectorAll('#notes li')].map(item => item.textContent)"),
        [
            "Line 1 has fewer than three numbers: job 1 takes its last from line 2, and the rest of that line is "
            "ignored.",
            "Line 3 has more than three numbers: job 2 takes the first three, and the rest of the line " "is ignored.",
        ],
    )
    expect("status", page.element("status").text, "Planned 3 jobs; all done at 28.\n" + SUCCEEDED)


def file_faults(page):
    # A file that is no text, and a file that cannot be read, are named; the data stays as it was.
    page.drop(b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "picture.png")
    page.wait_for(
        "not text",
        lambda: page.element("loaded").text == "picture.png is not a text file: its first "
        "bytes hold NUL bytes. Open a text file with three numbers a line.",
    )
    expect("data kept", page.element("data").get_attribute("value"), as_shown(page.case("example", "data.txt")))
    page.script(
        "const gone = new File(['1 2 3'], 'gone.txt');"
        "gone.arrayBuffer = () => Promise.reject(new DOMException('The file was removed.', 'NotFoundError'));"
        "const transfer = {files: [gone]};"
        "const drop = new DragEvent('drop', {bubbles: true, cancelable: true});"
        "Object.defineProperty(drop, 'dataTransfer', {value: transfer});"
        "document.getElementById('data').dispatchEvent(drop);"
    )
    page.wait_for(
        "unreadable", lambda: page.element("loaded").text == "gone.txt could not be read: The file was " "removed."
    )


def engine_fault(page):
    # A browser that refuses the engine's worker: the page says so.
    page.driver.execute_cdp_cmd(
        "Page.addScriptToEvaluateOnNewDocument",
        {"source": "window.Worker = function() { throw new Error('workers are switched off'); };"},
    )
    page.driver.refresh()
    page.wait_for(
        "the engine's fault",
        lambda: page.element("status").text
        == "The engine could not start: workers are switched off. Reload the page to try again.",
    )
    expect("save", page.element("save").is_enabled(), False)


def failure_state(page):
    # After a failure Save and Copy offer the report, and Copy leaves the status in place.
    data = b"1 2 3\n4 5 x\n"
    folder = os.path.join(page.work, "failed")
    os.mkdir(folder)
    err = node_run(folder, data, status=1, stream="stderr")
    page.type_data(data.decode())
    page.run(lambda: page.element("run").click())
    page.wait_for("status 1", lambda: page.element("status").text.endswith("\n" + FAILED))
    expect("buttons", (page.element("save").text, page.element("copy").text), ("Save report", "Copy report"))
    expect("saved report", page.saved(name="flowshop-report.txt"), err)
    page.permit("clipboard-read", "granted")
    page.permit("clipboard-write", "granted")
    page.element("copy").click()
    page.wait_for("copied", lambda: page.element("copied").text == "Report copied.")
    expect("copied report", page.copied(), err.decode())
    expect(
        "status after copying",
        page.element("status").text,
        "Line 2 has something that is not a whole number.\n" + FAILED,
    )
    # The same file opened again after an edit is read again.
    path = os.path.join(page.cases, "zero-times", "data.txt")
    page.open_file(path)
    page.wait_for("zero-times", lambda: page.shown() == as_shown(page.case("zero-times", "stdout")))
    page.type_data("9 9 9\n")
    page.wait_for("edit run", lambda: page.element("makespan").text == "All jobs done at 27.")
    page.open_file(path)
    page.wait_for("reopened", lambda: page.shown() == as_shown(page.case("zero-times", "stdout")))
    expect("data", page.element("data").get_attribute("value"), as_shown(page.case("zero-times", "data.txt")))


def live(page):
    # The example's results show when the page opens; an edit runs by itself after a pause; data
    # over the live size waits for Run.
    expect("output on opening", page.shown(), as_shown(page.case("example", "stdout")))
    expect("makespan on opening", page.element("makespan").text, "All jobs done at 36.")
    page.type_data(as_shown(page.case("zero-times", "data.txt")))
    page.wait_for("the edit's output", lambda: page.shown() == as_shown(page.case("zero-times", "stdout")))
    expect("makespan", page.element("makespan").text, "All jobs done at 8.")
    big = "1 1 1\n" * 2000
    page.script(
        "const area = document.getElementById('data'); area.value = arguments[0];"
        "area.dispatchEvent(new Event('input'));",
        big,
    )
    expect("waits", page.element("status").text, "Press Run to see the results: data over 8,192 bytes waits for it.")
    time.sleep(1)  # fifty times the pause: a live run would have started
    expect("output kept", page.shown(), as_shown(page.case("zero-times", "stdout")))
    page.run(lambda: page.element("run").click())
    expect("makespan after Run", page.element("makespan").text, "All jobs done at 2,002.")


@contextlib.contextmanager
def server(folder):
    """A static web server on the site, answering until the block ends; yields its address."""
    process = subprocess.Popen(
        [sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1", "0"],
        cwd=folder,
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
    )
    try:
        port = re.search(r"port (\d+)", process.stdout.readline()).group(1)
        yield f"http://127.0.0.1:{port}/"
    finally:
        process.terminate()
        process.wait()


def served(page):
    # From a static web server as from file://.
    with server(page.site) as address:
        page.open(address)
        example(page)


def offline(page):
    # Opened once over HTTP, the page installs its service worker; with the server gone it still
    # opens and runs.
    with server(page.site) as address:
        page.open(address)
        page.driver.execute_async_script(
            "const done = arguments[0]; navigator.serviceWorker.ready.then(() => done(true));"
        )
        page.wait_for("controlled", lambda: page.script("return navigator.serviceWorker.controller !== null"))
        expect(
            "manifest",
            page.script("return document.querySelector('link[rel=manifest]').href"),
            address + "manifest.webmanifest",
        )
    page.open(address)
    expect("output offline", page.shown(), as_shown(page.case("example", "stdout")))
    expect("makespan offline", page.element("makespan").text, "All jobs done at 36.")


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
    expect("PNG size", struct.unpack(">II", png[16:24]), (1000, 76 + 32 + 5 * 16 + 8))


def file_picker(page):
    # A file opened through the picker runs with its exact bytes (CR LF and all).
    page.open_file(os.path.join(page.cases, "signs-hex-and-blank-tail", "data.txt"))
    page.wait_for("the output", lambda: page.shown() == as_shown(page.case("signs-hex-and-blank-tail", "stdout")))
    expect("status", page.element("status").text.endswith("\n" + SUCCEEDED), True)


def node_run(folder, data, status=0, stream="stdout"):
    """The bytes node's run of the same build writes for data to stream, checking its status."""
    with open(os.path.join(folder, "data.txt"), "wb") as file:
        file.write(data)
    done = subprocess.run(
        [os.environ["FLOWSHOP_NODE"], os.path.abspath(os.environ["FLOWSHOP_CLI"])],
        cwd=folder,
        stdin=subprocess.DEVNULL,
        capture_output=True,
        timeout=TIMEOUT,
    )
    expect("node's exit status", done.returncode, status)
    return getattr(done, stream)


def drop(page):
    # A file dropped on the text area runs with its exact bytes. Its lines end in a lone CR, which
    # is a blank to the tool: one line, one job. The text area would make each CR a line end.
    data = page.case("example", "data.txt").replace(b"\r\n", b"\r")
    folder = os.path.join(page.work, "drop")
    os.mkdir(folder)
    want = node_run(folder, data)
    if want == page.case("example", "stdout"):
        raise AssertionError("the dropped file reads as the example: it cannot tell exact bytes from the text")
    page.drop(data, "dropped.txt")
    page.wait_for("opened", lambda: page.element("loaded").text.startswith("Opened dropped.txt"))
    page.wait_for("the output", lambda: page.shown() == as_shown(want))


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


def save(page):
    # The saved file holds the tool's bytes exactly, CR LF kept.
    expect("saved bytes", page.saved(), page.case("example", "stdout"))


def axe(page):
    # axe-core, loaded from the repository's node_modules, finds nothing after the page opens,
    # after a run and after an error, in the light and the dark scheme. Served over HTTP: axe
    # reads the style sheets, which a page from file:// may not.
    with server(page.site) as address:
        page.open(address)
        check_access(page)


def check_access(page):
    with open(os.environ["FLOWSHOP_AXE"], encoding="utf-8") as file:
        page.script(file.read())
    found = []
    for scheme in ("light", "dark"):
        page.driver.execute_cdp_cmd(
            "Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": scheme}]}
        )
        for state, action in (
            ("opened", None),
            ("a run", lambda: page.open_file(os.path.join(page.cases, "zero-times", "data.txt"))),
            ("an error", lambda: page.type_data("1 2 3\n4 5 x\n")),
        ):
            if action:
                page.run(action)
            if state == "an error":
                page.wait_for("the problem", lambda: page.element("problem").is_displayed())
            result = page.driver.execute_async_script(
                "const done = arguments[0];"
                "axe.run(document).then(result => done(result.violations.map("
                "    rule => rule.id + ': ' + rule.nodes.map(node => node.target.join(' ')).join(', '))),"
                "    failure => done(['axe failed: ' + failure]));"
            )
            found += [f"{scheme}, after {state}: {violation}" for violation in result]
    if found:
        raise AssertionError("axe-core found:\n" + "\n".join(found))


def screenshot(page):
    # The example at a desktop width; an error at a phone's, where the controls fit, only the
    # output scrolls sideways, and a touch screen is offered no keyboard hint.
    os.makedirs(page.shots, exist_ok=True)
    page.driver.save_screenshot(os.path.join(page.shots, "page.png"))
    page.driver.set_window_size(390, 844)
    page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    page.type_data("3 6 2\n5 2 4\n1 2 7,5\n")
    page.wait_for("the problem", lambda: page.element("problem").is_displayed())
    page.script("document.getElementById('data-label').scrollIntoView()")
    page.driver.save_screenshot(os.path.join(page.shots, "phone-error.png"))
    widths = page.script(
        "const output = document.getElementById('output');"
        "return [document.documentElement.scrollWidth, document.documentElement.clientWidth,"
        "        output.scrollWidth, output.clientWidth];"
    )
    page_width, view_width, output_width, output_view = widths
    if page_width > view_width:
        raise AssertionError(f"the page scrolls sideways on a phone: {page_width} > {view_width}")
    if output_width <= output_view:
        raise AssertionError(f"the output does not scroll sideways on a phone: {output_width} <= {output_view}")
    rows = page.script(
        "return ['save', 'copy', 'run', 'file'].map("
        "    id => Math.round(document.getElementById(id).getBoundingClientRect().top))"
    )
    expect("Save and Copy on one row", rows[0], rows[1])
    expect(
        "keyboard hint on a touch screen",
        page.script("return getComputedStyle(document.querySelector('.keys')).display"),
        "none",
    )


def large(page):
    # 3000 jobs, 28 MB of output: the page shows its first part with a note of how much there
    # is, and saves all of it, the bytes node's run of the same build writes. The chart draws
    # the rows in view first, and the rest as they scroll into view.
    folder = os.path.join(page.work, "large")
    os.mkdir(folder)
    jobs = random.Random(3000)
    whole = node_run(
        folder,
        b"".join(b"%d %d %d\r\n" % (jobs.randint(1, 9), jobs.randint(1, 9), jobs.randint(1, 9)) for _ in range(3000)),
    )
    page.open_file(os.path.join(folder, "data.txt"))
    page.wait_for("waiting for Run", lambda: page.element("status").text.startswith("Press Run"))
    status = page.run(lambda: page.element("run").click())
    shown = page.shown()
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
    planned, _ = plan(whole)
    expect("makespan", page.element("makespan").text, f"All jobs done at {planned[-1][1][2][1]:,}.")
    expect("status", status, f"Planned 3,000 jobs; all done at {planned[-1][1][2][1]:,}.\n" + SUCCEEDED)
    expect("table rows", page.script("return document.querySelectorAll('#times tbody tr').length"), 3000)
    drawn = page.script("return document.querySelectorAll('#gantt rect.bar').length")
    if not 0 < drawn < 3 * 3000:
        raise AssertionError(f"{drawn} bars drawn at first: not the first part of the chart")
    page.script("const gantt = document.getElementById('gantt'); gantt.scrollTop = gantt.scrollHeight;")
    page.wait_for("the last row drawn", lambda: page.script("return document.getElementById('bar-2999-2') !== null"))
    expect("last bar", page.element("bar-2999-2").get_attribute("data-job"), str(planned[-1][0]))


SCENARIOS = {
    "example": example,
    "bad-number": bad_number,
    "file-picker": file_picker,
    "save": save,
    "screenshot": screenshot,
    "large": large,
    "drop": drop,
    "served": served,
    "copy": copy,
    "figures": figures,
    "byte-order-mark": byte_order_mark,
    "line-notes": line_notes,
    "file-faults": file_faults,
    "engine-fault": engine_fault,
    "failure-state": failure_state,
    "live": live,
    "offline": offline,
    "chart": chart,
    "axe": axe,
}


def main(scenarios=SCENARIOS):
    site, cases, shots, scenario = sys.argv[1:5]
    work = tempfile.mkdtemp()
    page = None
    try:
        page = Page(site, cases, shots, work, ready=scenario != "engine-fault")
        scenarios[scenario](page, *sys.argv[5:])
        errors = [entry for entry in page.driver.get_log("browser") if entry["level"] == "SEVERE"]
        if errors:
            raise AssertionError(f"the page logged errors: {errors}")
    finally:
        if page is not None:
            page.close()
        shutil.rmtree(work, ignore_errors=True)
    print("ran:", scenario, *sys.argv[5:])
    return 0


if __name__ == "__main__":
    sys.exit(main())
