// The bar under a point of the chart: found in its row, by binary search in one row a machine.
import {barBox, sizes} from './layout.js';
import {barTouches, barsInRange} from './visible.js';

// How far from a bar (in pixels) a point still hits it, so that thin bars can be pointed at.
const slop = 2;

// How far x is from a box's left and right, 0 inside.
function distance(box, x) {
  if (x < box.x) return box.x - x;
  return Math.max(0, x - (box.x + Math.max(box.width, 1)));
}

// The bar at the canvas's point x, y: {position, machine}, or null where there is none.
export function hitTest(plan, index, layout, x, y) {
  const {scale} = layout;
  if (y < sizes.axis || x < scale.left - slop || x > scale.left + scale.plot + slop) return null;
  const row = Math.floor((y - layout.top) / layout.rowHeight);
  // Stryker disable next-line ConditionalExpression,LogicalOperator,EqualityOperator: a row past the plan's also hits nothing, its times read past the plan's typed arrays
  if (row < 0 || row >= layout.rows) return null;
  let found = null;
  let nearest = slop;
  const consider = (position, machine) => {
    const away = distance(barBox(plan, layout, position, machine), x);
    if (away <= nearest && !(found && away === nearest && away > 0)) {
      found = {position, machine};
      nearest = away;
    }
  };
  if (layout.view === 'jobs') for (let machine = 0; machine < plan.machineCount; machine++) consider(row, machine);
  else {
    const from = scale.time(x - slop);
    const to = scale.time(x + slop);
    const {first, end} = barsInRange(index, row, from, to);
    for (let position = first; position < end; position++)
      if (barTouches(plan, position, row, from, to)) consider(position, row);
  }
  return found;
}
