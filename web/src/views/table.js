// The table of starts and ends: a real table that holds only the rows in view and a margin, with the
// whole row count for assistive technology, and every row on paper.
import {formatCount} from '../model/format.js';
import {elementsById} from './elements.js';
import {later} from './later.js';

const elementIds = ['times-section', 'times'];
// Rows drawn beyond the view on each side, and how near its edge the view may come before the
// window moves: 30 rows of three machines, and as many cells of more machines (at least 6 rows), since
// a wider row costs as much more to draw (62 rows of 20 machines took 50 ms to make and 90 ms to lay
// out and paint).
const marginRows = 30;
const marginCells = marginRows * 7;
const headRows = 2;
// The rows drawn at first, to measure: about a view of them.
const firstRows = 20;
// The height of a row, measured on the first table laid out and kept for the next ones (every row is
// one line high), so that a new plan's window is drawn at once, without laying out rows to measure.
let knownRowHeight = 0;

// Text as HTML's own characters, for a name in the table's markup.
function escaped(text) {
  return text.replace(/[&<>"]/g, character => `&#${character.charCodeAt(0)};`);
}

// The table of one plan (the plan model) in table, whose parent box scrolls. The view calls draw,
// then drawVisible as the box scrolls or resizes, and drawAll for paper.
function timesTable(table, plan, orderLabel) {
  const box = table.parentElement;
  const body = table.tBodies[0];
  const count = plan.count;
  const machines = plan.machineCount;
  const margin = Math.max(6, Math.min(marginRows, Math.ceil(marginCells / (2 * machines + 1))));
  // The window drawn ([first, last) in working order) and the height of a row, measured once
  // a row is laid out.
  let first = 0;
  let last = 0;
  let rowHeight = 0;

  // The job's label whole in the title too, since a long one is cut on the screen.
  function rowMarkup(position) {
    const label = escaped(orderLabel(plan.order[position]));
    let row = `<tr aria-rowindex="${position + headRows + 1}"><th scope="row" title="${label}">${label}</th>`;
    for (let at = position * machines; at < (position + 1) * machines; at++)
      row += `<td>${formatCount(plan.starts[at])}</td><td>${formatCount(plan.ends[at])}</td>`;
    return row + '</tr>';
  }

  // A row that only holds the place of the rows not drawn, hidden from assistive technology.
  function spacer(rows) {
    return rows > 0
      ? `<tr class="spacer" aria-hidden="true"><td colspan="${2 * machines + 1}" style="height: ${rows * rowHeight}px"></td></tr>`
      : '';
  }

  function drawRows(from, to) {
    first = from;
    last = to;
    let markup = spacer(from);
    for (let position = from; position < to; position++) markup += rowMarkup(position);
    body.innerHTML = markup + spacer(count - to);
  }

  // The rows in the box's view, and the margin each side; nothing when they are drawn already.
  // The first call measures a row (unless a table before measured one), and then draws the spacers
  // to its height; so does a call with again, which measures and draws the window anew (after every
  // row was drawn for paper, or the window resized).
  function drawVisible(again) {
    if (again === true) rowHeight = 0;
    const measured = rowHeight > 0;
    if (!measured) {
      // Over all the rows drawn: a fraction of a pixel a row adds up over thousands of rows.
      const rows = body.querySelectorAll('tr:not(.spacer)');
      if (rows.length === 0) return;
      // Rows off the screen are not laid out (the box's content-visibility), and their boxes are not
      // to be trusted: the height known serves until they come into view.
      const laidOut =
        typeof rows[0].checkVisibility !== 'function' || rows[0].checkVisibility({contentVisibilityAuto: true});
      if (laidOut) {
        const firstTop = rows[0].getBoundingClientRect().top;
        const measuredHeight = (rows[rows.length - 1].getBoundingClientRect().bottom - firstTop) / rows.length;
        if (measuredHeight > 0) knownRowHeight = measuredHeight;
      }
      rowHeight = knownRowHeight;
      if (!(rowHeight > 0)) return;
    }
    const head = table.tHead ? table.tHead.offsetHeight : 0;
    const inView = Math.ceil(Math.max(box.clientHeight, 400) / rowHeight);
    const topRow = Math.floor(Math.max(0, box.scrollTop - head) / rowHeight);
    if (
      measured &&
      !again &&
      topRow >= first + (first > 0 ? margin / 2 : 0) &&
      topRow + inView <= last - (last < count ? margin / 2 : 0)
    )
      return;
    const from = Math.max(0, topRow - margin);
    drawRows(from, Math.min(count, topRow + inView + margin));
  }

  // A new plan's table starts at its top: the rows of a view (the box is at most 60% of the window
  // high) and the margin below, at the row height known; the first table's first rows, whose height
  // sets the spacers' as soon as they are laid out.
  function draw() {
    table.setAttribute('aria-rowcount', String(count + headRows));
    rowHeight = knownRowHeight;
    if (rowHeight > 0) {
      drawRows(0, Math.min(count, Math.ceil(Math.max(innerHeight * 0.6, 400) / rowHeight) + margin));
      return;
    }
    drawRows(0, Math.min(count, firstRows));
    requestAnimationFrame(drawVisible);
  }

  // Every row, for paper.
  function drawAll() {
    drawRows(0, count);
  }

  return {draw, drawVisible, drawAll};
}

// The table's head for the machines' names: the Job column, then a start and an end under each machine.
function headMarkup(machines) {
  const named = machines.map(machine => `<th scope="colgroup" colspan="2">On ${escaped(machine)}</th>`).join('');
  const pairs = '<th scope="col">start</th><th scope="col">end</th>'.repeat(machines.length);
  return (
    `<tr aria-rowindex="1"><th scope="col" rowspan="2">Job</th>${named}</tr>` + `<tr aria-rowindex="2">${pairs}</tr>`
  );
}

// The section of the table.
// orderLabel(number) says a job in its row (its name whole, or its number).
export function tableView(orderLabel = String) {
  const elements = elementsById(elementIds);
  let table = null;

  let pending = null;
  let headShown = '';

  // A plan's table (the plan model), or none (null): the section at once, its rows in a task of
  // their own.
  function show(plan) {
    table = null;
    pending = plan;
    elements.times.tBodies[0].textContent = '';
    elements['times-section'].hidden = !plan || plan.count === 0;
    if (!plan || plan.count === 0) return;
    // The head is written again only when the machines change.
    const head = headMarkup(plan.machines);
    if (head !== headShown) elements.times.tHead.innerHTML = headShown = head;
    later(() => {
      if (pending !== plan) return;
      table = timesTable(elements.times, plan, orderLabel);
      table.draw();
    });
  }

  let frame = 0;
  elements.times.parentElement.addEventListener(
    'scroll',
    () => {
      if (table && !frame)
        frame = requestAnimationFrame(() => {
          frame = 0;
          if (table) table.drawVisible();
        });
    },
    {passive: true},
  );
  // On paper every row is drawn.
  window.addEventListener('beforeprint', () => table && table.drawAll());
  matchMedia('print').addEventListener('change', media => media.matches && table && table.drawAll());
  window.addEventListener('afterprint', () => table && table.drawVisible(true));
  let resizeTimer = 0;
  window.addEventListener('resize', () => {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(() => table && table.drawVisible(true), 150);
  });

  return {show};
}
