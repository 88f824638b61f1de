#!/usr/bin/python3
"""Measures the search for the best order in the browser build (not a test): in headless chromium,
for 3000 jobs (times 1 to 99) the time from the rule's results shown to the search's first bound
and to NEH's order with its figures shown in the page; and for every size up to 15 jobs, uniform
(1 to 99) and job-correlated plans searched in a Web Worker with a budget of 0.5 s: the share
proven, the median and the worst time. The same table under node, on the same engine.js.

Usage: bench/web_search.py [PLANS] [RUNS]   (PLANS plans a size and family, 20 by default; RUNS
runs of the 3000 jobs, 5 by default; builds the web preset)
"""
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SITE = os.path.join(ROOT, "build", "web", "site")
ENGINE = os.path.join(SITE, "search-engine.js")
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))

# The table's code, the same in the browser's worker and under node: optimum is the search engine's
# (search-engine.js's optimum()), now a clock in ms. Plans from a seeded linear congruential draw.
TABLE = r"""
function searchTable(optimum, now, plans) {
  const rows = [];
  for (let count = 1; count <= 15; count++)
    for (const family of ['uniform', 'correlated']) {
      const took = [];
      let proven = 0;
      for (let plan = 0; plan < plans; plan++) {
        let draw = count * 7919 + plan * 104729 + (family === 'uniform' ? 1 : 2);
        const next = () => (draw = (draw * 1103515245 + 12345) % 2147483648);
        const times = new Int32Array(3 * count);
        for (let job = 0; job < count; job++) {
          const base = 6 + (next() % 89);
          for (let machine = 0; machine < 3; machine++)
            times[job * 3 + machine] = family === 'uniform' ? 1 + (next() % 99) : base - 5 + (next() % 11);
        }
        const start = now();
        const search = optimum.search(times, 500, 1e15);
        let result;
        do result = search.step(4294967295, 50);
        while (result.status === 'searching');
        search.free();
        took.push(now() - start);
        if (result.status === 'proven') proven++;
      }
      took.sort((a, b) => a - b);
      rows.push({count, family, plans, proven, median: took[Math.floor(took.length / 2)], worst: took.at(-1)});
    }
  return rows;
}
"""


def print_table(where, rows):
    print(f"{where}: every plan up to 15 jobs, a budget of 0.5 s")
    print(f"{'jobs':>4} {'plans':11} {'count':>5} {'proven':>7} {'median':>9} {'worst':>9}")
    for row in rows:
        share = 100 * row["proven"] / row["plans"]
        print(
            f"{row['count']:>4} {row['family']:11} {row['plans']:>5} {share:>6.0f}% "
            f"{row['median']:>7.2f}ms {row['worst']:>7.2f}ms"
        )
    worst = max(row["worst"] for row in rows)
    proven = all(row["proven"] == row["plans"] for row in rows)
    print(f"all proven: {'yes' if proven else 'no'}; the worst time {worst:.1f} ms")


def node_table(plans):
    script = (
        "import {createRequire} from 'node:module';"
        f"const engine = createRequire(import.meta.url)({json.dumps(ENGINE)})();"
        "const optimum = await engine.optimum();"
        + TABLE
        + f"console.log(JSON.stringify(searchTable(optimum, () => performance.now(), {plans})));"
    )
    done = subprocess.run(["node", "--input-type=module", "-e", script], capture_output=True, text=True, check=True)
    print_table("node", json.loads(done.stdout))


def browser_table(page, plans):
    # From file:// the page loads the search's engine with its first search.
    page.wait_for("the search's engine", lambda: page.script("return typeof flowshopSearchEngine === 'function'"))
    rows = page.driver.execute_async_script(
        "const done = arguments[3];"
        "const source = '(' + arguments[0] + ')().optimum().then(optimum => {' + arguments[1] +"
        "    'postMessage(searchTable(optimum, () => performance.now(), ' + arguments[2] + ')); })' +"
        "    '.catch(failure => postMessage(String(failure && failure.stack || failure)));';"
        "const worker = new Worker(URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));"
        "worker.onmessage = message => { worker.terminate(); done(message.data); };"
        "worker.onerror = error => done(String(error.message));",
        page.script("return String(flowshopSearchEngine)"),
        TABLE,
        plans,
    )
    if not isinstance(rows, list):
        raise SystemExit(f"the worker failed: {rows}")
    print_table("chromium", rows)


def first_answers(page, runs):
    """For 3000 jobs, from the rule's results shown to the bound and to NEH's order shown."""
    draw = random.Random(3000)
    data = b"".join(b"%d %d %d\n" % tuple(draw.randint(1, 99) for _ in range(3)) for _ in range(3000))
    path = os.path.join(page.work, "jobs.txt")
    with open(path, "wb") as file:
        file.write(data)
    page.open_file(path)
    page.wait_for("waiting for Run", lambda: page.state() == "waiting")
    shown = {"summary": [], "bound": [], "neh": [], "done": []}
    for _ in range(runs):
        # Each moment from Run: the rule's summary and chart shown (the search starts then: the section
        # says it is searching), the search's first report (its bound), NEH's order with its figures
        # in the table, and the rule's results all shown (the table and the output laid out).
        page.script(
            "window.measured = {};"
            "const mark = (name, when) => { if (when && !(name in measured)) measured[name] = performance.now(); };"
            "new MutationObserver(() => {"
            "  const state = document.getElementById('status').dataset.state;"
            "  mark('start', state === 'working');"
            "  if (!('start' in measured)) return;"
            "  mark('done', state === 'done');"
            "  const verdict = document.getElementById('verdict').dataset.state;"
            "  mark('summary', verdict === 'searching');"
            "  if (!('summary' in measured)) return;"
            "  mark('bound', document.getElementById('progress').textContent.startsWith('Searching: ') ||"
            "      verdict !== 'searching');"
            "  const neh = document.querySelector(\"#orders tr[data-row='neh'] td:nth-of-type(2)\");"
            "  mark('neh', neh && /[0-9]/.test(neh.textContent));"
            "}).observe(document.body, {subtree: true, childList: true, characterData: true, attributes: true});"
        )
        page.run(lambda: page.element("run").click())
        page.wait_for("NEH's order shown", lambda: page.script("return Boolean(measured.neh && measured.bound)"))
        measured = page.script("return measured")
        for name in shown:
            shown[name].append(measured[name] - measured["start"])
    after = {name: [at - summary for at, summary in zip(shown[name], shown["summary"])] for name in shown}
    print(f"3000 jobs (times 1 to 99), medians of {runs} runs in ms (worst in brackets)")
    print(f"{'':34} {'from Run':>14} {'from the summary':>18}")
    for name, said in (
        ("summary", "the rule's summary and chart"),
        ("bound", "the search's bound"),
        ("neh", "NEH's order with its figures"),
        ("done", "the rule's table and output"),
    ):
        print(
            f"{said:34} {statistics.median(shown[name]):>7.0f} ({max(shown[name]):>4.0f}) "
            f"{statistics.median(after[name]):>10.0f} ({max(after[name]):>4.0f})"
        )


def main():
    plans = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    subprocess.run(["cmake", "--preset", "web"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "web", "-j2"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    from driver import Page

    node_table(plans)
    work = tempfile.mkdtemp()
    page = None
    try:
        page = Page(SITE, os.path.join(ROOT, "tests", "e2e", "cases"), work, work)
        browser_table(page, plans)
        first_answers(page, runs)
    finally:
        if page is not None:
            page.close()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
