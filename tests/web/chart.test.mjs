// The canvas chart's pure parts under node's test runner: the scale and its ticks, the range shown,
// what is in view (by binary search, at 10,000 and 100,000 jobs), the draw list batched by colour,
// the hit test, cut labels, and the SVG drawn from the plan model; with zero, negative and wrapped times.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {drawList} from '../../web/src/chart/drawlist.js';
import {hitTest} from '../../web/src/chart/hit.js';
import {fitLabel} from '../../web/src/chart/labels.js';
import {barBox, chartLayout, sizes} from '../../web/src/chart/layout.js';
import {clampRange, panRange, wholeRange, zoomRange} from '../../web/src/chart/range.js';
import {tickStep, ticks, timeScale} from '../../web/src/chart/scale.js';
import {chartFile, printPieces} from '../../web/src/chart/svg.js';
import {machineColour, machineInk} from '../../web/src/model/machines.js';
import {barIndex, barTouches, barsInRange, firstInRange, rowsInView} from '../../web/src/chart/visible.js';

// A plan model of the form web/src/model/plan.js gives, for times in working order (numbers 1 up
// unless given): each stage ends when the machine is free and the stage before is done, in 32-bit
// arithmetic as the engine counts. The fixture's own, so that the chart's parts have plans to read.
// Three machines A, B and C unless the times or machines say more.
function planOf(times, numbers = times.map((_, at) => at + 1), machines = null) {
  const count = times.length;
  const machineCount = machines ? machines.length : count > 0 ? times[0].length : 3;
  const starts = new Int32Array(machineCount * count);
  const ends = new Int32Array(machineCount * count);
  const free = new Array(machineCount).fill(0);
  let finish = 0;
  times.forEach((stages, position) => {
    let ready = 0;
    for (let machine = 0; machine < machineCount; machine++) {
      const start = Math.max(free[machine], ready) | 0;
      const end = (start + stages[machine]) | 0;
      starts[machineCount * position + machine] = start;
      ends[machineCount * position + machine] = end;
      free[machine] = ready = end;
      finish = Math.max(finish, end);
    }
  });
  return {
    count,
    machineCount,
    machines: machines || 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.slice(0, machineCount).split(''),
    order: Int32Array.from(numbers),
    starts,
    ends,
    finish,
    times: Int32Array.from(times.flat()),
  };
}

// A random number generator with a seed, so that each run tests the same plans.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

// The times of count jobs on one machine, from 1 to 9.
const oneMachine = (count, seed) => randomTimes(count, 1, 9, seed).map(times => times.slice(0, 1));

function randomTimes(count, low, high, seed) {
  const next = random(seed);
  const between = () => low + Math.floor(next() * (high - low + 1));
  return Array.from({length: count}, () => [between(), between(), between()]);
}

const example = planOf(
  [
    [6, 6, 3],
    [3, 6, 2],
    [7, 5, 2],
    [5, 2, 4],
    [1, 2, 7],
  ],
  [4, 1, 5, 2, 3],
);

test('the scale maps times to pixels and back', () => {
  const scale = timeScale(100, 300, 50, 400);
  assert.equal(scale.x(100), 50);
  assert.equal(scale.x(300), 450);
  assert.equal(scale.time(250), 200);
  assert.equal(scale.unit, 2);
  // A range of no length still has a finite scale.
  assert.ok(Number.isFinite(timeScale(5, 5, 0, 100).x(5)));
});

test('tick steps are 1, 2 or 5 times a power of ten', () => {
  for (const [largest, most, step] of [
    [36, 10, 5],
    [36, 40, 1],
    [10, 20, 1],
    [1000, 10, 100],
    [2 ** 32, 15, 500000000],
    [0, 10, 1],
    [-5, 10, 1],
    [NaN, 10, 1],
    [Infinity, 10, 1],
    [100, 0.4, 100],
    [36, 4, 10],
    [176, 8, 50],
    [176, 10, 20],
    [1, 8, 1],
    [0, 8, 1],
    [15000, 8, 2000],
    [10, 10, 1],
    [11, 10, 2],
  ])
    assert.equal(tickStep(largest, most), step, `tickStep(${largest}, ${most})`);
  // The ticks of a range: from the first step at or after its start to the last at or before its end, both ends
  // included when they fall on a step.
  for (const [from, to, plot, step, times] of [
    [-35, 65, 600, 10, [-30, -20, -10, 0, 10, 20, 30, 40, 50, 60]],
    [0, 100, 600, 10, [0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100]],
    [0, 36, 300, 10, [0, 10, 20, 30]],
  ])
    assert.deepEqual(ticks(timeScale(from, to, 0, plot)), {step, times}, `ticks of ${from} to ${to}`);
});

test('the range stays within the plan, no narrower than ten units, zoomed about its pivot', () => {
  const whole = {from: 0, to: 1000};
  assert.deepEqual(clampRange(-50, 100, whole), {from: 0, to: 150});
  assert.deepEqual(clampRange(950, 1100, whole), {from: 850, to: 1000});
  assert.deepEqual(clampRange(400, 401, whole), {from: 400, to: 410});
  assert.deepEqual(clampRange(-5000, 5000, whole), whole);
  assert.deepEqual(clampRange(NaN, NaN, whole), whole);
  const zoomed = zoomRange({from: 0, to: 1000}, 0.5, 250, whole);
  assert.deepEqual(zoomed, {from: 125, to: 625});
  assert.deepEqual(panRange({from: 900, to: 1000}, 50, whole), {from: 900, to: 1000});
  assert.deepEqual(panRange({from: 100, to: 200}, -50, whole), {from: 50, to: 150});
  // A plan shorter than ten units is shown whole.
  assert.deepEqual(clampRange(1, 2, {from: 0, to: 4}), {from: 0, to: 4});
  // A plan that starts before 0 or after it: the same rules, from its own start.
  for (const [from, to, plan, range] of [
    [-3, -2, {from: -5, to: 0}, {from: -5, to: 0}],
    [-5000, 5000, {from: 100, to: 1100}, {from: 100, to: 1100}],
    [0, 300, {from: 100, to: 1100}, {from: 100, to: 400}],
    [150, 152, {from: 100, to: 1100}, {from: 150, to: 160}],
  ])
    assert.deepEqual(clampRange(from, to, plan), range, `${from} to ${to} in ${plan.from} to ${plan.to}`);
  // A range of no length, even where no narrowest is kept, is the whole plan.
  assert.deepEqual(clampRange(5, 5, whole, 0), whole);
  assert.deepEqual(zoomRange({from: 100, to: 300}, 0.5, 200, whole), {from: 150, to: 250});
  assert.deepEqual(zoomRange({from: 100, to: 300}, 2, 150, whole), {from: 50, to: 450});
});

test('the whole range takes in negative and wrapped times, and a plan of zero times', () => {
  assert.deepEqual(wholeRange(example), {from: 0, to: 36});
  assert.deepEqual(wholeRange(planOf([[0, 0, 0]])), {from: 0, to: 1});
  assert.deepEqual(wholeRange(planOf([[3, -8, 2]])), {from: -5, to: 3});
  // The earliest and latest times of a later job count as much as the first job's.
  assert.deepEqual(
    wholeRange(
      planOf([
        [1, 1, 1],
        [3, -8, 2],
      ]),
    ),
    {from: -4, to: 5},
  );
  // A start before every end: a time that wrapped the start below zero.
  const early = {
    count: 1,
    machineCount: 3,
    order: Int32Array.of(1),
    starts: Int32Array.of(-7, 0, 1),
    ends: Int32Array.of(0, 1, 2),
    finish: 2,
  };
  assert.deepEqual(wholeRange(early), {from: -7, to: 2});
  const wrapped = planOf([[2 ** 31 - 1, 5, 1]]);
  assert.equal(wrapped.ends[1], -(2 ** 31) + 4);
  assert.deepEqual(wholeRange(wrapped), {from: -(2 ** 31) + 4, to: 2 ** 31 - 1});
});

test("the layout: a row a job or a machine, the rows' labels' room, by default the console machines' room", () => {
  for (const [given, left, plot, rows, rowHeight, top] of [
    [{view: 'jobs', count: 5, width: 1000}, sizes.machineLabels, 1000 - sizes.machineLabels - sizes.right, 5, 20, 28],
    [{view: 'machines', count: 5, machineCount: 7, width: 100, labelWidth: 120, scrollTop: 30}, 120, 40, 7, 40, -2],
  ]) {
    const layout = chartLayout({height: 600, from: 0, to: 10, ...given});
    assert.deepEqual(
      [layout.scale.left, layout.scale.plot, layout.rows, layout.rowHeight, layout.top, layout.contentHeight],
      [left, plot, rows, rowHeight, top, sizes.axis + rows * rowHeight],
      given.view,
    );
  }
});

test('the rows in view of a scroll', () => {
  for (const [scrolled, height, count, first, end] of [
    [0, 400, 100, 0, 20],
    [10, 400, 100, 0, 21],
    [1990, 400, 100, 99, 100],
    [0, 400, 5, 0, 5],
    [0, 400, 0, 0, 0],
    [-30, 100, 10, 0, 4],
  ])
    assert.deepEqual(rowsInView(scrolled, height, 20, count), {first, end}, `${scrolled}, ${height}, ${count}`);
});

// The bars of each machine in the range by brute force: the answer the index must give.
function touching(plan, machine, from, to) {
  const found = [];
  for (let position = 0; position < plan.count; position++)
    if (barTouches(plan, position, machine, from, to)) found.push(position);
  return found;
}

function searched(plan, index, machine, from, to) {
  const {first, end} = barsInRange(index, machine, from, to);
  const found = [];
  for (let position = first; position < end; position++)
    if (barTouches(plan, position, machine, from, to)) found.push(position);
  return {found, looked: end - first};
}

test('the bars in a range by binary search, at 10,000 and 100,000 jobs', () => {
  for (const [count, low, high] of [
    [10000, 1, 9],
    [10000, 1, 999],
    [100000, 0, 9],
    [100000, 1, 999],
  ]) {
    const plan = planOf(randomTimes(count, low, high, count + high));
    const index = barIndex(plan);
    const next = random(high);
    for (let trial = 0; trial < 20; trial++) {
      const from = Math.floor(next() * plan.finish);
      const to = from + Math.floor(next() * 50 * high);
      for (let machine = 0; machine < 3; machine++) {
        const {found, looked} = searched(plan, index, machine, from, to);
        assert.deepEqual(found, touching(plan, machine, from, to), `${count} jobs, ${from} to ${to}`);
        // With times of zero and more the search is exact: it looks at no bar outside the range
        // (a zero-length bar at either edge touches it too).
        assert.equal(looked, found.length, `${count} jobs, ${from} to ${to}: looked at ${looked}`);
      }
    }
  }
  // Before a machine's first bar (C's starts at 12) and after its last, it looks at none.
  for (const [machine, from, to] of [
    [2, 0, 2],
    [0, 23, 36],
  ])
    assert.equal(
      searched(example, barIndex(example), machine, from, to).looked,
      0,
      `machine ${machine}, ${from} to ${to}`,
    );
});

test('negative and wrapped times: the search still finds every bar in range', () => {
  for (const [low, high, seed] of [
    [-9, 9, 1],
    [-999, 5, 2],
    [2 ** 30, 2 ** 31 - 1, 3],
  ]) {
    const plan = planOf(randomTimes(3000, low, high, seed));
    const index = barIndex(plan);
    const {from, to} = wholeRange(plan);
    const next = random(seed);
    for (let trial = 0; trial < 30; trial++) {
      const start = from + next() * (to - from);
      const end = start + next() * (to - from) * 0.1;
      let first = -1;
      for (let machine = 0; machine < 3; machine++) {
        const found = touching(plan, machine, start, end);
        assert.deepEqual(searched(plan, index, machine, start, end).found, found);
        if (found.length > 0 && (first < 0 || found[0] < first)) first = found[0];
      }
      // One row a job scrolls to the first job working in the range, whichever machine it works on.
      assert.equal(firstInRange(plan, index, start, end), first, `the first job from ${start} to ${end}`);
    }
  }
});

function layoutFor(plan, view, {from = 0, to = plan.finish, scrollTop = 0, width = 1000, height = 600} = {}) {
  const {count, machineCount} = plan;
  return chartLayout({view, count, machineCount, width, height, scrollTop, from, to, labelWidth: 80});
}

// The rectangles of a draw list, as [machine, x, y, width, height].
function rectangles(list) {
  const found = [];
  list.rects.forEach((rects, machine) => {
    for (let at = 0; at < rects.length; at += 4) found.push([machine, ...rects.slice(at, at + 4)]);
  });
  return found;
}

test('the draw list of one row a job: the rows in view, three colours, labels where they fit', () => {
  const list = drawList(example, barIndex(example), layoutFor(example, 'jobs'), number => `Job ${number}`);
  assert.equal(list.rects.length, 3);
  assert.deepEqual(
    list.rowLabels.map(label => label.text),
    ['Job 4', 'Job 1', 'Job 5', 'Job 2', 'Job 3'],
  );
  const found = rectangles(list);
  assert.equal(found.length, 15);
  // Job 4 on A, 0 to 6, 920 pixels over 36 units; a wide bar keeps a pixel's gap after it.
  const unit = 896 / 36;
  assert.deepEqual(found[0], [0, 80, sizes.axis + sizes.inset, 6 * unit - 1, sizes.jobRow - 2 * sizes.inset]);
  assert.deepEqual(
    list.labels.slice(0, 3).map(label => label.text),
    ['A', 'B', 'C'],
  );
  // Scrolled down a large plan: only the rows in view.
  const plan = planOf(randomTimes(100000, 1, 9, 5));
  const scrolled = layoutFor(plan, 'jobs', {scrollTop: 50000 * sizes.jobRow});
  const part = drawList(plan, barIndex(plan), scrolled, number => `Job ${number}`);
  assert.deepEqual(part.rows, {first: 50000, end: 50000 + Math.ceil((600 - sizes.axis) / sizes.jobRow)});
  assert.ok(rectangles(part).length <= 3 * (part.rows.end - part.rows.first));
  assert.equal(part.rowLabels[0].text, `Job ${plan.order[50000]}`);
});

test('the draw list of one row a machine: bands where bars are thinner than pixels, bars when zoomed in', () => {
  const plan = planOf(randomTimes(100000, 1, 999, 6));
  const index = barIndex(plan);
  const whole = drawList(plan, index, layoutFor(plan, 'machines'), String);
  assert.equal(whole.bars, 3 * 100000);
  // 100,000 bars on 896 pixels a row: touching, drawn as a few bands, and no label has room.
  assert.ok(rectangles(whole).length <= 3 * 896, `${rectangles(whole).length} rectangles`);
  assert.equal(whole.labels.length, 0);
  const from = plan.starts[3 * 60000 + 1];
  const zoomed = drawList(plan, index, layoutFor(plan, 'machines', {from, to: from + 5000}), String);
  assert.ok(zoomed.bars > 0 && zoomed.bars < 60, `${zoomed.bars} bars in 5000 units`);
  for (const [machine, , y] of rectangles(zoomed))
    assert.equal(y, sizes.axis + machine * sizes.machineRow + sizes.inset);
  assert.ok(zoomed.labels.some(label => label.text === String(plan.order[60000])));
});

// A plan of one machine from its bars' starts and ends, numbered in order.
function barsOf(machine, starts, ends) {
  const count = starts.length;
  const order = Int32Array.from({length: count}, (_, at) => at + 1);
  return {
    count,
    machineCount: 1,
    machines: [machine],
    order,
    starts: Int32Array.from(starts),
    ends: Int32Array.from(ends),
  };
}

test('frames drawn exactly: bars, gaps and bands, labels on bars and rows, the rows and bars in view', () => {
  // Saw, Drill and Oven: job 1 from 0 to 2, 2 to 32 and 32 to 33; job 2 from 2 to 4, 32 to 33 and 33 to 34.
  const named = planOf(
    [
      [2, 30, 1],
      [2, 1, 1],
    ],
    [1, 2],
    ['Saw', 'Drill', 'Oven'],
  );
  // On one machine: narrow bars a pixel apart joined into a band up to 4 pixels wide, then apart; and, with
  // negative times, bars the index gives that are out of the range (2 to 3, and 30 to 40, against 5 to 15),
  // beside bars that touch it at either end.
  const narrow = barsOf('Saw', [0, 3, 4, 10, 20], [2, 4, 5, 11, 30]);
  const backwards = barsOf('Saw', [0, 2, 4, 10, 30, 15, 12], [10, 3, 5, 20, 40, 16, 13]);
  const frames = [
    [
      'one row a job, 10 pixels a unit: the machines named on bars with room, else lettered',
      named,
      'jobs',
      {to: 40},
      {
        rects: [
          [80, 31, 19, 14, 100, 51, 19, 14],
          [100, 31, 299, 14, 400, 51, 9, 14],
          [400, 31, 9, 14, 410, 51, 9, 14],
        ],
        labels: [
          {x: 90, y: 38, text: 'A', machine: 0},
          {x: 250, y: 38, text: 'Drill', machine: 1},
          {x: 110, y: 58, text: 'A', machine: 0},
        ],
        rowLabels: [
          {y: 38, text: 'Job 1'},
          {y: 58, text: 'Job 2'},
        ],
        bars: 6,
      },
    ],
    [
      "16 pixels a unit: names and letters just as wide as their bars' room",
      named,
      'jobs',
      {to: 40, width: 744},
      {
        labels: [
          {x: 96, y: 38, text: 'Saw', machine: 0},
          {x: 352, y: 38, text: 'Drill', machine: 1},
          {x: 600, y: 38, text: 'C', machine: 2},
          {x: 128, y: 58, text: 'Saw', machine: 0},
          {x: 600, y: 58, text: 'B', machine: 1},
          {x: 616, y: 58, text: 'C', machine: 2},
        ],
      },
    ],
    [
      '2 pixels a unit: a bar 4 pixels wide keeps its gap; narrow bars on two rows stay apart',
      named,
      'jobs',
      {to: 200},
      {
        rects: [
          [80, 31, 3, 14, 84, 51, 3, 14],
          [84, 31, 59, 14, 144, 51, 2, 14],
          [144, 31, 2, 14, 146, 51, 2, 14],
        ],
      },
    ],
    [
      'one row a machine, 2 pixels a unit: a narrow bar after a wide one stays apart, two narrow ones join',
      named,
      'machines',
      {to: 200},
      {
        rects: [
          [80, 31, 3, 34, 84, 31, 3, 34],
          [84, 71, 59, 34, 144, 71, 2, 34],
          [144, 111, 4, 34],
        ],
        rowLabels: [
          {y: 48, text: 'Saw'},
          {y: 88, text: 'Drill'},
          {y: 128, text: 'Oven'},
        ],
        bars: 6,
      },
    ],
    [
      'a view one row high shows one machine',
      named,
      'machines',
      {to: 200, height: sizes.axis + sizes.machineRow},
      {rects: [[80, 31, 3, 34, 84, 31, 3, 34], [], []], rowLabels: [{y: 48, text: 'Saw'}], bars: 2},
    ],
    [
      'a pixel a unit: narrow bars joined up to 4 pixels, then apart',
      narrow,
      'machines',
      {to: 400},
      {rects: [[80, 31, 4, 34, 84, 31, 1, 34, 90, 31, 1, 34, 100, 31, 9, 34]], labels: [], bars: 5},
    ],
    [
      'bars the index gives that are out of the range are not drawn; those touching its ends are',
      backwards,
      'machines',
      {from: 5, to: 15},
      {
        rects: [[-120, 31, 399, 34, 40, 31, 39, 34, 280, 31, 399, 34, 480, 31, 39, 34, 360, 31, 39, 34]],
        labels: [
          {x: 180, y: 48, text: '1', machine: 0},
          {x: 380, y: 48, text: '4', machine: 0},
          {x: 380, y: 48, text: '7', machine: 0},
        ],
        bars: 5,
      },
    ],
    ['one row a job zoomed in: bars out of view on either side left out', named, 'jobs', {from: 10, to: 30}, {bars: 1}],
    ["a bar that ends a pixel before the plot's left is drawn", named, 'jobs', {from: 3, to: 403}, {bars: 6}],
    ["a bar that starts a pixel after the plot's right is drawn", named, 'jobs', {from: -369, to: 31}, {bars: 5}],
  ];
  for (const [name, plan, view, range, want] of frames) {
    const list = drawList(
      plan,
      barIndex(plan),
      layoutFor(plan, view, {width: 504, ...range}),
      number => `Job ${number}`,
    );
    for (const [field, value] of Object.entries(want)) assert.deepEqual(list[field], value, `${name}: ${field}`);
  }
});

test('zero-length and negative bars are drawn from the earlier time to the later, at least a pixel wide', () => {
  const plan = planOf([
    [0, 4, 0],
    [5, -3, 2],
  ]);
  const layout = layoutFor(plan, 'jobs', {from: -5, to: 15, width: 224});
  const found = rectangles(drawList(plan, barIndex(plan), layout, String));
  const unit = 120 / 20;
  // Job 1 on A: 0 to 0, one pixel at 0.
  assert.deepEqual(found.find(([machine, , y]) => machine === 0 && y === sizes.axis + 3).slice(1, 4), [
    80 + 5 * unit,
    sizes.axis + 3,
    1,
  ]);
  // Job 2 on B: from 5 back to 2, drawn from 2 to 5.
  const back = found.find(([machine, , y]) => machine === 1 && y === sizes.axis + sizes.jobRow + 3);
  assert.deepEqual(back.slice(1, 4), [80 + 7 * unit, sizes.axis + sizes.jobRow + 3, 3 * unit - 1]);
});

test('the hit test finds the bar drawn under a point, and nothing off the bars', () => {
  const scrolled = planOf(randomTimes(10000, 1, 9, 8));
  const from = scrolled.starts[3 * 4000];
  for (const [plan, view, range] of [
    [example, 'jobs', {}],
    [example, 'machines', {}],
    [planOf(randomTimes(10000, 1, 999, 7)), 'machines', {from: 2000000, to: 2010000}],
    [scrolled, 'jobs', {scrollTop: 4000 * sizes.jobRow, from, to: from + 200}],
  ]) {
    const index = barIndex(plan);
    const layout = layoutFor(plan, view, range);
    const list = drawList(plan, index, layout, String);
    let checked = 0;
    const first = view === 'jobs' ? list.rows.first : 0;
    const end = view === 'jobs' ? list.rows.end : plan.count;
    for (let position = first; position < end; position++)
      for (let machine = 0; machine < 3; machine++) {
        const box = barBox(plan, layout, position, machine);
        if (box.shown < 6) continue;
        assert.deepEqual(
          hitTest(plan, index, layout, box.middle, box.y + 2),
          {position, machine},
          `${view} ${position}`,
        );
        checked++;
      }
    assert.ok(checked > 0, `${view}: no bar to point at`);
    assert.equal(hitTest(plan, index, layout, 500, 5), null, 'the axis');
    assert.equal(hitTest(plan, index, layout, 20, 60), null, 'the labels');
  }
  // On C before its first bar, more than the slop away from it: nothing; on B, job 1's bar.
  const apart = planOf([
    [2, 30, 1],
    [2, 1, 1],
  ]);
  const spread = layoutFor(apart, 'machines', {to: 40, width: 504});
  const onC = sizes.axis + 2 * sizes.machineRow + 20;
  assert.equal(hitTest(apart, barIndex(apart), spread, spread.scale.x(31.5), onC), null);
  assert.deepEqual(hitTest(apart, barIndex(apart), spread, spread.scale.x(32.5), onC), {position: 0, machine: 2});
  assert.deepEqual(hitTest(apart, barIndex(apart), spread, spread.scale.x(10), onC - sizes.machineRow), {
    position: 0,
    machine: 1,
  });
});

test("the hit test at its edges: the slop, the axis, the plot's ends, bars that touch and a point between two", () => {
  // Ten pixels a unit from x = 80: on A, 80 to 100 and 100 to 120; on B, 100 to 400 and 400 to 410; on C, 400 to
  // 410 and 410 to 420. One row a machine from y = 28, 40 pixels each; one row a job, 20 each.
  const apart = planOf([
    [2, 30, 1],
    [2, 1, 1],
  ]);
  // Half a pixel a unit: the second job's bars on A and B are 80.5 to 81 (drawn a pixel wide) and 83 to 83.5.
  const gap = planOf([
    [1, 5, 1],
    [1, 1, 1],
  ]);
  const cases = [
    ['2 pixels before the first bar: the slop', apart, 'machines', {}, 78, 40, {position: 0, machine: 0}],
    ['3 pixels before it', apart, 'machines', {}, 77, 40, null],
    ["a pixel before B's first bar", apart, 'machines', {}, 99, 80, {position: 0, machine: 1}],
    ['the top of the rows', apart, 'machines', {}, 90, 28, {position: 0, machine: 0}],
    ['the axis, over a bar scrolled under it', apart, 'machines', {scrollTop: 20}, 90, 20, null],
    ["far after a job's last bar", apart, 'jobs', {}, 470, 38, null],
    ['where two bars touch: the later', apart, 'jobs', {}, 410, 58, {position: 1, machine: 2}],
    [
      "the plot's right end and the slop",
      apart,
      'machines',
      {to: 33.5, width: 439},
      417,
      120,
      {position: 1, machine: 2},
    ],
    ['past them, on a bar that goes on', apart, 'machines', {to: 33.5, width: 439}, 418, 120, null],
    ['as near to two bars: the first', gap, 'jobs', {to: 800}, 82.25, 58, {position: 1, machine: 0}],
    ['nearer to the second', gap, 'jobs', {to: 800}, 82.75, 58, {position: 1, machine: 1}],
  ];
  for (const [name, plan, view, range, x, y, hit] of cases)
    assert.deepEqual(
      hitTest(plan, barIndex(plan), layoutFor(plan, view, {width: 504, to: 40, ...range}), x, y),
      hit,
      name,
    );
});

test('labels are cut with an ellipsis to the room they have, whole where they fit', () => {
  const measure = text => 7 * Array.from(text).length;
  assert.equal(fitLabel('Job 12', 100, measure), 'Job 12');
  // Just as wide as its room: whole.
  assert.equal(fitLabel('Job 12', 42, measure), 'Job 12');
  assert.equal(fitLabel('Job 12', 41, measure), 'Job…');
  assert.equal(fitLabel('Welding the front frame', 70, measure), 'Welding t…');
  assert.equal(fitLabel('Welding', 6, measure), '');
  assert.equal(fitLabel('Wé🙂🙂🙂🙂', 28, measure), 'Wé🙂…');
});

test('the saved SVG and the printed pieces are drawn from the plan, every job labelled', () => {
  const file = chartFile(example, 'jobs', null, number => `Job ${number}`);
  assert.equal(file.width, 1000);
  assert.equal(file.height, 76 + 32 + 5 * 20 + 8);
  assert.match(file.markup, /All jobs done at 36\./);
  assert.deepEqual(
    [...file.markup.matchAll(/class="label">([^<]*)</g)].map(found => found[1]),
    ['Job 4', 'Job 1', 'Job 5', 'Job 2', 'Job 3'],
  );
  assert.equal([...file.markup.matchAll(/<rect class="bar /g)].length, 15);
  // A long label is cut, with the whole of it in its title, and markup in it is text.
  const named = chartFile(example, 'jobs', null, number => `<Frame & fork> welding, part ${number} of a long order`);
  assert.match(named.markup, /class="label">&#60;Frame &#38; fork&#62; welding, part 4…<title>&#60;Frame/);
  const machines = chartFile(example, 'machines', null, String);
  assert.equal([...machines.markup.matchAll(/class="on-bar" style="fill:#[0-9a-f]+">(\d+)</g)].length, 15);
  // Printed: pieces of 40 rows, each with its own axis, all bars once.
  const plan = planOf(randomTimes(250, 1, 9, 9));
  const pieces = printPieces(plan, 'jobs', number => `Job ${number}`);
  assert.equal(pieces.length, 7);
  for (const piece of pieces) assert.match(piece, />time</);
  assert.equal(pieces.join('').match(/<rect class="bar /g).length, 750);
  const bands = printPieces(plan, 'machines', String);
  assert.ok(bands.length > 1 && bands.every(piece => />time</.test(piece)));
});

// The parts of a saved or printed SVG, as numbers where they are numbers: bars [machine, wide, x, y, width, height,
// words] in their machine's colour, texts on bars and swatches [x, y, text] in their machine's ink, rows' labels
// [y, text], ticks [x, y, time], and lines [x1, x2, y1, y2].
function svgParts(markup) {
  const all = (pattern, make) => [...markup.matchAll(pattern)].map(make);
  return {
    bars: all(
      /<rect class="bar m(\d+)( wide)?" style="fill:(#[0-9a-f]+)" x="([^"]+)" y="([^"]+)" width="([^"]+)" height="([^"]+)"><title>([^<]*)<\/title><\/rect>/g,
      ([, machine, wide, fill, ...rest]) => {
        assert.equal(fill, machineColour(Number(machine)));
        return [Number(machine), Boolean(wide), ...rest.slice(0, 4).map(Number), rest[4]];
      },
    ),
    onBars: all(
      /<text x="([^"]+)" y="([^"]+)" text-anchor="middle" class="on-bar" style="fill:(#[0-9a-f]+)">([^<]*)</g,
      ([, x, y, , text]) => [Number(x), Number(y), text],
    ),
    rowLabels: all(/<text x="4" y="([^"]+)" class="label">([^<]*)/g, ([, y, text]) => [Number(y), text]),
    ticks: all(/<text x="([^"]+)" y="([^"]+)" text-anchor="middle">([^<]*)</g, ([, x, y, time]) => [
      Number(x),
      Number(y),
      time,
    ]),
    lines: all(/<line x1="([^"]+)" x2="([^"]+)" y1="([^"]+)" y2="([^"]+)"\/>/g, found => found.slice(1).map(Number)),
  };
}

test('the saved SVG exactly: its size, header, legend, axis, rows and bars, in both views', () => {
  // Saw, Drill and Oven: job 1 from 0 to 2, 2 to 32 and 32 to 33; job 2 from 2 to 4, 32 to 33 and 33 to 34.
  const plan = planOf(
    [
      [2, 30, 1],
      [2, 1, 1],
    ],
    [1, 2],
    ['Saw', 'Drill', 'Oven'],
  );
  // A swatch a machine, its letter on it, and its name; 36 pixels and 7 a character of the name apart.
  const legend = (words, left) =>
    [
      [8, 'A', 'Saw'],
      [137, 'B', 'Drill'],
      [280, 'C', 'Oven'],
    ]
      .map(
        ([x, letter, name], machine) =>
          `<rect class="m${machine}" style="fill:${machineColour(machine)}" x="${x}" y="52" width="22" height="16"/>` +
          `<text x="${x + 11}" y="64" text-anchor="middle" class="on-bar" style="fill:${machineInk(machine)}">` +
          `${letter}</text><text x="${x + 28}" y="64">machine ${name}</text>`,
      )
      .join('') + `<text x="${left}" y="64">${words}</text>`;
  // One row a job, 0 to 37 shown: the labels' room 16 pixels more than "Job 1", 7 pixels a character; 25 pixels
  // a unit; the axis under the header (76 high), the rows under it, 20 pixels each.
  const jobs = chartFile(plan, 'jobs', {from: 0, to: 37}, number => `Job ${number}`);
  const title = 'flowshop: 2 jobs on machines Saw, Drill and Oven, one row a job';
  assert.deepEqual([jobs.width, jobs.height], [1000, 156]);
  assert.ok(
    jobs.markup.startsWith(
      '<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="156" viewBox="0 0 1000 156" ' +
        `font-family="sans-serif" font-size="12"><title>${title}</title><style>`,
    ),
  );
  assert.ok(
    jobs.markup.includes(
      '<style>text{fill:#1b1b1b}line{stroke:#545454}.title{font-size:18px;font-weight:bold}.wide{stroke:#fff}' +
        '.on-bar{font-weight:bold}</style><rect width="1000" height="156" fill="#fff"/>',
    ),
  );
  // Labels shown whole have no title.
  assert.ok(jobs.markup.includes('<text x="4" y="122" class="label">Job 1</text>'));
  assert.ok(
    jobs.markup.includes(
      `<text x="8" y="22" class="title">${title}</text>` +
        '<text x="8" y="42">All jobs done at 34. Times from 0 to 37 shown.</text>' +
        legend('One row a job, its label on the left; empty space is waiting.', 416),
    ),
  );
  assert.ok(
    jobs.markup.includes(
      '<g transform="translate(0 0)"><clipPath id="plot-0"><rect x="51" y="0" width="925" height="156"/></clipPath>',
    ),
  );
  const parts = svgParts(jobs.markup);
  assert.deepEqual(parts.lines.slice(0, 1), [[51, 976, 104, 104]]);
  assert.deepEqual(
    parts.ticks,
    [0, 5, 10, 15, 20, 25, 30, 35].map(time => [51 + 25 * time, 95, String(time)]),
  );
  assert.deepEqual(
    parts.lines.slice(1),
    [0, 5, 10, 15, 20, 25, 30, 35].map(time => [51 + 25 * time, 51 + 25 * time, 98, 104]),
  );
  assert.deepEqual(parts.rowLabels, [
    [122, 'Job 1'],
    [142, 'Job 2'],
  ]);
  assert.deepEqual(parts.bars, [
    [0, true, 51, 111, 50, 14, 'Job 1 on machine Saw: from 0 to 2'],
    [1, true, 101, 111, 750, 14, 'Job 1 on machine Drill: from 2 to 32'],
    [2, true, 851, 111, 25, 14, 'Job 1 on machine Oven: from 32 to 33'],
    [0, true, 101, 131, 50, 14, 'Job 2 on machine Saw: from 2 to 4'],
    [1, true, 851, 131, 25, 14, 'Job 2 on machine Drill: from 32 to 33'],
    [2, true, 876, 131, 25, 14, 'Job 2 on machine Oven: from 33 to 34'],
  ]);
  // On each bar its machine's name where it fits, else its letter (the swatches' letters first).
  assert.deepEqual(parts.onBars.slice(3), [
    [76, 122, 'Saw'],
    [476, 122, 'Drill'],
    [863.5, 122, 'C'],
    [126, 142, 'Saw'],
    [863.5, 142, 'B'],
    [888.5, 142, 'C'],
  ]);
  // One row a machine, the whole plan: the machines' room 88 pixels, 32 pixels a unit, one band under the header
  // (its axis, a row of 28 pixels a machine and a gap), each block labelled with its job's number.
  const machines = chartFile(plan, 'machines', null, String);
  assert.deepEqual([machines.width, machines.height], [1200, 204]);
  assert.ok(machines.markup.includes('<rect width="1200" height="204" fill="#fff"/>'));
  assert.ok(
    machines.markup.includes(
      '<text x="8" y="42">All jobs done at 34.</text>' +
        legend('Each block labelled with its job number; empty space is waiting.', 416) +
        '<clipPath id="band-0"><rect x="88" y="76" width="1088" height="128"/></clipPath>',
    ),
  );
  const band = svgParts(machines.markup);
  assert.deepEqual(band.lines[0], [88, 1176, 104, 104]);
  assert.deepEqual(
    band.ticks,
    Array.from({length: 18}, (_, step) => [88 + 64 * step, 95, String(2 * step)]),
  );
  assert.ok(machines.markup.includes('<text x="4" y="150" class="label">Drill</text>'));
  assert.deepEqual(band.rowLabels, [
    [122, 'Saw'],
    [150, 'Drill'],
    [178, 'Oven'],
  ]);
  assert.deepEqual(
    band.bars.map(bar => bar.slice(0, 6)),
    [
      [0, true, 88, 107, 64, 22],
      [0, true, 152, 107, 64, 22],
      [1, true, 152, 135, 960, 22],
      [1, true, 1112, 135, 32, 22],
      [2, true, 1112, 163, 32, 22],
      [2, true, 1144, 163, 32, 22],
    ],
  );
  assert.deepEqual(band.onBars.slice(3), [
    [120, 122, '1'],
    [184, 122, '2'],
    [632, 150, '1'],
    [1128, 150, '2'],
    [1128, 178, '1'],
    [1160, 178, '2'],
  ]);
});

test("the saved SVG's size follows the plan: columns of rows, thinner rows, bands, a legend of many lines", () => {
  const sized = (plan, view, jobLabel = String) => {
    const file = chartFile(plan, view, null, jobLabel);
    return [file.width, file.height, file.markup];
  };
  // One row a job: 1,000 rows of 20 pixels in 2 columns side by side; 10,000 in 4 columns of rows 6 pixels high,
  // the most that keeps the picture within 64 million pixels, their bars a pixel high and their labels left out.
  const thousand = planOf(randomTimes(1000, 1, 9, 11));
  const [width, height, markup] = sized(thousand, 'jobs');
  assert.deepEqual([width, height], [2000, 76 + 32 + 500 * 20 + 8]);
  assert.match(
    markup,
    /<g transform="translate\(1000 0\)"><clipPath id="plot-1"><rect x="\d+" y="0" width="\d+" height="10116"\/>/,
  );
  assert.equal(markup.match(/class="label"/g).length, 1000);
  // (One machine, so that the test stays quick under a mutation tool's instrumented code.)
  const many = planOf(oneMachine(10000, 12));
  const [manyWidth, manyHeight, manyMarkup] = sized(many, 'jobs');
  assert.deepEqual([manyWidth, manyHeight], [4000, 76 + 32 + 2500 * 6 + 8]);
  assert.equal(manyMarkup.match(/class="label"/g), null);
  assert.equal(manyMarkup.match(/ height="1"><title>/g).length, 10000);
  // Bars under 4 pixels wide have no edge of the background's colour.
  assert.ok(manyMarkup.includes('<rect class="bar m0" ') && !manyMarkup.includes(' wide"'));
  // One row a machine: bands of 128 pixels (an axis, 3 rows of 28, a gap), enough that each block has about 30
  // pixels; at most as many as a picture 16,000 pixels high holds (221 bands of one machine, 72 pixels each).
  for (const [times, bands, high] of [
    [randomTimes(100, 1, 9, 100), 3, 128],
    [randomTimes(1000, 1, 9, 1000), 28, 128],
    [oneMachine(10000, 17), 221, 72],
  ]) {
    const [bandsWidth, bandsHeight, bandsMarkup] = sized(planOf(times), 'machines');
    assert.deepEqual([bandsWidth, bandsHeight], [1200, 76 + bands * high], `${times.length} jobs`);
    assert.equal(bandsMarkup.match(/<clipPath id="band-/g).length, bands);
    assert.ok(bandsMarkup.includes(`<clipPath id="band-${bands - 1}"><rect x="88" y="${76 + (bands - 1) * high}" `));
  }
  // 21 machines: 20 swatches (the palette's) in three lines, and the words on a fourth.
  const machines = Array.from({length: 21}, (_, machine) => `M${machine + 1}`);
  const wide = planOf([machines.map(() => 1)], [1], machines);
  const [, legendHeight, legendMarkup] = sized(wide, 'jobs');
  assert.equal(legendHeight, 76 + 3 * 22 + 32 + 20 + 8);
  assert.equal(legendMarkup.match(/<rect class="m\d+" /g).length, 20);
  for (const [name, x, y] of [
    ['M8', 862, 52],
    ['M9', 8, 74],
    ['M16', 8, 96],
    ['M20', 524, 96],
  ])
    assert.ok(legendMarkup.includes(`x="${x}" y="${y}" width="22" height="16"/>`), `${name}'s swatch`);
  assert.ok(
    legendMarkup.includes(
      '<text x="8" y="130">One row a job, its label on the left; the colours repeat every 20 machines; empty ' +
        'space is waiting.</text>',
    ),
  );
  // A range: only the jobs working in it, said in the header; a single job said as one.
  const ranged = chartFile(example, 'jobs', {from: 0, to: 5}, number => `"Job" ${number}`);
  assert.deepEqual(svgParts(ranged.markup).rowLabels, [[122, '&#34;Job&#34; 4']]);
  assert.ok(ranged.markup.includes('All jobs done at 36. Times from 0 to 5 shown.'));
  assert.ok(chartFile(planOf([[1, 2, 3]]), 'machines', null, String).markup.includes('<title>flowshop: 1 job on '));
  // A long machine's name widens the rows' labels' room to at most 220 pixels and 16.
  // A long machine's name widens the rows' labels' room to at most 220 pixels and 16, and is cut to 12 less
  // (31 characters of 7 pixels and the ellipsis), whole in its title.
  const longName = 'Polishing and inspecting the chrome parts';
  const long = sized(planOf([[1, 1, 1]], [1], [longName, 'B', 'C']), 'machines')[2];
  assert.match(long, /<clipPath id="band-0"><rect x="236" y="76" /);
  assert.ok(long.includes(`class="label">${longName.slice(0, 31)}…<title>${longName}</title></text>`));
  // 20 machines: the palette's colours, none repeated, and not said to repeat.
  const twenty = sized(planOf([machines.slice(0, 20).map(() => 1)], [1], machines.slice(0, 20)), 'jobs')[2];
  assert.ok(
    twenty.includes('<text x="8" y="130">One row a job, its label on the left; empty space is waiting.</text>'),
  );
  // A range of one row a machine: bands enough for the blocks in the range, each with the bars of its slice.
  const busy = planOf(randomTimes(1000, 1, 9, 15));
  const half = Math.floor(busy.finish / 2);
  const slice = {from: half, to: half + 500};
  let busiest = 0;
  for (let machine = 0; machine < 3; machine++)
    busiest = Math.max(busiest, touching(busy, machine, slice.from, slice.to).length);
  const sliceBands = Math.ceil((busiest * 30) / 1088);
  assert.ok(sliceBands > 1);
  const parts = chartFile(busy, 'machines', slice, String).markup.split('<clipPath id="band-').slice(1);
  assert.equal(parts.length, sliceBands);
  parts.forEach((part, at) => {
    const from = slice.from + (500 * at) / sliceBands;
    const to = slice.from + (500 * (at + 1)) / sliceBands;
    let drawn = 0;
    for (let machine = 0; machine < 3; machine++) drawn += touching(busy, machine, from, to).length;
    assert.equal(part.match(/<rect class="bar /g).length, drawn, `band ${at}`);
  });
});

test('the printed pieces: rows of jobs 40 a piece, bands of machines, each a picture with its axis', () => {
  const plan = planOf(randomTimes(50, 1, 9, 13));
  const pieces = printPieces(plan, 'jobs', String);
  assert.deepEqual(
    pieces.map(piece => piece.match(/^<svg [^>]*>/)[0]),
    [
      [1, 832],
      [2, 232],
    ].map(
      ([part, height]) =>
        `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1000 ${height}" font-family="sans-serif" ` +
        `font-size="12" role="img" aria-label="Gantt chart, part ${part}">`,
    ),
  );
  assert.ok(pieces[1].includes('<clipPath id="print-40"><rect x="30" y="0" width="946" height="232"/></clipPath>'));
  assert.deepEqual(
    pieces.map(piece => piece.match(/class="label"/g).length),
    [40, 10],
  );
  // 40 jobs are one piece; a piece's time axis ends where it is asked to.
  assert.equal(printPieces(planOf(randomTimes(40, 1, 9, 16)), 'jobs', String).length, 1);
  for (const [to, last] of [
    [undefined, '35'],
    [10, '10'],
  ])
    assert.equal(svgParts(printPieces(example, 'jobs', String, {to})[0]).ticks.at(-1)[2], last);
  // Bands: as many as the blocks need, however many.
  const bands = printPieces(planOf(oneMachine(10000, 14)), 'machines', String);
  assert.equal(bands.length, 276);
  assert.ok(bands.every((band, part) => band.includes(`aria-label="Gantt chart, part ${part + 1}"`)));
  assert.ok(bands[275].includes('<clipPath id="band-275"><rect x="88" y="0" width="1088" height="72"/>'));
});
