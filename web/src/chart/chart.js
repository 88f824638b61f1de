// The Gantt chart on a canvas: one plan plan drawn as one row a job or one row a machine, only what
// is in view, a frame at a time; zoomed and moved by wheel, pinch, drag, keys and buttons; its bars
// reached by the keyboard through a grid of proxies for the rows in view, which assistive technology
// reads; its tip on hover and focus; the whole chart drawn from the plan for paper.
import {formatCount} from '../model/format.js';
import {machineColour, machineInk, machinePalette, machinesSaid} from '../model/machines.js';
import {drawList} from './drawlist.js';
import {hitTest} from './hit.js';
import {barWords, fitLabel} from './labels.js';
import {barBox, chartLayout, sizes} from './layout.js';
import {paint} from './paint.js';
import {clampRange, narrowestSpan, panRange, wholeRange, zoomRange} from './range.js';
import {barIndex, barTouches, barsInRange, firstInRange, rowsInView} from './visible.js';

// A canvas side and area the browsers draw; past them the device pixel ratio is lowered, and below
// one pixel a CSS pixel the chart says it cannot be drawn.
const mostSide = 16384;
const mostArea = 1 << 26;
// One row a machine: the proxies of at most this many bars around the focused one on each machine.
const proxiesPerMachine = 40;
// A chart drawn from scratch makes its proxies in tasks of about this many milliseconds: 800 of them
// (20 machines) at once held the page for 50 ms.
const proxiesMilliseconds = 12;

// The chart drawn in each box, ended when another takes its place, so that no old chart still listens.
const charts = new WeakMap();

// The chart of plan (web/src/model/plan.js's model) drawn into box (emptied first), its tip shown in
// tip; view 'jobs' or 'machines'; jobLabel(number) a job's label; onRange(from, to, whole) told of
// each change of the range shown; printPieces() the chart's pictures for paper (chart/svg.js's printPieces,
// which the page loads with its later part), or null while there is none.
export function canvasChart(
  box,
  tip,
  plan,
  {view = 'jobs', jobLabel = number => `Job ${number}`, onRange, printPieces = () => null} = {},
) {
  if (charts.has(box)) charts.get(box).destroy();
  const machineCount = plan.machineCount;
  const index = barIndex(plan);
  const whole = wholeRange(plan);
  const state = {
    view,
    range: {from: whole.from, to: whole.to},
    current: [0, 0],
    pointers: new Map(),
    moved: 0,
    frame: 0,
    width: 0,
    height: 0,
    ratio: 1,
    labelWidth: 0,
    fitted: new Map(),
    layout: null,
    // Whether the next frame sizes the chart first (a chart drawn from scratch in a frame).
    sizeInFrame: false,
  };
  box.textContent = '';
  const canvas = document.createElement('canvas');
  canvas.className = 'chart-canvas';
  canvas.setAttribute('aria-hidden', 'true');
  const space = document.createElement('div');
  space.className = 'chart-space';
  const grid = document.createElement('div');
  grid.className = 'chart-proxy';
  grid.setAttribute('role', 'grid');
  const printed = document.createElement('div');
  printed.className = 'chart-print';
  const problem = document.createElement('p');
  problem.className = 'chart-problem';
  problem.hidden = true;
  box.append(canvas, space, grid, printed, problem);
  let context = null;
  // The proxies' rows in the grid, by key (a position, or a machine), each with its cells by key.
  const proxyRows = new Map();

  function measure(text) {
    return context ? context.measureText(text).width : 7 * text.length;
  }

  // The room of the rows' labels. One row a job: the widest of the longest labels (by characters) of
  // up to 2000 spread over the plan, and the largest number's; one row a machine: the widest of the
  // machines' names, at least the room the console's machines always had; either within a share of
  // the width; a longer label is cut with an ellipsis. Measured once a width and view: measuring text
  // costs tens of microseconds a label.
  const labelRooms = new Map();
  const measuredLabels = 8;
  function labelRoom() {
    const key = `${state.view} ${state.width}`;
    if (labelRooms.has(key)) return labelRooms.get(key);
    if (context) context.font = '12px system-ui, sans-serif';
    const most = Math.max(60, state.width * 0.3);
    if (state.view !== 'jobs') {
      const widestName = Math.max(...plan.machines.slice(0, 2000).map(measure));
      const machineRoom = Math.ceil(
        Math.min(Math.max(widestName + 14, sizes.machineLabels), Math.max(most, sizes.machineLabels)),
      );
      labelRooms.set(key, machineRoom);
      return machineRoom;
    }
    const step = Math.max(1, Math.floor(plan.count / 2000));
    const longest = ['Job 0'];
    // Job numbers run from 1 to the count: the last has the most digits.
    if (plan.count > 0) longest.push(jobLabel(plan.count));
    for (let position = 0; position < plan.count; position += step) {
      const label = jobLabel(plan.order[position]);
      if (longest.length < measuredLabels + 2 || label.length > longest[longest.length - 1].length) {
        longest.push(label);
        longest.sort((first, second) => second.length - first.length);
        if (longest.length > measuredLabels + 2) longest.pop();
      }
    }
    const widest = Math.max(...longest.map(measure));
    const room = Math.ceil(Math.min(widest + 12, most));
    labelRooms.set(key, room);
    return room;
  }

  function fit(text) {
    let cut = state.fitted.get(text);
    if (cut === undefined) {
      cut = fitLabel(text, state.labelWidth - 10, measure);
      state.fitted.set(text, cut);
    }
    return cut;
  }

  function colours() {
    const style = getComputedStyle(box);
    const value = (property, fallback) => style.getPropertyValue(property).trim() || fallback;
    return {
      back: value('--back', '#fff'),
      text: value('--text', '#1b1b1b'),
      hint: value('--hint', '#545454'),
    };
  }

  function rowHeight() {
    return state.view === 'jobs' ? sizes.jobRow : sizes.machineRow;
  }

  function contentHeight() {
    return sizes.axis + rowCount() * rowHeight();
  }

  function rowCount() {
    return state.view === 'jobs' ? plan.count : machineCount;
  }

  // Says that the chart cannot be drawn, in place of a blank canvas.
  function cannotDraw(width, height) {
    context = null;
    canvas.hidden = true;
    problem.hidden = false;
    box.dataset.problem = 'canvas';
    problem.textContent =
      `The chart cannot be drawn here: this browser gives no canvas of ${formatCount(width)} by ` +
      `${formatCount(height)} pixels. The table below holds every start and end, and Save chart as SVG keeps the chart.`;
  }

  // The canvas's height: the rows', within the most the box's style gives (a share of the window's).
  function fittedHeight() {
    const most = parseFloat(getComputedStyle(box).maxHeight);
    const edges = box.offsetHeight - box.clientHeight;
    const total = contentHeight();
    return Math.max(
      sizes.axis + rowHeight(),
      Number.isFinite(most) ? Math.min(total, Math.floor(most) - edges) : total,
    );
  }

  // The canvas as wide as the box and as high as the rows or the box's most, at the device's pixel
  // ratio (lowered where the canvas would be too large).
  function size() {
    // Every measure read before anything is written, so that the page is laid out once.
    state.width = box.clientWidth;
    state.scrolled = box.scrollTop;
    state.height = fittedHeight();
    const total = contentHeight();
    let ratio = window.devicePixelRatio || 1;
    while (ratio > 1 && (state.width * ratio > mostSide || state.width * state.height * ratio * ratio > mostArea))
      ratio = Math.max(1, ratio / 2);
    state.ratio = ratio;
    canvas.style.width = state.width + 'px';
    canvas.style.height = state.height + 'px';
    space.style.height = Math.max(0, total - state.height) + 'px';
    grid.style.height = total + 'px';
    const pixelsWide = Math.round(state.width * ratio);
    const pixelsHigh = Math.round(state.height * ratio);
    if (pixelsWide > mostSide || pixelsHigh > mostSide || pixelsWide * pixelsHigh > mostArea) {
      cannotDraw(pixelsWide, pixelsHigh);
      return;
    }
    canvas.width = pixelsWide;
    canvas.height = pixelsHigh;
    context = canvas.getContext('2d');
    if (!context) {
      cannotDraw(pixelsWide, pixelsHigh);
      return;
    }
    canvas.hidden = false;
    problem.hidden = true;
    delete box.dataset.problem;
    state.labelWidth = labelRoom();
    state.fitted.clear();
  }

  function layoutNow(scrolled = box.scrollTop) {
    return chartLayout({
      view: state.view,
      count: plan.count,
      machineCount,
      width: state.width,
      height: state.height,
      scrollTop: scrolled,
      from: state.range.from,
      to: state.range.to,
      labelWidth: state.labelWidth,
    });
  }

  // Draws the frame now: the canvas and the proxies of the rows in view.
  // scrolled: the box's scroll when the caller has just read it, so that it is not read again after
  // the canvas changed size. proxiesApart: the proxies in a task of their own, after the screen shows
  // the canvas (a chart drawn from scratch makes all of them: hundreds on 20 machines, which doubled
  // the frame); a later drawing makes them at once again.
  function drawNow(scrolled, proxiesApart = false) {
    if (state.frame) cancelAnimationFrame(state.frame);
    state.frame = 0;
    const layout = layoutNow(scrolled);
    state.layout = layout;
    if (context) {
      const list = drawList(plan, index, layout, jobLabel, fit);
      paint(context, list, layout, colours(), state.ratio);
    }
    // The scale, for the page's tests: the range shown and the plot's place on the canvas.
    Object.assign(canvas.dataset, {
      from: layout.scale.from,
      to: layout.scale.to,
      left: layout.scale.left,
      plot: layout.scale.plot,
    });
    const due = ++proxiesDue;
    if (!proxiesApart) syncProxies(layout);
    else proxiesInSteps(due);
  }

  // Drawings counted: proxies put apart are made only when no drawing came since.
  let proxiesDue = 0;

  // A frame asked for, once however many events ask.
  function request() {
    if (!state.frame)
      state.frame = requestAnimationFrame(() => {
        state.frame = 0;
        const sized = state.sizeInFrame;
        if (sized) size();
        state.sizeInFrame = false;
        drawNow(undefined, sized);
      });
  }

  function describeGrid() {
    const count = formatCount(plan.count);
    const finish = formatCount(plan.finish);
    const machines = machinesSaid(plan.machines);
    grid.setAttribute(
      'aria-label',
      (state.view === 'jobs'
        ? `Gantt chart of ${count} jobs on ${machines}`
        : `${machines[0].toUpperCase()}${machines.slice(1)} working on ${count} jobs`) + `, all done at ${finish}`,
    );
    grid.setAttribute('aria-rowcount', rowCount());
    grid.setAttribute('aria-colcount', state.view === 'jobs' ? machineCount : plan.count);
  }

  // Keeps the elements of map (by key) to those of wanted (in order) within holder, making the missing
  // ones with make, in order; the focused element stays where it is.
  function reconcile(holder, map, wanted, make) {
    const keep = new Set(wanted);
    for (const [key, element] of map)
      if (!keep.has(key) && !element.contains(document.activeElement)) {
        element.remove();
        map.delete(key);
      }
    let next = null;
    for (let at = wanted.length - 1; at >= 0; at--) {
      const key = wanted[at];
      let element = map.get(key);
      if (!element) {
        element = make(key);
        map.set(key, element);
        holder.insertBefore(element, next);
      }
      next = element;
    }
  }

  function makeRow(key) {
    const row = document.createElement('div');
    row.setAttribute('role', 'row');
    row.setAttribute('aria-rowindex', key + 1);
    // One row a machine: the row's whole name, which the canvas may cut.
    if (state.view !== 'jobs') row.setAttribute('aria-label', `Machine ${plan.machines[key]}`);
    row.cells = new Map();
    // Hidden until its cells are in: a chart's proxies may come over several tasks, and a row without
    // cells is no row to assistive technology.
    row.hidden = true;
    return row;
  }

  function makeCell(position, machine) {
    const cell = document.createElement('div');
    const at = machineCount * position + machine;
    const machineName = plan.machines[machine];
    cell.id = `bar-${position}-${machine}`;
    cell.className = 'bar-proxy';
    cell.setAttribute('role', 'gridcell');
    cell.tabIndex = -1;
    cell.dataset.job = plan.order[position];
    cell.dataset.machine = machineName;
    cell.setAttribute('aria-colindex', (state.view === 'jobs' ? machine : position) + 1);
    cell.setAttribute(
      'aria-label',
      barWords(jobLabel(plan.order[position]), machineName, plan.starts[at], plan.ends[at]),
    );
    return cell;
  }

  // One row a machine: the bars of machine that have proxies, in order: those in range nearest the
  // focused bar (or the first in range), and the focused bar itself.
  function machineProxies(machine) {
    const {from, to} = state.range;
    const {first, end} = barsInRange(index, machine, from, to);
    const [position, focusedMachine] = state.current;
    const centre = position >= first && position < end ? position : first;
    const wanted = [];
    for (let at = Math.max(first, centre - proxiesPerMachine); at < end && wanted.length < 2 * proxiesPerMachine; at++)
      if (barTouches(plan, at, machine, from, to)) wanted.push(at);
    if (focusedMachine === machine && !wanted.includes(position)) wanted.push(position);
    return wanted.sort((one, other) => one - other);
  }

  // The proxies of the bars in view (and of the focused bar), placed over their bars.
  // until: a time (performance.now()) past which the rows left are done by a later call; answers
  // whether every row was done.
  function syncProxies(layout, until = Infinity) {
    const byJob = state.view === 'jobs';
    const shown = rowsInView(layout.scrollTop, state.height - sizes.axis, rowHeight(), rowCount());
    const rows = [];
    for (let row = shown.first; row < shown.end; row++) rows.push(row);
    const focusedRow = byJob ? state.current[0] : state.current[1];
    if (!rows.includes(focusedRow)) rows.push(focusedRow);
    rows.sort((one, other) => one - other);
    reconcile(grid, proxyRows, rows, makeRow);
    const {scale} = layout;
    const plotRight = scale.left + scale.plot;
    for (const [key, row] of proxyRows) {
      const cells = byJob
        ? Array.from({length: machineCount}, (_, machine) => machineCount * key + machine)
        : machineProxies(key).map(at => machineCount * at + key);
      reconcile(row, row.cells, cells, at => makeCell(Math.floor(at / machineCount), at % machineCount));
      row.hidden = false;
      for (const [at, cell] of row.cells) {
        const position = Math.floor(at / machineCount);
        const machine = at % machineCount;
        const bar = barBox(plan, {...layout, top: sizes.axis}, position, machine);
        const left = Math.min(Math.max(bar.x, scale.left), plotRight);
        const right = Math.max(Math.min(bar.x + bar.width, plotRight), left);
        // Set only when it moved: a scroll's frame then touches only the rows that came into view.
        const place = `${left} ${Math.max(right - left, 2)} ${bar.y} ${bar.height}`;
        if (cell.dataset.place !== place) {
          cell.dataset.place = place;
          cell.style.left = left + 'px';
          cell.style.width = Math.max(right - left, 2) + 'px';
          cell.style.top = bar.y + 'px';
          cell.style.height = bar.height + 'px';
        }
        const tabIndex = position === state.current[0] && machine === state.current[1] ? 0 : -1;
        if (cell.tabIndex !== tabIndex) cell.tabIndex = tabIndex;
      }
      if (performance.now() > until) return false;
    }
    return true;
  }

  // The proxies put apart by drawNow, in tasks of about proxiesMilliseconds each, after the screen has
  // shown the canvas; due counts the drawing they are for, and a later drawing makes them itself.
  function proxiesInSteps(due) {
    requestAnimationFrame(() =>
      setTimeout(() => {
        if (due === proxiesDue && !syncProxies(state.layout, performance.now() + proxiesMilliseconds))
          proxiesInSteps(due);
      }),
    );
  }

  // Draws the chart from scratch: its view's size, its proxies and the first frame; with inFrame, all
  // but the grid's words in the next frame (so that a large plan's first drawing, and the page's layout
  // its size waits for, are work apart from the task that showed it).
  function draw(inFrame = false) {
    box.dataset.view = state.view;
    machineColours();
    for (const row of proxyRows.values()) row.remove();
    proxyRows.clear();
    describeGrid();
    if (inFrame) {
      state.sizeInFrame = true;
      request();
    } else {
      size();
      drawNow(state.scrolled, true);
    }
    if (onRange) onRange(state.range.from, state.range.to, whole);
  }

  // The machines' colours as the chart's custom properties (--machine-K, --on-machine-K), for what
  // reads them beside the canvas: the same ones the canvas draws in.
  function machineColours() {
    for (let machine = 0; machine < Math.min(machineCount, machinePalette.length); machine++) {
      box.style.setProperty(`--machine-${machine}`, machineColour(machine));
      box.style.setProperty(`--on-machine-${machine}`, machineInk(machine));
    }
  }

  // One row a job: whether a row in view has a bar between from and to.
  function rowsShowRange(from, to) {
    const rows = rowsInView(box.scrollTop, state.height - sizes.axis, sizes.jobRow, plan.count);
    for (let position = rows.first; position < rows.end; position++)
      for (let machine = 0; machine < machineCount; machine++)
        if (barTouches(plan, position, machine, from, to)) return true;
    return false;
  }

  // The range from to to, kept within the plan, then drawn. One row a job follows the time: when no
  // row in view works in the range, the rows scroll to the first job that does, so that a range moved
  // along a long plan never shows an empty chart.
  function show(from, to) {
    const next = clampRange(from, to, whole, narrowestSpan(whole));
    if (next.from === state.range.from && next.to === state.range.to) return;
    state.range = next;
    if (state.view === 'jobs' && !rowsShowRange(next.from, next.to)) {
      const position = firstInRange(plan, index, next.from, next.to);
      if (position >= 0) box.scrollTop = position * sizes.jobRow;
    }
    drawNow();
    if (onRange) onRange(state.range.from, state.range.to, whole);
  }

  function zoom(factor, pivot = middleInView()) {
    const next = zoomRange(state.range, factor, pivot, whole);
    show(next.from, next.to);
  }

  function pan(time) {
    const next = panRange(state.range, time, whole);
    show(next.from, next.to);
  }

  // The time the buttons and keys zoom about: the middle of the bars in view, so that zooming in
  // keeps them, within the range shown.
  function middleInView() {
    const {from, to} = state.range;
    if (state.view !== 'jobs') return (from + to) / 2;
    const rows = rowsInView(box.scrollTop, state.height - sizes.axis, sizes.jobRow, plan.count);
    let low = Infinity;
    let high = -Infinity;
    for (let at = machineCount * rows.first; at < machineCount * rows.end; at++) {
      low = Math.min(low, plan.starts[at], plan.ends[at]);
      high = Math.max(high, plan.starts[at], plan.ends[at]);
    }
    const middle = rows.end > rows.first ? (low + high) / 2 : (from + to) / 2;
    return Math.min(Math.max(middle, from), to);
  }

  function canvasPoint(clientX, clientY) {
    const place = canvas.getBoundingClientRect();
    return {x: clientX - place.left, y: clientY - place.top};
  }

  function timeAt(clientX) {
    return state.layout.scale.time(canvasPoint(clientX, 0).x);
  }

  function showTip(position, machine) {
    const at = machineCount * position + machine;
    tip.textContent =
      barWords(jobLabel(plan.order[position]), plan.machines[machine], plan.starts[at], plan.ends[at]) + '.';
    tip.hidden = false;
    const bar = barBox(plan, state.layout, position, machine);
    const place = canvas.getBoundingClientRect();
    const around = tip.offsetParent ? tip.offsetParent.getBoundingClientRect() : place;
    const left = place.left + Math.max(bar.x, state.layout.scale.left) - around.left;
    tip.style.left = Math.max(0, Math.min(left, around.width - tip.offsetWidth)) + 'px';
    tip.style.top = place.top + bar.y - around.top - tip.offsetHeight - 4 + 'px';
  }

  function hideTip() {
    tip.hidden = true;
  }

  // The bar of position on machine brought into view (the rows scrolled, the range moved, and one
  // row a machine zoomed in until it is a few pixels wide), drawn, and focused.
  function focusBar(position, machine) {
    state.current = [position, machine];
    const at = machineCount * position + machine;
    const low = Math.min(plan.starts[at], plan.ends[at]);
    const high = Math.max(plan.starts[at], plan.ends[at]);
    let {from, to} = state.range;
    const span = to - from;
    if (low < from || high > to) {
      if (high - low <= span) [from, to] = [(low + high) / 2 - span / 2, (low + high) / 2 + span / 2];
      else [from, to] = [low, high];
    }
    let next = clampRange(from, to, whole);
    if (state.view === 'machines') {
      const plot = state.layout.scale.plot;
      const narrowest = narrowestSpan(whole);
      for (let tries = 0; tries < 60 && ((high - low) * plot) / (next.to - next.from) < 4; tries++) {
        if (next.to - next.from <= narrowest) break;
        next = zoomRange(next, 0.5, (low + high) / 2, whole);
      }
    }
    const rowTop = (state.view === 'jobs' ? position : machine) * rowHeight();
    const rowsHigh = state.height - sizes.axis;
    if (rowTop < box.scrollTop) box.scrollTop = rowTop;
    else if (rowTop + rowHeight() > box.scrollTop + rowsHigh) box.scrollTop = rowTop + rowHeight() - rowsHigh;
    const moved = next.from !== state.range.from || next.to !== state.range.to;
    state.range = next;
    drawNow();
    if (moved && onRange) onRange(state.range.from, state.range.to, whole);
    const cell = document.getElementById(`bar-${position}-${machine}`);
    if (cell) cell.focus();
  }

  function moveFocus(key) {
    const byJob = state.view === 'jobs';
    const moves = {
      ArrowLeft: byJob ? [0, -1] : [-1, 0],
      ArrowRight: byJob ? [0, 1] : [1, 0],
      ArrowUp: byJob ? [-1, 0] : [0, -1],
      ArrowDown: byJob ? [1, 0] : [0, 1],
      Home: [-Infinity, 0],
      End: [Infinity, 0],
    };
    if (!(key in moves) || plan.count === 0) return false;
    const [positions, steps] = moves[key];
    const position = Math.min(Math.max(state.current[0] + positions, 0), plan.count - 1);
    const machine = Math.min(Math.max(state.current[1] + steps, 0), machineCount - 1);
    focusBar(position, machine);
    return true;
  }

  // Keys on the chart: + and − zoom, 0 shows the whole plan. On a bar the arrow keys move between
  // bars (one row a job: left and right along the job, up and down between jobs; one row a machine:
  // left and right between jobs, up and down between machines) and Home and End go to the first
  // and last job; anywhere else on the chart's box, or elsewhere in the chart's view (which hands its
  // keys over), they move the range, and Home and End go to its start and end. Answers whether the
  // key was taken.
  function onKey(keyEvent) {
    if (keyEvent.ctrlKey || keyEvent.metaKey || keyEvent.altKey) return false;
    const zooms = {'+': 0.5, '=': 0.5, '-': 2, _: 2, '−': 2};
    const onBar = box.contains(keyEvent.target) && keyEvent.target.id && keyEvent.target.id.startsWith('bar-');
    if (keyEvent.key in zooms) zoom(zooms[keyEvent.key]);
    else if (keyEvent.key === '0') show(whole.from, whole.to);
    else if (onBar) {
      if (!moveFocus(keyEvent.key)) return false;
    } else {
      const span = state.range.to - state.range.from;
      const moves = {ArrowLeft: -span / 10, ArrowRight: span / 10, Home: -Infinity, End: Infinity};
      if (!(keyEvent.key in moves)) return false;
      const time = moves[keyEvent.key];
      if (Number.isFinite(time)) pan(time);
      else if (time < 0) show(whole.from, whole.from + span);
      else show(whole.to - span, whole.to);
    }
    keyEvent.preventDefault();
    return true;
  }

  // The wheel with Ctrl zooms about the pointer; a sideways wheel (or with Shift) moves the range.
  function onWheel(wheelEvent) {
    const lines = wheelEvent.deltaMode === 1 ? 16 : wheelEvent.deltaMode === 2 ? state.width : 1;
    if (wheelEvent.ctrlKey) {
      wheelEvent.preventDefault();
      zoom(Math.exp(wheelEvent.deltaY * lines * 0.002), timeAt(wheelEvent.clientX));
      return;
    }
    const sideways = wheelEvent.shiftKey ? wheelEvent.deltaY : wheelEvent.deltaX;
    if (Math.abs(sideways) <= Math.abs(wheelEvent.shiftKey ? 0 : wheelEvent.deltaY)) return;
    wheelEvent.preventDefault();
    pan((sideways * lines) / state.layout.scale.unit);
  }

  function barAt(clientX, clientY) {
    const point = canvasPoint(clientX, clientY);
    return state.layout ? hitTest(plan, index, state.layout, point.x, point.y) : null;
  }

  // A drag moves the range (and a mouse's drag scrolls the rows); two fingers pinch to zoom; a click
  // focuses the bar under it; a pointer over a bar shows its tip.
  function onPointer(pointerEvent) {
    const {pointers} = state;
    const point = {x: pointerEvent.clientX, y: pointerEvent.clientY, mouse: pointerEvent.pointerType !== 'touch'};
    if (pointerEvent.type === 'pointerdown') {
      if (pointerEvent.button !== 0) return;
      pointers.set(pointerEvent.pointerId, point);
      state.moved = 0;
      try {
        box.setPointerCapture(pointerEvent.pointerId);
      } catch {}
      return;
    }
    const last = pointers.get(pointerEvent.pointerId);
    if (!last) {
      if (pointerEvent.type === 'pointermove') {
        const hit = barAt(point.x, point.y);
        if (hit) showTip(hit.position, hit.machine);
        else if (!box.contains(document.activeElement) || document.activeElement === box) hideTip();
      }
      return;
    }
    if (pointerEvent.type !== 'pointermove') {
      pointers.delete(pointerEvent.pointerId);
      if (pointerEvent.type === 'pointerup' && state.moved < 4 && pointers.size === 0) {
        const hit = barAt(point.x, point.y);
        if (hit) focusBar(hit.position, hit.machine);
      }
      return;
    }
    state.moved += Math.abs(point.x - last.x) + Math.abs(point.y - last.y);
    if (pointers.size === 1) {
      if (point.x !== last.x) pan((last.x - point.x) / state.layout.scale.unit);
      if (point.mouse) box.scrollTop -= point.y - last.y;
    } else if (pointers.size === 2) {
      const [other] = [...pointers].filter(([id]) => id !== pointerEvent.pointerId).map(([, held]) => held);
      const before = Math.abs(last.x - other.x);
      const after = Math.abs(point.x - other.x);
      if (before > 10 && after > 10) zoom(before / after, timeAt((last.x + other.x) / 2));
    }
    pointers.set(pointerEvent.pointerId, point);
  }

  function onFocus(focusEvent) {
    const target = focusEvent.target;
    if (!target.id || !target.id.startsWith('bar-')) return;
    const [position, machine] = target.id.slice(4).split('-').map(Number);
    if (position !== state.current[0] || machine !== state.current[1]) {
      state.current = [position, machine];
      syncProxies(state.layout);
    }
    showTip(position, machine);
  }

  // For paper: every row drawn from the plan as pictures that each keep their axis, until after().
  function drawAll() {
    const pieces = printPieces();
    if (pieces) printed.innerHTML = pieces(plan, state.view, jobLabel, {index}).join('');
  }

  function afterPrint() {
    printed.textContent = '';
  }

  const printMedia = matchMedia('print');
  const schemes = matchMedia('(prefers-color-scheme: dark)');
  const onPrintMedia = media => (media.matches ? drawAll() : afterPrint());
  const listeners = [
    [box, 'keydown', onKey],
    [box, 'wheel', onWheel],
    [box, 'pointerdown', onPointer],
    [box, 'pointermove', onPointer],
    [box, 'pointerup', onPointer],
    [box, 'pointercancel', onPointer],
    [box, 'pointerleave', () => state.pointers.size === 0 && !box.contains(document.activeElement) && hideTip()],
    [box, 'scroll', request],
    [box, 'focusin', onFocus],
    [box, 'focusout', hideTip],
    [window, 'beforeprint', drawAll],
    [window, 'afterprint', afterPrint],
    [printMedia, 'change', onPrintMedia],
    [schemes, 'change', request],
  ];
  for (const [target, kind, listener] of listeners)
    target.addEventListener(kind, listener, {passive: kind === 'scroll'});

  function setView(shown) {
    if (shown === state.view) return;
    state.view = shown;
    state.current = [0, 0];
    box.scrollTop = 0;
    draw();
  }

  // After a resize: drawn again when the width, the height the box gives or the pixel ratio changed (a
  // taller window left the box's lower part blank).
  function resized() {
    const changed =
      box.clientWidth !== state.width ||
      fittedHeight() !== state.height ||
      (window.devicePixelRatio || 1) !== state.ratio;
    if (changed) {
      size();
      drawNow();
    }
  }

  function destroy() {
    charts.delete(box);
    if (state.frame) cancelAnimationFrame(state.frame);
    for (const [target, kind, listener] of listeners) target.removeEventListener(kind, listener);
    box.textContent = '';
    delete box.dataset.problem;
    hideTip();
  }

  const chart = {
    plan,
    draw,
    resized,
    setView,
    view: () => state.view,
    range: () => ({from: state.range.from, to: state.range.to}),
    show,
    zoom: factor => zoom(factor),
    fit: () => show(whole.from, whole.to),
    pan: share => pan((state.range.to - state.range.from) * share),
    // A key pressed elsewhere in the chart's view, taken as on the chart's box.
    key: keyEvent => onKey(keyEvent),
    destroy,
  };
  charts.set(box, chart);
  return chart;
}
