"""The page driver: flowshop's page in Debian's headless chromium through Debian's selenium, as a
person uses it, and the checks and helpers the scenarios share. Elements are found by id, role or
a data attribute (data-state on #status, data-opened on #loaded), never by the page's wording."""
import os
import subprocess
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

TIMEOUT = 60


# The status's second line, the console tool's exit status, after a run that succeeded or failed.
SUCCEEDED = "Exit status 0, as the console tool ends."
FAILED = "Exit status 1, as the console tool ends; its report is below."
EXAMPLE_DONE = "Planned 5 jobs; all done at 36.\n" + SUCCEEDED


def as_shown(data):
    """Bytes as the page shows them: a CR LF line end is one line break."""
    return data.decode().replace("\r\n", "\n")


def expect(what, got, want):
    if got != want:
        raise AssertionError(f"{what}: got\n{got!r}\nexpected\n{want!r}")


class Page:
    """The page from site (opened from file://), with the case folders cases, the folder shots for
    screenshots and the scratch folder work (downloads, the browser's profile, node's runs)."""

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

    def state(self):
        """What the status says it is: starting, working, done, waiting or failed."""
        return self.element("status").get_attribute("data-state")

    def exit_status(self):
        """The exit status of the last run done, as the status gives it."""
        return int(self.element("status").get_attribute("data-exit"))

    def open(self, address):
        """Opens the page at address (a folder's URL) and waits for the example's run to end."""
        self.driver.get(address + "index.html")
        return self.wait_for_status()

    def wait_for_status(self):
        """Waits until a run is done; answers the status's words."""
        self.wait_for("a run done", lambda: self.state() == "done")
        return self.element("status").text

    def run(self, action):
        """Does action (a click, a key), which runs the tool, and answers the status when it is done."""
        self.script("delete document.getElementById('status').dataset.state;")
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
        # Chromium writes a download under another name and renames it when it is complete.
        self.wait_for("the download of " + name, lambda: os.path.exists(saved))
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

    def opened(self):
        """The name of the file whose bytes are the data, None after an edit."""
        return self.element("loaded").get_attribute("data-opened")

    def open_file(self, path):
        """Opens a file through the picker and waits until the page has read it."""
        self.script("delete document.getElementById('loaded').dataset.opened;")
        self.element("file").send_keys(os.path.abspath(path))
        self.wait_for("the file opened", lambda: self.opened() == os.path.basename(path))

    def copied(self):
        return self.driver.execute_async_script(
            "const done = arguments[0]; navigator.clipboard.readText().then(done, failure => done(String(failure)));"
        )

    def node_run(self, data, status=0, stream="stdout"):
        """The bytes node's run of the same build writes to stream for data, checking its status."""
        folder = tempfile.mkdtemp(dir=self.work)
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
