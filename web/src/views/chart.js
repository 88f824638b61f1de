// The Gantt chart in the page: one plan drawn as one row a job or one row a machine, zoomed and moved
// by mouse, touch, keyboard and its buttons, with its tip and arrow keys, and every row on paper.
import {axisMarkup, chartScale, jobLabelWidth, jobRowsMarkup, machineRowsMarkup} from './chart-markup.js';
import {formatCount} from '../model/format.js';
import {elementsById} from './elements.js';

const elementIds = [
  'chart-section',
  'view-jobs',
  'view-machines',
  'zoom-in',
  'zoom-out',
  'zoom-fit',
  'pan-earlier',
  'pan-later',
  'range',
  'range-from',
  'range-to',
  'tip',
  'gantt',
];
const svgSpace = 'http://www.w3.org/2000/svg';

// The chart of one plan (the plan model), drawn into gantt (emptied first) with its tip shown in
// tip; view 'jobs' (one row a job) or 'machines'. The page calls draw, passes on the events of gantt and the window, and is told of
// each change of range (onRange, with the range shown and the whole plan's).
function ganttChart(gantt, tip, plan, jobLabel, {view = 'jobs', onRange} = {}) {
  // One row a job, drawn in blocks of blockRows: those in view, and one each side drawn a frame
  // later; a block that leaves them is removed, so that the rows drawn stay few whatever the plan's
  // size. One row a machine, each block drawn while at most machineLimit of a machine's are in view.
  const rowHeight = 20;
  const blockRows = 50;
  const machineHeight = 40;
  const machineLimit = 400;
  const axisHeight = 28;
  const whole = {from: 0, to: Math.max(plan.finish, 1)};
  // The narrowest range shown: ten units, or the whole plan when it is shorter.
  const narrowest = Math.min(10, whole.to - whole.from);
  // What the last drawing holds: its view, range, scale and width, the rows' element and blocks
  // drawn (a Map from block to its group), whether every row is drawn (for paper), the frame asked
  // for the margin, and the bar that takes the focus (job and machine), kept across drawings.
  const chart = {view, from: whole.from, to: whole.to, current: [0, 0], pointers: new Map(), all: false, frame: 0};

  function labelWidth() {
    return chart.view === 'jobs' ? jobLabelWidth(plan, jobLabel) : 88;
  }

  function drawChart() {
    gantt.textContent = '';
    gantt.dataset.view = chart.view;
    const axis = document.createElementNS(svgSpace, 'svg');
    axis.setAttribute('class', 'axis');
    axis.setAttribute('height', axisHeight);
    axis.setAttribute('aria-hidden', 'true');
    const rows = document.createElementNS(svgSpace, 'svg');
    rows.setAttribute('class', 'rows');
    rows.setAttribute('role', 'group');
    const count = formatCount(plan.count);
    rows.setAttribute(
      'aria-label',
      (chart.view === 'jobs' ? `Gantt chart of ${count} jobs` : `Machines A, B and C working on ${count} jobs`) +
        `, all done at ${formatCount(plan.finish)}`,
    );
    rows.setAttribute('height', chart.view === 'jobs' ? plan.count * rowHeight : 3 * machineHeight);
    gantt.append(axis, rows);
    chart.axis = axis;
    chart.rows = rows;
    redraw();
  }

  // Draws the range again at the box's width, keeping the rows' height and so the scroll.
  function redraw() {
    const width = gantt.clientWidth;
    chart.width = width;
    chart.scale = chartScale(width, labelWidth(), chart.from, chart.to);
    chart.blocks = new Map();
    chart.axis.setAttribute('width', width);
    chart.axis.innerHTML = axisMarkup(chart.scale, axisHeight - 1);
    chart.rows.setAttribute('width', width);
    const height = chart.rows.getAttribute('height');
    chart.rows.innerHTML =
      `<defs><clipPath id="plot-clip"><rect x="${chart.scale.left}" y="0" width="${chart.scale.plot}" ` +
      `height="${height}"/></clipPath></defs>`;
    if (chart.view === 'machines') {
      const markup = machineRowsMarkup(plan, chart.scale, machineHeight, 0, true, jobLabel, machineLimit);
      appendGroup(markup);
      markCurrent();
    } else drawVisible();
    if (onRange) onRange(chart.from, chart.to, whole);
  }

  function appendGroup(markup, before = null) {
    const group = document.createElementNS(svgSpace, 'g');
    group.innerHTML = markup.labels + `<g clip-path="url(#plot-clip)">${markup.bars}</g>`;
    chart.rows.insertBefore(group, before);
    return group;
  }

  // The blocks of rows to keep: those in view, and the margin of one block each side.
  function blocksInView() {
    const scrolled = Math.max(0, gantt.scrollTop - axisHeight);
    const first = Math.floor(scrolled / rowHeight / blockRows);
    const last = Math.floor((scrolled + Math.max(gantt.clientHeight, 600)) / rowHeight / blockRows);
    const blocks = Math.ceil(plan.count / blockRows);
    return {first: Math.min(first, blocks - 1), last: Math.min(last, blocks - 1), blocks};
  }

  // Removes the blocks out of the view and its margin (all but the focused bar's) and draws one
  // block that is missing, the first in view before the margin's, then asks a frame for the next:
  // a scroll's step draws little, whatever its length. With again, the window once more after
  // every row was drawn for paper.
  function drawVisible(again) {
    if (!chart.rows || chart.view !== 'jobs') return;
    if (again === true) chart.all = false;
    const {first, last, blocks} = blocksInView();
    if (chart.all) {
      for (let block = 0; block < blocks; block++) drawBlock(block);
      return;
    }
    const kept = Math.floor(chart.current[0] / blockRows);
    for (const [block, group] of chart.blocks)
      if ((block < first - 1 || block > last + 1) && block !== kept) {
        group.remove();
        chart.blocks.delete(block);
      }
    const wanted = [];
    for (let block = first; block <= last; block++) wanted.push(block);
    if (first > 0) wanted.push(first - 1);
    if (last + 1 < blocks) wanted.push(last + 1);
    const missing = wanted.filter(block => !chart.blocks.has(block));
    if (missing.length > 0) drawBlock(missing[0]);
    if (missing.length > 1 && !chart.frame)
      chart.frame = requestAnimationFrame(() => {
        chart.frame = 0;
        drawVisible();
      });
  }

  function drawBlock(block) {
    if (chart.view !== 'jobs' || chart.blocks.has(block)) return;
    const rows = [];
    for (let job = block * blockRows; job < Math.min((block + 1) * blockRows, plan.count); job++) rows.push(job);
    const markup = jobRowsMarkup(plan, chart.scale, rows, rowHeight, block * blockRows * rowHeight, true, jobLabel);
    // In the order of the rows, so that assistive technology reads them in order.
    let after = null;
    for (const [drawn, group] of chart.blocks)
      if (drawn > block && (!after || drawn < after[0])) after = [drawn, group];
    chart.blocks.set(block, appendGroup(markup, after ? after[1] : null));
    markCurrent();
  }

  // The bar that takes the focus from Tab.
  function markCurrent() {
    const [job, machine] = chart.current;
    const current = document.getElementById(`bar-${job}-${machine}`);
    if (current) current.setAttribute('tabindex', '0');
  }

  // The range from to to, kept within the plan and no narrower than narrowest, then drawn.
  function show(from, to) {
    let span = Math.min(Math.max(to - from, narrowest), whole.to - whole.from);
    if (!(span > 0)) span = whole.to - whole.from;
    const start = Math.min(Math.max(from, whole.from), whole.to - span);
    if (start === chart.from && start + span === chart.to) return;
    chart.from = start;
    chart.to = start + span;
    redraw();
  }

  // Zoomed by factor (below 1 closer), the time at pivot staying where it is.
  function zoom(factor, pivot = middleInView()) {
    const share = (pivot - chart.from) / (chart.to - chart.from);
    const span = (chart.to - chart.from) * factor;
    show(pivot - share * span, pivot - share * span + span);
  }

  function pan(time) {
    show(chart.from + time, chart.to + time);
  }

  // The time the buttons and keys zoom about: the middle of the bars in view, so that zooming in
  // keeps them, within the range shown.
  function middleInView() {
    let low = Infinity;
    let high = -Infinity;
    const jobs = [];
    if (chart.view === 'jobs') {
      const first = Math.floor(Math.max(0, gantt.scrollTop - axisHeight) / rowHeight);
      const last = Math.min(plan.count, first + Math.ceil(gantt.clientHeight / rowHeight));
      for (let job = first; job < last; job++) jobs.push(job);
    }
    for (const job of jobs)
      for (let machine = 0; machine < 3; machine++) {
        const start = plan.starts[job * 3 + machine];
        const end = plan.ends[job * 3 + machine];
        low = Math.min(low, start, end);
        high = Math.max(high, start, end);
      }
    const middle = jobs.length > 0 ? (low + high) / 2 : (chart.from + chart.to) / 2;
    return Math.min(Math.max(middle, chart.from), chart.to);
  }

  function timeAt(clientX) {
    const box = gantt.getBoundingClientRect();
    return chart.from + (clientX - box.left - chart.scale.left) / chart.scale.unit;
  }

  function showTip(bar) {
    tip.textContent = bar.getAttribute('aria-label') + '.';
    tip.hidden = false;
    const box = bar.getBoundingClientRect();
    const around = tip.offsetParent.getBoundingClientRect();
    tip.style.left = Math.max(0, Math.min(box.left - around.left, around.width - tip.offsetWidth)) + 'px';
    tip.style.top = box.top - around.top - tip.offsetHeight - 4 + 'px';
  }

  // Keys on the chart: + and − zoom, 0 shows the whole plan. On a bar the arrow keys move between
  // bars (one row a job: left and right along the job, up and down between jobs; one row a machine:
  // left and right between jobs, up and down between machines) and Home and End go to the first
  // and last job; on the chart's box they move the range, and Home and End go to its start and end.
  function onKey(keyEvent) {
    if (keyEvent.ctrlKey || keyEvent.metaKey || keyEvent.altKey) return;
    const zooms = {'+': 0.5, '=': 0.5, '-': 2, _: 2, '−': 2};
    if (keyEvent.key in zooms) zoom(zooms[keyEvent.key]);
    else if (keyEvent.key === '0') show(whole.from, whole.to);
    else if (keyEvent.target.id.startsWith('bar-')) {
      if (!moveFocus(keyEvent.key)) return;
    } else if (keyEvent.target === gantt) {
      const span = chart.to - chart.from;
      const moves = {ArrowLeft: -span / 10, ArrowRight: span / 10, Home: -Infinity, End: Infinity};
      if (!(keyEvent.key in moves)) return;
      const time = moves[keyEvent.key];
      if (Number.isFinite(time)) pan(time);
      else if (time < 0) show(whole.from, whole.from + span);
      else show(whole.to - span, whole.to);
    } else return;
    keyEvent.preventDefault();
  }

  function moveFocus(key) {
    const byJob = chart.view === 'jobs';
    const moves = {
      ArrowLeft: byJob ? [0, -1] : [-1, 0],
      ArrowRight: byJob ? [0, 1] : [1, 0],
      ArrowUp: byJob ? [-1, 0] : [0, -1],
      ArrowDown: byJob ? [1, 0] : [0, 1],
      Home: [-Infinity, 0],
      End: [Infinity, 0],
    };
    if (!(key in moves)) return false;
    const [jobs, steps] = moves[key];
    const job = Math.min(Math.max(chart.current[0] + jobs, 0), plan.count - 1);
    const machine = Math.min(Math.max(chart.current[1] + steps, 0), 2);
    const previous = document.getElementById(`bar-${chart.current[0]}-${chart.current[1]}`);
    if (previous) previous.setAttribute('tabindex', '-1');
    chart.current = [job, machine];
    const next = reveal(job, machine);
    if (next) {
      next.setAttribute('tabindex', '0');
      next.focus();
    }
    return true;
  }

  // The bar of job on machine, brought into the range and drawn.
  function reveal(job, machine) {
    const start = plan.starts[job * 3 + machine];
    const end = plan.ends[job * 3 + machine];
    const low = Math.min(start, end);
    const high = Math.max(start, end);
    const span = chart.to - chart.from;
    if (low < chart.from || high > chart.to) {
      if (high - low <= span) show((low + high) / 2 - span / 2, (low + high) / 2 + span / 2);
      else show(low, high);
    }
    if (chart.view === 'jobs') drawBlock(Math.floor(job / blockRows));
    // One row a machine: zoomed in about the bar until it is drawn as a bar of its own.
    for (let tries = 0; tries < 40 && !document.getElementById(`bar-${job}-${machine}`); tries++) {
      if (chart.to - chart.from <= narrowest) break;
      zoom(0.5, (low + high) / 2);
    }
    return document.getElementById(`bar-${job}-${machine}`);
  }

  // The wheel with Ctrl zooms about the pointer; a sideways wheel (or with Shift) moves the range.
  function onWheel(wheelEvent) {
    const lines = wheelEvent.deltaMode === 1 ? 16 : wheelEvent.deltaMode === 2 ? gantt.clientWidth : 1;
    if (wheelEvent.ctrlKey) {
      wheelEvent.preventDefault();
      zoom(Math.exp(wheelEvent.deltaY * lines * 0.002), timeAt(wheelEvent.clientX));
      return;
    }
    const sideways = wheelEvent.shiftKey ? wheelEvent.deltaY : wheelEvent.deltaX;
    if (Math.abs(sideways) <= Math.abs(wheelEvent.shiftKey ? 0 : wheelEvent.deltaY)) return;
    wheelEvent.preventDefault();
    pan((sideways * lines) / chart.scale.unit);
  }

  // A drag moves the range (and a mouse's drag scrolls the rows); two fingers pinch to zoom.
  function onPointer(pointerEvent) {
    const {pointers} = chart;
    const point = {x: pointerEvent.clientX, y: pointerEvent.clientY, mouse: pointerEvent.pointerType !== 'touch'};
    if (pointerEvent.type === 'pointerdown') {
      if (pointerEvent.button !== 0) return;
      pointers.set(pointerEvent.pointerId, point);
      try {
        gantt.setPointerCapture(pointerEvent.pointerId);
      } catch {}
      return;
    }
    const last = pointers.get(pointerEvent.pointerId);
    if (!last) return;
    if (pointerEvent.type !== 'pointermove') {
      pointers.delete(pointerEvent.pointerId);
      return;
    }
    if (pointers.size === 1) {
      if (point.x !== last.x) pan((last.x - point.x) / chart.scale.unit);
      if (point.mouse) gantt.scrollTop -= point.y - last.y;
    } else if (pointers.size === 2) {
      const [other] = [...pointers].filter(([id]) => id !== pointerEvent.pointerId).map(([, held]) => held);
      const before = Math.abs(last.x - other.x);
      const after = Math.abs(point.x - other.x);
      if (before > 10 && after > 10) zoom(before / after, timeAt((last.x + other.x) / 2));
    }
    pointers.set(pointerEvent.pointerId, point);
  }

  // The page's events on the chart's box.
  function handle(anEvent) {
    if (anEvent.type === 'keydown') onKey(anEvent);
    else if (anEvent.type === 'wheel') onWheel(anEvent);
    else if (anEvent.type.startsWith('pointer')) onPointer(anEvent);
  }

  function setView(shown) {
    if (shown === chart.view) return;
    chart.view = shown;
    gantt.scrollTop = 0;
    drawChart();
  }

  // After a resize: drawn again when the width changed.
  function resized() {
    if (gantt.clientWidth !== chart.width) redraw();
  }

  // For print: every row of the chart drawn, kept until drawVisible(true).
  function drawAll() {
    chart.all = true;
    for (let block = 0; block * blockRows < plan.count; block++) drawBlock(block);
  }

  return {
    plan,
    draw: drawChart,
    resized,
    drawVisible,
    drawAll,
    showTip,
    handle,
    setView,
    view: () => chart.view,
    range: () => ({from: chart.from, to: chart.to}),
    show,
    zoom: factor => zoom(factor),
    fit: () => show(whole.from, whole.to),
    pan: share => pan((chart.to - chart.from) * share),
  };
}

// The chart's section. jobLabel(number) names a job.
export function chartView(jobLabel) {
  const elements = elementsById(elementIds);
  let chart = null;

  // The range the chart shows, in its two boxes (whole numbers where they are whole).
  function showRange(from, to, whole) {
    const rounded = time => String(Math.round(time * 100) / 100);
    elements['range-from'].value = rounded(from);
    elements['range-to'].value = rounded(to);
    elements['range-from'].min = elements['range-to'].min = whole.from;
    elements['range-from'].max = elements['range-to'].max = whole.to;
    elements['zoom-fit'].disabled = from <= whole.from && to >= whole.to;
  }

  // A plan drawn (the plan model), or none (null).
  function show(plan) {
    chart = null;
    elements.gantt.textContent = '';
    elements['chart-section'].hidden = !plan || plan.count === 0;
    if (!plan || plan.count === 0) return;
    chart = ganttChart(elements.gantt, elements.tip, plan, jobLabel, {
      view: elements['view-machines'].checked ? 'machines' : 'jobs',
      onRange: showRange,
    });
    chart.draw();
  }

  // What the chart shows: {plan, view, range}, or null.
  function current() {
    return chart && {plan: chart.plan, view: chart.view(), range: chart.range()};
  }

  for (const view of ['view-jobs', 'view-machines'])
    elements[view].addEventListener('change', () => chart && chart.setView(elements[view].value));
  elements['zoom-in'].addEventListener('click', () => chart && chart.zoom(0.5));
  elements['zoom-out'].addEventListener('click', () => chart && chart.zoom(2));
  elements['zoom-fit'].addEventListener('click', () => chart && chart.fit());
  elements['pan-earlier'].addEventListener('click', () => chart && chart.pan(-0.5));
  elements['pan-later'].addEventListener('click', () => chart && chart.pan(0.5));
  elements.range.addEventListener('submit', submitted => {
    submitted.preventDefault();
    const from = Number(elements['range-from'].value);
    const to = Number(elements['range-to'].value);
    if (chart && elements['range-from'].value !== '' && elements['range-to'].value !== '')
      chart.show(Math.min(from, to), Math.max(from, to));
  });
  elements.gantt.addEventListener('scroll', () => chart && chart.drawVisible(), {passive: true});
  for (const kind of ['keydown', 'pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'wheel'])
    elements.gantt.addEventListener(kind, chartEvent => chart && chart.handle(chartEvent), {passive: false});
  for (const kind of ['mouseover', 'focusin'])
    elements.gantt.addEventListener(kind, pointed => {
      if (chart && pointed.target.id && pointed.target.id.startsWith('bar-')) chart.showTip(pointed.target);
    });
  for (const kind of ['mouseleave', 'focusout'])
    elements.gantt.addEventListener(kind, () => (elements.tip.hidden = true));
  // On paper every row is drawn.
  window.addEventListener('beforeprint', () => chart && chart.drawAll());
  matchMedia('print').addEventListener('change', media => media.matches && chart && chart.drawAll());
  window.addEventListener('afterprint', () => chart && chart.drawVisible(true));
  let resizeTimer = 0;
  window.addEventListener('resize', () => {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(() => chart && chart.resized(), 150);
  });

  return {show, current};
}
