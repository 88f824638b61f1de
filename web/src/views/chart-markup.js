// The Gantt chart's SVG markup from a plan model: its scale, its time axis, rows of bars one a job
// or one a machine. The chart in the page (chart.js) and the saved chart (chart-file.js) draw with it.
// jobLabel(number) names a job ("Job 3").
import {machines} from '../model/plan.js';
import {tickStep} from '../model/ticks.js';
import {shortened} from '../plan/labels.js';

// Text put into markup.
function escaped(text) {
  return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// A time range's scale in a chart width wide, with labels of labelWidth on the left: x of a time,
// pixels a unit, and a round tick step.
export function chartScale(width, labelWidth, from, to) {
  const left = labelWidth;
  const plot = Math.max(width - left - 24, 40);
  const unit = plot / Math.max(to - from, 1e-9);
  const step = tickStep(to - from, Math.max(1, Math.floor(plot / 60)));
  return {left, plot, width, from, to, step, unit, x: time => left + (time - from) * unit};
}

// A row's label holds at most this many characters: a longer name is cut with an ellipsis, whole in
// its bars' tip.
const labelCharacters = 24;

// The width the jobs' labels take.
export function jobLabelWidth(plan, jobLabel) {
  let widest = 0;
  for (let at = 0; at < plan.count; at++)
    widest = Math.max(widest, Math.min(jobLabel(plan.order[at]).length, labelCharacters));
  return 8 * widest + 8;
}

// The time axis at the foot of a band height high, from the scale's start to its end.
export function axisMarkup(scale, height, offset = 0) {
  const foot = offset + height;
  let marks = '';
  for (let tick = Math.ceil(scale.from / scale.step) * scale.step; tick <= scale.to; tick += scale.step) {
    const x = scale.x(tick);
    marks +=
      `<line x1="${x}" x2="${x}" y1="${foot - 6}" y2="${foot}"/>` +
      `<text x="${x}" y="${foot - 9}" text-anchor="middle">${tick}</text>`;
  }
  return (
    `<line x1="${scale.left}" x2="${scale.left + scale.plot}" y1="${foot}" y2="${foot}"/>` +
    `<text x="4" y="${foot - 9}">time</text>` +
    marks
  );
}

// A bar's left and right x, kept near the plot (a deep zoom would put far bars millions of pixels
// away), and whether any of it is in view.
function barSpan(scale, start, end) {
  const low = scale.left - scale.plot;
  const high = scale.left + 2 * scale.plot;
  const x = Math.min(Math.max(scale.x(Math.min(start, end)), low), high);
  const right = Math.min(Math.max(scale.x(Math.max(start, end)), low), high);
  const shownLeft = Math.max(x, scale.left);
  const shownRight = Math.min(right, scale.left + scale.plot);
  return {x, width: right - x, shown: shownRight - shownLeft, middle: (shownLeft + shownRight) / 2};
}

// One bar of the job at position on machine: its rect (focusable for the page, with its id and
// words) and its label when it fits.
function barMarkup(span, y, height, position, machine, number, jobName, start, end, label, focusable) {
  const letter = machines[machine];
  const kind = letter.toLowerCase();
  const words = escaped(`${jobName} on machine ${letter}: from ${start} to ${end}`);
  // A bar wide enough has an edge of the background, so that bars side by side stay apart.
  let markup = `<rect class="bar ${kind}${span.width >= 4 ? ' wide' : ''}" x="${span.x}" y="${y}" width="${span.width}" height="${height}"`;
  if (focusable)
    markup +=
      ` id="bar-${position}-${machine}" tabindex="-1" role="img" data-job="${number}"` +
      ` data-machine="${letter}"` +
      ` aria-label="${words}"`;
  markup += focusable ? '/>' : `><title>${words}</title></rect>`;
  if (span.shown >= 7 * label.length + 6 && height >= 12)
    markup +=
      `<text x="${span.middle}" y="${y + height / 2 + 4}" text-anchor="middle" ` +
      `class="on-bar" aria-hidden="true">${escaped(label)}</text>`;
  return markup;
}

// The rows of the positions listed (working positions, 0 the first), one a job, height each,
// offset down: the jobs' labels and, apart, the bars, which the caller clips to the plot.
export function jobRowsMarkup(plan, scale, positions, height, offset, focusable, jobLabel) {
  const bar = Math.max(height - 6, 1);
  let labels = '';
  let bars = '';
  for (const [row, position] of positions.entries()) {
    const y = offset + row * height;
    const number = plan.order[position];
    const jobName = jobLabel(number);
    if (height >= 12)
      labels += `<text x="4" y="${y + height / 2 + 4}" class="label">${escaped(shortened(jobName, labelCharacters))}</text>`;
    for (let machine = 0; machine < 3; machine++) {
      const start = plan.starts[position * 3 + machine];
      const end = plan.ends[position * 3 + machine];
      const span = barSpan(scale, start, end);
      bars += barMarkup(span, y + 3, bar, position, machine, number, jobName, start, end, machines[machine], focusable);
    }
  }
  return {labels, bars};
}

// The positions with a bar in the scale's range on one machine.
export function jobsInRange(plan, scale, machine) {
  const found = [];
  for (let position = 0; position < plan.count; position++) {
    const start = plan.starts[position * 3 + machine];
    const end = plan.ends[position * 3 + machine];
    if (Math.max(start, end) >= scale.from && Math.min(start, end) <= scale.to) found.push(position);
  }
  return found;
}

// One row a machine, height each, offset down: each job's block labelled with its number. Over
// limit blocks on a machine in view, the blocks that touch are drawn as one band of busy time.
export function machineRowsMarkup(plan, scale, height, offset, focusable, jobLabel, limit = Infinity) {
  let labels = '';
  let bars = '';
  for (let machine = 0; machine < 3; machine++) {
    const y = offset + machine * height;
    const letter = machines[machine];
    labels += `<text x="4" y="${y + height / 2 + 4}" class="label">Machine ${letter}</text>`;
    const positions = jobsInRange(plan, scale, machine);
    if (positions.length <= limit) {
      for (const position of positions) {
        const start = plan.starts[position * 3 + machine];
        const end = plan.ends[position * 3 + machine];
        const number = plan.order[position];
        const span = barSpan(scale, start, end);
        bars += barMarkup(
          span,
          y + 3,
          height - 6,
          position,
          machine,
          number,
          jobLabel(number),
          start,
          end,
          String(number),
          focusable,
        );
      }
      continue;
    }
    let band = null;
    const endBand = () => {
      if (band)
        bars +=
          `<rect class="bar ${letter.toLowerCase()} band" x="${band.x}" y="${y + 3}" width="${band.right - band.x}"` +
          ` height="${height - 6}"/>`;
    };
    for (const position of positions) {
      const span = barSpan(scale, plan.starts[position * 3 + machine], plan.ends[position * 3 + machine]);
      if (band && span.x - band.right < 1) band.right = Math.max(band.right, span.x + span.width);
      else {
        endBand();
        band = {x: span.x, right: span.x + span.width};
      }
    }
    endBand();
  }
  return {labels, bars};
}
