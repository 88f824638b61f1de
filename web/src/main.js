// flowshop's page: its views wired to the plan model and the engine's workers.
import {engineJob, progressBytes} from './engine/runs.js';
import {searchWorker} from './engine/search.js';
import {session} from './session.js';
import {chartView} from './views/chart.js';
import {exportsView} from './views/exports.js';
import {inputView} from './views/input.js';
import {later} from './views/later.js';
import {linkView} from './views/link.js';
import {ordersView} from './views/orders.js';
import {outputView} from './views/output.js';
import {ownOrderView} from './views/own-order.js';
import {statusView} from './views/status.js';
import {summaryView} from './views/summary.js';
import {tableView} from './views/table.js';

// How the views name a job.
const jobLabel = number => `Job ${number}`;

// Views call back only on a planner's action, after all of them are made.
const input = inputView({
  edited: typed => runs.edited(typed),
  run: () => runs.run(),
  stop: () => runs.stop(),
  refused: () => runs.refused(),
});
const statusLine = statusView();
const output = outputView(engineJob, progressBytes);
const summary = summaryView();
const chart = chartView(jobLabel);
const table = tableView();
exportsView(chart.current, jobLabel);
const link = linkView();
const own = ownOrderView((order, focusJob, focusWhich) => orders.useOwn(order, focusJob, focusWhich), jobLabel);
const linked = link.read();
// An order picked in the orders section is drawn in the chart and the table; the summary and the
// console output stay the rule's.
const showPlan = plan => {
  chart.show(plan);
  table.show(plan);
};
const orders = ordersView({searchWorker, own, link, show: showPlan, linkedOrder: linked && linked.order});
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

const results = {
  show(plan, figures, data) {
    install();
    input.showMarks(figures);
    summary.show(plan);
    showPlan(plan);
    // The search for a better order starts with the rule's plan shown.
    orders.planned(plan, data);
  },
  failed() {
    install();
    orders.planned(null);
  },
  changed: () => orders.changed(),
};
const runs = session({input, statusLine, output, results});
if (linked) input.setText(linked.text);

runs.start();
