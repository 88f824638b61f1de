#!/usr/bin/python3
"""Drives flowshop's page in headless chromium as a person would, one scenario per call.

Usage: browser.py SITE CASES SHOTS SCENARIO
SITE is the built site (index.html), opened from file://; CASES the end-to-end case folders;
SHOTS the folder that keeps the screenshots. Debian's chromium, chromedriver and selenium only:
nothing is downloaded.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

TIMEOUT = 60


class Page:
    def __init__(self, site, cases, shots, work):
        self.site, self.cases, self.shots, self.work = site, cases, shots, work
        self.downloads = os.path.join(work, "downloads")
        os.mkdir(self.downloads)
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", "--no-first-run",
                         "--window-size=1100,1300", "--user-data-dir=" + os.path.join(work, "profile")):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {"download.default_directory": self.downloads,
                                                  "download.prompt_for_download": False})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.set_script_timeout(TIMEOUT)
        self.driver.get("file://" + os.path.abspath(os.path.join(site, "index.html")))

    def close(self):
        self.driver.quit()

    def element(self, id):
        return self.driver.find_element(By.ID, id)

    def case(self, name, file):
        with open(os.path.join(self.cases, name, file), "rb") as opened:
            return opened.read()

    def shown(self):
        """The output block's text as the page renders it."""
        return self.driver.execute_script("return document.getElementById('output').innerText")

    def wait_for_status(self):
        WebDriverWait(self.driver, TIMEOUT).until(lambda _: self.element("status").text.startswith("Exit status"))
        return self.element("status").text

    def permit(self, name, setting):
        self.driver.execute_cdp_cmd("Browser.setPermission", {"permission": {"name": name}, "setting": setting})

    def saved(self):
        """Clicks Save output and answers the bytes of the file the browser keeps."""
        self.element("save").click()
        saved = os.path.join(self.downloads, "flowshop-output.txt")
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


def as_shown(data):
    return data.decode().replace("\r\n", "\n")


def expect(what, got, want):
    if got != want:
        raise AssertionError(f"{what}: got\n{got!r}\nexpected\n{want!r}")


def example(page):
    # The text area holds the example: Run, reached with the keyboard alone (the text area is the
    # first stop, Run the next), and the example's output is shown exactly.
    keys = ActionChains(page.driver)
    keys.send_keys(Keys.TAB).perform()
    expect("first stop", page.driver.switch_to.active_element.get_attribute("id"), "data")
    keys.send_keys(Keys.TAB).perform()
    expect("second stop", page.driver.switch_to.active_element.get_attribute("id"), "run")
    keys.send_keys(Keys.ENTER).perform()
    expect("status", page.wait_for_status(), "Exit status 0.")
    expect("output", page.shown(), as_shown(page.case("example", "stdout")))


def bad_number(page):
    # Typed, run with Ctrl+Enter from the text area: the report and status 1, at the place node's
    # run of the same build names: an offset into the module, whichever engine runs it.
    page.type_data("1 2 3\n4 5 x\n")
    page.element("data").send_keys(Keys.CONTROL, Keys.ENTER)
    expect("status", page.wait_for_status(), "Exit status 1.")
    shown = page.shown()
    report = re.sub(r" at [0-9A-F]{8}\.", " at XXXXXXXX.", shown)
    expect("output", report, "Exception EInOutError in module flowshop at XXXXXXXX.\nInvalid numeric input.\n\n")
    folder = os.path.join(page.work, "bad")
    os.mkdir(folder)
    err = node_run(folder, b"1 2 3\n4 5 x\n", status=1, stream="stderr")
    expect("place", re.search(r" at [0-9A-F]{8}\.", shown).group(0), re.search(r" at [0-9A-F]{8}\.", err.decode()).group(0))


def file_picker(page):
    # A file opened through the picker runs with its exact bytes (CR LF and all).
    path = os.path.join(page.cases, "signs-hex-and-blank-tail", "data.txt")
    page.element("file").send_keys(os.path.abspath(path))
    WebDriverWait(page.driver, TIMEOUT).until(lambda _: page.element("loaded").text.startswith("Opened"))
    page.element("run").click()
    expect("status", page.wait_for_status(), "Exit status 0.")
    expect("output", page.shown(), as_shown(page.case("signs-hex-and-blank-tail", "stdout")))


def node_run(folder, data, status=0, stream="stdout"):
    """The bytes node's run of the same build writes for data to stream, checking its status."""
    with open(os.path.join(folder, "data.txt"), "wb") as file:
        file.write(data)
    done = subprocess.run([os.environ["FLOWSHOP_NODE"], os.path.abspath(os.environ["FLOWSHOP_CLI"])], cwd=folder,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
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
    page.driver.execute_script(
        "const Transfer = new DataTransfer();"
        "Transfer.items.add(new File([Uint8Array.from(arguments[0])], 'dropped.txt'));"
        "document.getElementById('data').dispatchEvent("
        "    new DragEvent('drop', {dataTransfer: Transfer, bubbles: true, cancelable: true}));", list(data))
    WebDriverWait(page.driver, TIMEOUT).until(lambda _: page.element("loaded").text.startswith("Opened dropped.txt"))
    page.element("run").click()
    expect("status", page.wait_for_status(), "Exit status 0.")
    expect("output", page.shown(), as_shown(want))


def served(page):
    # From a static web server as from file://.
    server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1", "0"], cwd=page.site,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        port = re.search(r"port (\d+)", server.stdout.readline()).group(1)
        page.driver.get(f"http://127.0.0.1:{port}/index.html")
        example(page)
    finally:
        server.terminate()
        server.wait()


def copy(page):
    # Copy output puts the tool's text on the clipboard, CR LF kept: through the clipboard's own
    # call, and through the copy command where writing to the clipboard is refused.
    page.element("run").click()
    page.wait_for_status()
    want = page.case("example", "stdout").decode()
    for write in ("granted", "denied"):
        page.permit("clipboard-read", "granted")
        page.permit("clipboard-write", "granted")
        page.driver.execute_async_script("navigator.clipboard.writeText('').then(arguments[0]);")
        page.permit("clipboard-write", write)
        page.element("copy").click()
        WebDriverWait(page.driver, TIMEOUT).until(lambda _: page.element("status").text == "Output copied.")
        copied = page.driver.execute_async_script(
            "const Done = arguments[0]; navigator.clipboard.readText().then(Done, Failure => Done(String(Failure)));")
        expect(f"copied text, writing {write}", copied, want)
        page.driver.execute_script("document.getElementById('status').textContent = '';")


def save(page):
    # The saved file holds the tool's bytes exactly, CR LF kept.
    page.element("run").click()
    page.wait_for_status()
    expect("saved bytes", page.saved(), page.case("example", "stdout"))


def screenshot(page):
    # The example's run, at a desktop width and at a phone's, where only the output scrolls sideways.
    page.element("run").click()
    page.wait_for_status()
    os.makedirs(page.shots, exist_ok=True)
    page.driver.save_screenshot(os.path.join(page.shots, "page.png"))
    page.driver.set_window_size(390, 844)
    widths = page.driver.execute_script(
        "const Output = document.getElementById('output');"
        "return [document.documentElement.scrollWidth, document.documentElement.clientWidth,"
        "        Output.scrollWidth, Output.clientWidth];")
    page.driver.save_screenshot(os.path.join(page.shots, "phone.png"))
    page_width, view_width, output_width, output_view = widths
    if page_width > view_width:
        raise AssertionError(f"the page scrolls sideways on a phone: {page_width} > {view_width}")
    if output_width <= output_view:
        raise AssertionError(f"the output does not scroll sideways on a phone: {output_width} <= {output_view}")


def large(page):
    # 3000 jobs, 28 MB of output: the page shows its first part with a note of how much there
    # is, and saves all of it, the bytes node's run of the same build writes.
    folder = os.path.join(page.work, "large")
    os.mkdir(folder)
    jobs = random.Random(3000)
    whole = node_run(folder, b"".join(b"%d %d %d\r\n" % (jobs.randint(1, 9), jobs.randint(1, 9), jobs.randint(1, 9))
                                      for _ in range(3000)))
    page.element("file").send_keys(os.path.join(folder, "data.txt"))
    WebDriverWait(page.driver, TIMEOUT).until(lambda _: page.element("loaded").text.startswith("Opened"))
    page.element("run").click()
    expect("status", page.wait_for_status(), "Exit status 0.")
    shown = page.shown()
    part = len(shown.replace("\n", "\r\n"))
    if not (0 < part <= 1 << 20 and as_shown(whole).startswith(shown) and shown.endswith("\n")):
        raise AssertionError(f"shown: {part} bytes, not whole lines from the start of the output, at most 1 MiB")
    lines = shown.count("\n")
    expect("note", page.element("note").text,
           f"The output is {len(whole):,} bytes: only its first {part:,} bytes ({lines:,} lines) are shown here. "
           "Save output keeps all of it.")
    expect("saved bytes", page.saved(), whole)


SCENARIOS = {"example": example, "bad-number": bad_number, "file-picker": file_picker, "save": save,
             "screenshot": screenshot, "large": large, "drop": drop, "served": served, "copy": copy}


def main():
    site, cases, shots, scenario = sys.argv[1:5]
    work = tempfile.mkdtemp()
    page = None
    try:
        page = Page(site, cases, shots, work)
        SCENARIOS[scenario](page)
        errors = [entry for entry in page.driver.get_log("browser") if entry["level"] == "SEVERE"]
        if errors:
            raise AssertionError(f"the page logged errors: {errors}")
    finally:
        if page is not None:
            page.close()
        shutil.rmtree(work, ignore_errors=True)
    print("ran:", scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
