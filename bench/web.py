#!/usr/bin/python3
"""Measures the browser build (not a test): the page's size; in headless chromium, the time from
loading the page to the example's output shown, from Run and from the last key of an edit to the
example's summary and chart shown, and for 3000 jobs from Run to the summary and to the chart's
first screen; Lighthouse's scores (its pinned npm package, on Debian's chromium); for 300 and
3000 jobs the WebAssembly
build's whole run under node with its output kept in memory (bench/web_run.mjs) against the
native tool's whole run into a file, on the same data file (made as bench/run makes it), and the
command line for node run as a whole process into a file.

Usage: bench/web.py [RUNS]   (medians of RUNS runs, 10 by default; builds the web and release presets)
"""
import glob
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SITE = os.path.join(ROOT, "build", "web", "site")
NATIVE = os.path.join(ROOT, "build", "release", "flowshop")
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))


def build():
    for preset in ("web", "release"):
        subprocess.run(["cmake", "--preset", preset], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", preset, "-j2"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def size():
    files = sorted(glob.glob(os.path.join(SITE, "*")))
    total = packed = 0
    for path in files:
        with open(path, "rb") as file:
            data = file.read()
        total += len(data)
        packed += len(gzip.compress(data, 9, mtime=0))
        print(f"  {os.path.basename(path):12} {len(data):7} bytes")
    print(f"page: {total} bytes ({total / 1024:.1f} KiB), {packed} bytes gzipped")


# In the page: the time from the navigation's start to the load event, and from Run (pressed as
# soon as the page has loaded) to the output shown: the first run also starts the worker and
# compiles the WebAssembly.
TIMED_RUN = """
const done = arguments[arguments.length - 1];
const output = document.getElementById('output');
const loaded = performance.timing.loadEventEnd - performance.timing.navigationStart;
const observer = new MutationObserver(() => {
  if (output.textContent.length === 0) return;
  observer.disconnect();
  done([loaded, performance.now() - started]);
});
observer.observe(output, {childList: true, characterData: true, subtree: true});
const started = performance.now();
document.getElementById('run').click();
"""


# From an action (Run pressed, or the last key of an edit) to the summary's makespan and the
# chart's first bars on the screen: the start of the frame that paints them (the table and the
# output follow in a later step).
TIMED_FIGURES = """
const [action, done] = [arguments[0], arguments[arguments.length - 1]];
const gantt = document.getElementById('gantt');
gantt.textContent = '';
document.getElementById('makespan').textContent = '';
const observer = new MutationObserver(() => {
  if (!gantt.querySelector('rect.bar') || !document.getElementById('makespan').textContent) return;
  observer.disconnect();
  requestAnimationFrame(() => done(performance.now() - started));
});
observer.observe(gantt, {childList: true, subtree: true});
const started = performance.now();
if (action === 'run') {
  document.getElementById('run').click();
} else {
  const area = document.getElementById('data');
  area.value = area.value.replace('7 5 2', '7 5 3');
  area.dispatchEvent(new InputEvent('input', {inputType: 'insertText', data: '3'}));
}
"""


def page_time(runs):
    import driver

    cases = os.path.join(ROOT, "tests", "e2e", "cases")
    loads, shows, runs_shown, edits_shown = [], [], [], []
    for _ in range(runs):
        work = tempfile.mkdtemp()
        try:
            page = driver.Page(SITE, cases, work, work)
            loaded, shown = page.driver.execute_async_script(TIMED_RUN)
            page.wait_for_status()
            runs_shown.append(page.driver.execute_async_script(TIMED_FIGURES, "run"))
            edits_shown.append(page.driver.execute_async_script(TIMED_FIGURES, "edit"))
            page.close()
        finally:
            shutil.rmtree(work, ignore_errors=True)
        loads.append(loaded)
        shows.append(shown)
    load, show = statistics.median(loads), statistics.median(shows)
    print(
        f"example in headless chromium: page loaded in {load:.0f} ms, output shown {show:.0f} ms after Run: "
        f"{load + show:.0f} ms from load to output (medians of {runs})"
    )
    print(
        f"example's summary and chart shown: {statistics.median(runs_shown):.0f} ms after Run, "
        f"{statistics.median(edits_shown):.0f} ms after the last key of an edit (medians of {runs})"
    )


def large_time(runs):
    """3000 jobs: from Run to the summary, and to the chart's first screen drawn."""
    import driver

    summaries, charts = [], []
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as work:
            data_file(work, 3000)
            page = driver.Page(SITE, os.path.join(ROOT, "tests", "e2e", "cases"), work, work)
            try:
                page.open_file(os.path.join(work, "data.txt"))
                summary, chart = page.driver.execute_async_script(
                    """
                    const done = arguments[arguments.length - 1];
                    const makespan = document.getElementById('makespan');
                    makespan.textContent = '';
                    document.getElementById('gantt').textContent = '';
                    let summary = 0;
                    const observer = new MutationObserver(() => {
                      if (!summary && makespan.textContent) summary = performance.now() - started;
                      if (!document.querySelector('#gantt rect.bar')) return;
                      observer.disconnect();
                      requestAnimationFrame(() => done([summary, performance.now() - started]));
                    });
                    observer.observe(document.body, {childList: true, subtree: true, characterData: true});
                    const started = performance.now();
                    document.getElementById('run').click();"""
                )
            finally:
                page.close()
        summaries.append(summary)
        charts.append(chart)
    print(
        f"3000 jobs: summary {statistics.median(summaries):.0f} ms after Run, the chart's first screen "
        f"{statistics.median(charts):.0f} ms (medians of {runs})"
    )


def lighthouse():
    """Lighthouse's scores for the page served over HTTP, from the pinned npm package."""
    import serving

    program = os.path.join(ROOT, "node_modules", ".bin", "lighthouse")
    if not os.path.exists(program):
        print("lighthouse: not installed (npm ci)")
        return
    with tempfile.TemporaryDirectory() as work, serving.server(SITE) as address:
        report = os.path.join(work, "report.json")
        subprocess.run(
            [
                program,
                address + "index.html",
                "--quiet",
                "--output=json",
                "--output-path=" + report,
                "--only-categories=performance,accessibility,best-practices,seo",
                "--chrome-flags=--headless --no-sandbox --disable-gpu --disable-background-networking "
                "--disable-component-update --disable-sync --no-first-run --user-data-dir="
                + os.path.join(work, "profile"),
            ],
            env=dict(os.environ, CHROME_PATH="/usr/bin/chromium"),
            check=True,
        )
        with open(report, encoding="utf-8") as file:
            result = json.load(file)
        if os.environ.get("FLOWSHOP_LIGHTHOUSE_REPORT"):
            shutil.copy(report, os.environ["FLOWSHOP_LIGHTHOUSE_REPORT"])
    scores = {name: round(category["score"] * 100) for name, category in result["categories"].items()}
    print("lighthouse:", ", ".join(f"{name} {score}" for name, score in scores.items()))
    metrics = (
        "first-contentful-paint",
        "largest-contentful-paint",
        "total-blocking-time",
        "cumulative-layout-shift",
        "speed-index",
    )
    print("  " + ", ".join(f"{metric} {result['audits'][metric]['displayValue']}" for metric in metrics))
    for audit in result["audits"].values():
        if audit.get("score") is not None and audit["score"] < 1 and audit.get("scoreDisplayMode") == "binary":
            print(f"  failed: {audit['id']}: {audit['title']}")


def data_file(folder, jobs):
    # The same file as bench/run's: bash's RANDOM seeded with the size, times 1 to 9.
    script = (
        f"RANDOM={jobs}; for ((i = 0; i < {jobs}; i++)); do "
        'printf "%d %d %d\\r\\n" $((RANDOM % 9 + 1)) $((RANDOM % 9 + 1)) $((RANDOM % 9 + 1)); done'
    )
    with open(os.path.join(folder, "data.txt"), "wb") as file:
        subprocess.run(["bash", "-c", script], stdout=file, check=True)


def process_time(command, folder, runs):
    """A whole process writing into a file: the median time and the bytes written."""
    times = []
    for _ in range(runs):
        with open(os.path.join(folder, "out"), "wb") as out:
            start = time.perf_counter()
            subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, stdout=out, check=True)
            times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times), os.path.getsize(os.path.join(folder, "out"))


def web_time(folder, runs):
    answer = subprocess.run(
        [
            "node",
            os.path.join(ROOT, "bench", "web_run.mjs"),
            os.path.join(SITE, "engine.js"),
            os.path.join(folder, "data.txt"),
            str(runs),
        ],
        check=True,
        stdout=subprocess.PIPE,
        text=True,
    )
    took, count = answer.stdout.split()
    return float(took), int(count)


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    build()
    size()
    page_time(runs)
    large_time(max(3, runs // 3))
    lighthouse()
    # The last column, for comparison: the command line for node as a whole process into a file.
    print(f"{'jobs':>5} {'bytes':>10} {'native, file':>13} {'web, memory':>12} {'ratio':>6} {'node CLI, file':>15}")
    for jobs in (300, 3000):
        with tempfile.TemporaryDirectory() as folder:
            data_file(folder, jobs)
            native, native_bytes = process_time([NATIVE], folder, runs)
            web, web_bytes = web_time(folder, runs)
            cli, cli_bytes = process_time(["node", os.path.join(ROOT, "build", "web", "flowshop.mjs")], folder, runs)
            if not web_bytes == cli_bytes == native_bytes:
                raise SystemExit(
                    f"{jobs} jobs: the web build wrote {web_bytes} bytes ({cli_bytes} from the command "
                    f"line), the native one {native_bytes}"
                )
            print(
                f"{jobs:>5} {native_bytes:>10} {native:>10.1f} ms {web:>9.1f} ms {web / native:>6.2f} "
                f"{cli:>12.1f} ms"
            )


if __name__ == "__main__":
    main()
