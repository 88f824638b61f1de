// The plan as files a planner takes back: "Save plan as CSV" (names and times under a header, in file order or
// in the order shown, which reads back into the page to the same plan) and "Save as data.txt" (the times alone,
// in the console's format, so that the console tool plans the same jobs).
import {namer} from '../plan/labels.js';
import {dataText, planCsv} from '../plan/write.js';
import {download} from './download.js';
import {elementsById} from './elements.js';

const elementIds = ['plan-order', 'save-plan-csv', 'save-plan-data'];

// The jobs of plan (the plan model) as records of A, B, C and the job's number, in file order or in the order
// shown.
function records(plan, shownOrder) {
  const jobs = new Int32Array(4 * plan.count);
  for (let at = 0; at < plan.count; at++) {
    const number = shownOrder ? plan.order[at] : at + 1;
    jobs.set(plan.times.subarray(3 * (number - 1), 3 * number), 4 * at);
    jobs[4 * at + 3] = number;
  }
  return jobs;
}

// shown() answers what the chart shows ({plan, view, range}, or null); labels.names() the names of its jobs.
export function planFilesView(shown, labels) {
  const elements = elementsById(elementIds);
  const jobs = () => {
    const chart = shown();
    return chart && records(chart.plan, elements['plan-order'].value === 'shown');
  };
  elements['save-plan-csv'].addEventListener('click', () => {
    const list = jobs();
    if (list) download(new Blob([planCsv(list, namer(labels.names()))], {type: 'text/csv'}), 'flowshop-plan.csv');
  });
  elements['save-plan-data'].addEventListener('click', () => {
    const list = jobs();
    if (list) download(new Blob([dataText(list)], {type: 'text/plain'}), 'data.txt');
  });
}
