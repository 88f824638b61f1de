"""Browser scenarios of getting data in: the example on opening and from the keyboard, the file
picker, a dropped file, live runs after edits, and files that cannot be read."""

import os

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from driver import EXAMPLE_DONE, SUCCEEDED, as_shown, expect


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


def file_picker(page):
    # A file opened through the picker runs with its exact bytes (CR LF and all).
    page.open_file(os.path.join(page.cases, "signs-hex-and-blank-tail", "data.txt"))
    page.wait_for("the output", lambda: page.shown() == as_shown(page.case("signs-hex-and-blank-tail", "stdout")))
    expect("status", page.element("status").text.endswith("\n" + SUCCEEDED), True)


def drop(page):
    # A file dropped on the text area runs with its exact bytes. Its lines end in a lone CR, which
    # is a blank to the tool: one line, one job. The text area would make each CR a line end.
    data = page.case("example", "data.txt").replace(b"\r\n", b"\r")
    want = page.node_run(data)
    if want == page.case("example", "stdout"):
        raise AssertionError("the dropped file reads as the example: it cannot tell exact bytes from the text")
    page.drop(data, "dropped.txt")
    page.wait_for("opened", lambda: page.opened() == "dropped.txt")
    page.wait_for("the output", lambda: page.shown() == as_shown(want))


def live(page):
    # The example's results show when the page opens; an edit runs by itself after a pause; data
    # over the live size waits for Run.
    expect("output on opening", page.shown(), as_shown(page.case("example", "stdout")))
    expect("makespan on opening", page.element("makespan").text, "All jobs done at 36.")
    page.type_data(as_shown(page.case("zero-times", "data.txt")))
    page.wait_for("the edit's output", lambda: page.shown() == as_shown(page.case("zero-times", "stdout")))
    expect("makespan", page.element("makespan").text, "All jobs done at 8.")
    # The large edit, and then a timer of the page's own set for 25 times the live pause (20 ms):
    # timers fire in the order they fall due, so once it has fired a live run would have started,
    # and each run starts by saying it is working.
    big = "1 1 1\n" * 2000
    page.script(
        "const status = document.getElementById('status');"
        "window.runsStarted = 0;"
        "new MutationObserver(() => window.runsStarted += status.dataset.state === 'working').observe("
        "    status, {attributes: true, attributeFilter: ['data-state']});"
        "const area = document.getElementById('data'); area.value = arguments[0];"
        "area.dispatchEvent(new Event('input'));"
        "window.livePassed = false; setTimeout(() => window.livePassed = true, 500);",
        big,
    )
    expect("waits", page.element("status").text, "Press Run to see the results: data over 8,192 bytes waits for it.")
    page.wait_for("25 live pauses", lambda: page.script("return window.livePassed"))
    expect("runs started", page.script("return window.runsStarted"), 0)
    expect("output kept", page.shown(), as_shown(page.case("zero-times", "stdout")))
    page.run(lambda: page.element("run").click())
    expect("makespan after Run", page.element("makespan").text, "All jobs done at 2,002.")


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


SCENARIOS = {
    "example": example,
    "file-picker": file_picker,
    "drop": drop,
    "live": live,
    "file-faults": file_faults,
}
