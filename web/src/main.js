// flowshop's page: its views wired to the plan model and the engine's workers.
import {engineJob, progressBytes} from './engine/runs.js';
import {searchWorker} from './engine/search.js';
import {session} from './session.js';
import {labeller, namer} from './plan/labels.js';
import {planCsv} from './plan/write.js';
import {chartView} from './views/chart.js';
import {exportsView} from './views/exports.js';
import {inputView} from './views/input.js';
import {later} from './views/later.js';
import {linkView} from './views/link.js';
import {ordersView} from './views/orders.js';
import {outputView} from './views/output.js';
import {ownOrderView} from './views/own-order.js';
import {planFilesView} from './views/plan-files.js';
import {statusView} from './views/status.js';
import {summaryView} from './views/summary.js';
import {tableView} from './views/table.js';

// How the views name a job: by its name from the spreadsheet the results shown came from, or "Job N".
// names: those names in file order, or null for plain data.
let names = null;
let labelOf = labeller(null);
const jobLabel = number => labelOf(number);
// In a written order: a name, or the job's number alone where the jobs have no names.
const orderLabel = number => (names ? labelOf(number) : String(number));
const labels = {jobLabel, orderLabel, names: () => names};

// Views call back only on a planner's action, after all of them are made.
const input = inputView({
  edited: typed => runs.edited(typed),
  run: () => runs.run(),
  stop: () => runs.stop(),
  refused: () => runs.refused(),
  held: said => runs.held(said),
});
// A bad number's place in the status: a spreadsheet's row, or the data's line.
const statusLine = statusView(error => {
  const read = shownSheet;
  return read ? `Row ${read.rows[error.line - 1]}` : `Line ${error.line}`;
});
const output = outputView(engineJob, progressBytes);
const summary = summaryView(orderLabel);
const chart = chartView(jobLabel);
const table = tableView(orderLabel);
exportsView(chart.current, labels);
planFilesView(chart.current, labels);
const link = linkView();
const own = ownOrderView((order, focusJob, focusWhich) => orders.useOwn(order, focusJob, focusWhich), labels);
const linked = link.read();
// An order picked in the orders section is drawn in the chart and the table; the summary and the
// console output stay the rule's.
const showPlan = plan => {
  chart.show(plan);
  table.show(plan);
};
const orders = ordersView({searchWorker, own, link, show: showPlan, linkedOrder: linked && linked.order, orderLabel});
// Over HTTP(S) the page installs and then works offline; from file:// service workers do not run. It
// installs once the first run has ended: the service worker fetches every file of the site, which
// the first result does not need.
let installing = false;
function install() {
  if (installing || !location.protocol.startsWith('http') || !('serviceWorker' in navigator)) return;
  installing = true;
  later(() => {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    navigator.serviceWorker.register('sw.js').catch(() => {});
  });
}

// The CSV of the jobs' names and times in file order, for a link.
function namedCsv(plan) {
  const jobs = new Int32Array(4 * plan.count);
  for (let at = 0; at < plan.count; at++) {
    jobs.set(plan.times.subarray(3 * at, 3 * at + 3), 4 * at);
    jobs[4 * at + 3] = at + 1;
  }
  return new TextEncoder().encode(planCsv(jobs, namer(names)));
}

// The spreadsheet the results shown came from (its plan: names, rows...), or null for plain data.
let shownSheet = null;
const results = {
  show(plan, figures, data) {
    install();
    shownSheet = input.sheetOf(data);
    names = shownSheet && shownSheet.names;
    labelOf = labeller(names);
    input.showMarks(figures, data);
    summary.show(plan);
    showPlan(plan);
    // The search for a better order starts with the rule's plan shown; a link holds the names too.
    orders.planned(plan, data, names && plan && plan.count <= 200 ? namedCsv(plan) : null);
  },
  failed() {
    install();
    orders.planned(null);
  },
  changed: () => orders.changed(),
  stale: outOfDate => orders.stale(outOfDate),
};
const runs = session({input, statusLine, output, results});
if (linked && linked.bytes) input.setBytes(linked.bytes);
else if (linked) input.setText(linked.text, linked.sheet);

runs.start();
