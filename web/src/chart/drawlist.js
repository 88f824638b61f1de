// What one frame of the chart draws, batched by colour: the rectangles of each machine's colour (one
// path each), the labels on bars and the rows' labels, for the rows and bars in view only.
import {barBox, machineLetters, sizes} from './layout.js';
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

// A bar's label (letter or job number) when the part in view has room for it.
function addLabel(labels, box, text) {
  if (box.shown >= 7 * text.length + 6 && box.height >= 12)
    labels.push({x: box.middle, y: box.y + box.height / 2, text});
}

// The frame's draw list for plan in layout: index is the plan's bar index (visible.js), jobLabel a
// job's label from its number, fit a label cut to a width (labels.js's fitLabel with a measure).
export function drawList(plan, index, layout, jobLabel, fit = text => text) {
  const rects = [[], [], []];
  const labels = [];
  const rowLabels = [];
  const {scale} = layout;
  const plotRight = scale.left + scale.plot;
  let bars = 0;
  if (layout.view === 'jobs') {
    const rows = rowsInView(layout.scrollTop, layout.height - sizes.axis, layout.rowHeight, plan.count);
    for (let position = rows.first; position < rows.end; position++) {
      const number = plan.order[position];
      const y = layout.top + position * layout.rowHeight;
      if (layout.rowHeight >= 12) rowLabels.push({y: y + layout.rowHeight / 2, text: fit(jobLabel(number))});
      for (let machine = 0; machine < 3; machine++) {
        const box = barBox(plan, layout, position, machine);
        if (box.x + box.width < scale.left - 1 || box.x > plotRight + 1) continue;
        addRect(rects[machine], box.x, box.y, box.width, box.height);
        addLabel(labels, box, machineLetters[machine]);
        bars++;
      }
    }
    return {rects, labels, rowLabels, bars, rows};
  }
  // One row a machine may have every bar of the plan in range: each is placed without making an
  // object, and only a bar with room for a label makes its box.
  const {from, to} = scale;
  const low = scale.left - scale.plot;
  const high = scale.left + 2 * scale.plot;
  const height = layout.rowHeight - 2 * sizes.inset;
  for (let machine = 0; machine < 3; machine++) {
    rowLabels.push({y: layout.top + (machine + 0.5) * layout.rowHeight, text: `Machine ${machineLetters[machine]}`});
    const y = layout.top + machine * layout.rowHeight + sizes.inset;
    const {first, end} = barsInRange(index, machine, from, to);
    for (let position = first; position < end; position++) {
      const start = plan.starts[3 * position + machine];
      const finish = plan.ends[3 * position + machine];
      const earlier = Math.min(start, finish);
      const later = Math.max(start, finish);
      if (later < from || earlier > to) continue;
      const x = Math.min(Math.max(scale.x(earlier), low), high);
      const width = Math.min(Math.max(scale.x(later), low), high) - x;
      addRect(rects[machine], x, y, width, height);
      if (width >= 13) addLabel(labels, barBox(plan, layout, position, machine), String(plan.order[position]));
      bars++;
    }
  }
  return {rects, labels, rowLabels, bars, rows: {first: 0, end: 3}};
}
