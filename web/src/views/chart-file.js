// The saved chart: either view of a plan, the whole plan or a range of it, as SVG and as PNG, each
// with its title, finish time, legend and job labels, laid out for paper from the chart's markup.
import {formatCount} from '../model/format.js';
import {machines} from '../model/plan.js';
import {axisMarkup, chartScale, jobLabelWidth, jobRowsMarkup, jobsInRange, machineRowsMarkup} from './chart-markup.js';

const svgSpace = 'http://www.w3.org/2000/svg';
// A PNG stays within this many pixels a side, and this many in all, so that a browser can draw it.
const mostSide = 16000;
const mostPixels = 64e6;
// One row a job: columns this wide, rows this high while the picture allows (labels need 12).
const columnWidth = 1000;
const readableRow = 16;
// One row a machine: bands this wide, each a slice of time, with room for a label a job.
const bandWidth = 1200;
const machineHeight = 28;
const perJob = 30;
const headerHeight = 76;
const colours = {text: '#1b1b1b', line: '#545454', a: '#3a86d4', b: '#c46c00', c: '#24946a', back: '#fff'};

// The title, the finish time (and the range shown) and the legend, in a band headerHeight high.
function header(plan, view, range) {
  const title =
    `flowshop: ${formatCount(plan.count)} job${plan.count === 1 ? '' : 's'} on machines A, B and C, ` +
    (view === 'jobs' ? 'one row a job' : 'one row a machine');
  let second = `All jobs done at ${formatCount(plan.finish)}.`;
  if (range) second += ` Times from ${formatCount(range.from)} to ${formatCount(range.to)} shown.`;
  let legend = '';
  let x = 8;
  for (const letter of machines) {
    legend +=
      `<rect class="${letter.toLowerCase()}" x="${x}" y="52" width="22" height="16"/>` +
      `<text x="${x + 11}" y="64" text-anchor="middle" class="on-bar">${letter}</text>` +
      `<text x="${x + 28}" y="64">machine ${letter}</text>`;
    x += 110;
  }
  legend +=
    `<text x="${x}" y="64">${view === 'jobs' ? 'One row a job, its number on the left' : 'Each block labelled with its job number'}` +
    '; empty space is waiting.</text>';
  return `<text x="8" y="22" class="title">${title}</text>` + `<text x="8" y="42">${second}</text>` + legend;
}

function svgDocument(width, height, body) {
  return (
    `<svg xmlns="${svgSpace}" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}" ` +
    'font-family="sans-serif" font-size="12"><style>' +
    `text{fill:${colours.text}}line{stroke:${colours.line}}.title{font-size:18px;font-weight:bold}` +
    `.a{fill:${colours.a}}.b{fill:${colours.b}}.c{fill:${colours.c}}.wide{stroke:${colours.back}}` +
    '.on-bar{fill:#000;font-weight:bold}</style>' +
    `<rect width="${width}" height="${height}" fill="${colours.back}"/>` +
    body +
    '</svg>'
  );
}

// One row a job: the jobs with a bar in the range, in columns side by side when they are many,
// each with its axis; rows thinner only when the picture would be too large.
function jobsFile(plan, jobLabel, from, to, range) {
  const scale = chartScale(columnWidth, jobLabelWidth(plan, jobLabel), from, to);
  const jobs = new Set();
  for (let machine = 0; machine < 3; machine++) for (const job of jobsInRange(plan, scale, machine)) jobs.add(job);
  const rows = [...jobs].sort((one, other) => one - other);
  let height = readableRow;
  const fit = () => Math.max(1, Math.ceil((rows.length * height) / (mostSide - headerHeight - 40)));
  while (
    height > 2 &&
    (fit() * columnWidth > mostSide ||
      fit() * columnWidth * (headerHeight + 40 + (rows.length * height) / fit()) > mostPixels)
  )
    height--;
  const columns = fit();
  const perColumn = Math.ceil(rows.length / columns);
  const total = headerHeight + 32 + perColumn * height + 8;
  let body = header(plan, 'jobs', range);
  for (let column = 0; column < columns; column++) {
    const part = rows.slice(column * perColumn, (column + 1) * perColumn);
    const markup = jobRowsMarkup(plan, scale, part, height, headerHeight + 32, false, jobLabel);
    body +=
      `<g transform="translate(${column * columnWidth} 0)">` +
      `<clipPath id="plot-${column}"><rect x="${scale.left}" y="0" width="${scale.plot}" height="${total}"/></clipPath>` +
      axisMarkup(scale, 28, headerHeight) +
      markup.labels +
      `<g clip-path="url(#plot-${column})">${markup.bars}</g></g>`;
  }
  return {markup: svgDocument(columns * columnWidth, total, body), width: columns * columnWidth, height: total};
}

// One row a machine: the range cut into bands of time, one under the other, each with its axis,
// enough of them that a job's block has room for its number on average.
function machinesFile(plan, jobLabel, from, to, range) {
  const scale = chartScale(bandWidth, 88, from, to);
  let most = 0;
  for (let machine = 0; machine < 3; machine++) most = Math.max(most, jobsInRange(plan, scale, machine).length);
  const band = 28 + 3 * machineHeight + 16;
  const bands = Math.min(
    Math.max(1, Math.ceil((most * perJob) / scale.plot)),
    Math.floor((mostSide - headerHeight) / band),
  );
  const total = headerHeight + bands * band;
  let body = header(plan, 'machines', range);
  for (let part = 0; part < bands; part++) {
    const start = from + ((to - from) * part) / bands;
    const end = from + ((to - from) * (part + 1)) / bands;
    const sliced = chartScale(bandWidth, 88, start, end);
    const bandTop = headerHeight + part * band;
    const markup = machineRowsMarkup(plan, sliced, machineHeight, bandTop + 28, false, jobLabel);
    body +=
      `<clipPath id="band-${part}"><rect x="${sliced.left}" y="${bandTop}" width="${sliced.plot}" height="${band}"/></clipPath>` +
      axisMarkup(sliced, 28, bandTop) +
      markup.labels +
      `<g clip-path="url(#band-${part})">${markup.bars}</g>`;
  }
  return {markup: svgDocument(bandWidth, total, body), width: bandWidth, height: total};
}

// The chart of plan (the plan model) in view ('jobs' or 'machines') as a file: the whole plan, or the
// range {from, to} only. jobLabel(number) names a job.
export function chartFile(plan, jobLabel, view, range) {
  const from = range ? range.from : 0;
  const to = range ? range.to : Math.max(plan.finish, 1);
  return view === 'machines'
    ? machinesFile(plan, jobLabel, from, to, range)
    : jobsFile(plan, jobLabel, from, to, range);
}

export function svgFile(file) {
  return new Blob([file.markup], {type: 'image/svg+xml'});
}

// The file drawn onto a canvas and handed to then as a PNG (null if the browser cannot).
export function pngFile(file, then) {
  const picture = new Image();
  const url = URL.createObjectURL(new Blob([file.markup], {type: 'image/svg+xml'}));
  picture.onload = () => {
    const canvas = document.createElement('canvas');
    canvas.width = file.width;
    canvas.height = file.height;
    canvas.getContext('2d').drawImage(picture, 0, 0);
    URL.revokeObjectURL(url);
    canvas.toBlob(then, 'image/png');
  };
  picture.onerror = () => {
    URL.revokeObjectURL(url);
    then(null);
  };
  picture.src = url;
}
