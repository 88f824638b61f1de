// The canvas chart for the page of classic scripts, bundled by esbuild into the site's chart.js: it
// joins the namespace `flowshop` with the names the page calls, and builds the plan model the chart
// reads from the engine's figures (ordered, endTimes) and derive.js's starts and makespan.
import {canvasChart} from './chart.js';
import {pngFile, svgBlob} from './files.js';
import {machineLetters} from './layout.js';
import {chartFile} from './svg.js';

const flowshop = (self.flowshop = self.flowshop || {});
const jobLabel = number => `Job ${number}`;

flowshop.machines = machineLetters;

flowshop.ganttChart = function ganttChart(gantt, tip, ordered, endTimes, derived, {view = 'jobs', onRange} = {}) {
  const order = new Int32Array(derived.count);
  for (let position = 0; position < derived.count; position++) order[position] = ordered[4 * position + 3];
  const plan = {count: derived.count, order, starts: derived.starts, ends: endTimes, finish: derived.makespan};
  const chart = canvasChart(gantt, tip, plan, {view, jobLabel, onRange});
  // The page hands the chart's events to handle and shows the tip itself; this chart listens itself.
  return {...chart, ordered, endTimes, derived, handle() {}, showTip() {}};
};

flowshop.chartFile = (chart, view, range) => chartFile(chart.plan, view, range, jobLabel);
flowshop.svgFile = svgBlob;
flowshop.pngFile = (file, then) => pngFile(file, png => then(png));
