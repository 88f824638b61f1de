// What one frame of the chart draws, batched by colour: the rectangles of each machine's colour (one
// path each), the labels on bars and the rows' labels, for the rows and bars in view only.
import {machineLetter} from '../model/machines.js';
import {barBox, sizes} from './layout.js';
import {barsInRange, rowsInView} from './visible.js';

// A bar at least this wide keeps a gap of one pixel after it, so that bars side by side stay apart;
// narrower bars that touch or overlap on one row are drawn as one band of busy time.
const wideBar = 4;

// Adds a bar's rectangle to the list of its colour: a narrow one joins the last one of its row when
// they touch. Answers nothing; rects holds x, y, width, height for each.
function addRect(rects, x, y, width, height) {
  const count = rects.length;
  if (width >= wideBar) {
    rects.push(x, y, width - 1, height);
    return;
  }
  const drawn = Math.max(width, 1);
  if (count > 0 && rects[count - 3] === y) {
    const lastRight = rects[count - 4] + rects[count - 2];
    if (x <= lastRight + 1 && rects[count - 2] < wideBar) {
      rects[count - 2] = Math.max(lastRight, x + drawn) - rects[count - 4];
      return;
    }
  }
  rects.push(x, y, drawn, height);
}

// A label's width, estimated generously (bold digits and capitals are about 8 pixels), with room to
// spare each side: the canvas measures no text while a frame is listed.
const labelWidth = text => 8 * Array.from(text).length + 8;

// A bar's label (a machine's name or letter, or a job number) when the part in view has room for it;
// machine: the bar's machine, whose ink the label takes.
function addLabel(labels, box, text, machine) {
  if (box.shown >= labelWidth(text) && box.height >= 12)
    labels.push({x: box.middle, y: box.y + box.height / 2, text, machine});
}

// One row a job: machine's name on its bar where it fits, else its letter, so that the chart reads
// without its colours.
export function machineLabel(plan, machine, room) {
  const machineName = plan.machines[machine];
  return room >= labelWidth(machineName) ? machineName : machineLetter(machine);
}

// The frame's draw list for plan in layout: index is the plan's bar index (visible.js), jobLabel a
// job's label from its number, fit a row's label cut to its room (labels.js's fitLabel with a measure).
// rects: a list a machine; labels: {x, y, text, machine}; rowLabels: {y, text}.
export function drawList(plan, index, layout, jobLabel, fit = text => text) {
  const machineCount = plan.machineCount;
  const rects = Array.from({length: machineCount}, () => []);
  const labels = [];
  const rowLabels = [];
  const {scale} = layout;
  const plotRight = scale.left + scale.plot;
  let bars = 0;
  if (layout.view === 'jobs') {
    const jobRows = rowsInView(layout.scrollTop, layout.height - sizes.axis, layout.rowHeight, plan.count);
    for (let position = jobRows.first; position < jobRows.end; position++) {
      const number = plan.order[position];
      const y = layout.top + position * layout.rowHeight;
      if (layout.rowHeight >= 12) rowLabels.push({y: y + layout.rowHeight / 2, text: fit(jobLabel(number))});
      for (let machine = 0; machine < machineCount; machine++) {
        const box = barBox(plan, layout, position, machine);
        if (box.x + box.width < scale.left - 1 || box.x > plotRight + 1) continue;
        addRect(rects[machine], box.x, box.y, box.width, box.height);
        addLabel(labels, box, machineLabel(plan, machine, box.shown), machine);
        bars++;
      }
    }
    return {rects, labels, rowLabels, bars, rows: jobRows};
  }
  // One row a machine may have every bar of the plan in range: each is placed without making an
  // object, and only a bar with room for a label makes its box.
  const {from, to} = scale;
  const low = scale.left - scale.plot;
  const high = scale.left + 2 * scale.plot;
  const height = layout.rowHeight - 2 * sizes.inset;
  const rows = rowsInView(layout.scrollTop, layout.height - sizes.axis, layout.rowHeight, machineCount);
  for (let machine = rows.first; machine < rows.end; machine++) {
    rowLabels.push({y: layout.top + (machine + 0.5) * layout.rowHeight, text: fit(plan.machines[machine])});
    const y = layout.top + machine * layout.rowHeight + sizes.inset;
    const {first, end} = barsInRange(index, machine, from, to);
    for (let position = first; position < end; position++) {
      const start = plan.starts[machineCount * position + machine];
      const finish = plan.ends[machineCount * position + machine];
      const earlier = Math.min(start, finish);
      const later = Math.max(start, finish);
      if (later < from || earlier > to) continue;
      const x = Math.min(Math.max(scale.x(earlier), low), high);
      const width = Math.min(Math.max(scale.x(later), low), high) - x;
      addRect(rects[machine], x, y, width, height);
      // Stryker disable next-line ConditionalExpression,EqualityOperator: a shortcut, as no label needs less than 16 pixels
      if (width >= 13) addLabel(labels, barBox(plan, layout, position, machine), String(plan.order[position]), machine);
      bars++;
    }
  }
  return {rects, labels, rowLabels, bars, rows};
}
