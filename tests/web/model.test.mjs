// Tests of the page's model (web/src/model): the plan model made from a run's figures (starts,
// finish, busy and idle time, flow) and the notes on lines that are not one job each.
// Run with `node --test`.
import assert from 'node:assert/strict';
import test from 'node:test';
import {lineNotes} from '../../web/src/model/notes.js';
import {planFromRun} from '../../web/src/model/plan.js';

// Each case: the jobs in working order (A, B, C, number), their end times as the engine gives
// them, and the plan model the page must make of them, worked out by hand.
const cases = [
  {
    name: 'the example',
    ordered: [6, 6, 3, 4, 3, 6, 2, 1, 7, 5, 2, 5, 5, 2, 4, 2, 1, 2, 7, 3],
    endTimes: [6, 12, 15, 9, 18, 20, 16, 23, 25, 21, 25, 29, 22, 27, 36],
    times: [3, 6, 2, 5, 2, 4, 1, 2, 7, 6, 6, 3, 7, 5, 2],
    order: [4, 1, 5, 2, 3],
    starts: [0, 6, 12, 6, 12, 18, 9, 18, 23, 16, 23, 25, 21, 25, 29],
    finish: 36,
    busy: [22, 21, 18],
    idle: [14, 15, 18],
    totalFlow: 125,
    meanFlow: 25,
  },
  {
    name: 'no jobs',
    ordered: [],
    endTimes: [],
    times: [],
    order: [],
    starts: [],
    finish: 0,
    busy: [0, 0, 0],
    idle: [0, 0, 0],
    totalFlow: 0,
    meanFlow: 0,
  },
  {
    name: 'zero times: the last job ends before the one above it on C',
    ordered: [0, 4, 1, 2, 2, 0, 3, 1, 3, 2, 0, 3],
    endTimes: [0, 4, 5, 2, 4, 8, 5, 7, 8],
    times: [2, 0, 3, 0, 4, 1, 3, 2, 0],
    order: [2, 1, 3],
    starts: [0, 0, 4, 0, 4, 5, 2, 5, 8],
    finish: 8,
    busy: [5, 6, 4],
    idle: [3, 2, 4],
    totalFlow: 21,
    meanFlow: 7,
  },
  {
    name: 'a negative time: a stage that ends before it starts',
    ordered: [-2, 1, 1, 1],
    endTimes: [-2, -1, 0],
    times: [-2, 1, 1],
    order: [1],
    starts: [0, -2, -1],
    finish: 0,
    busy: [-2, 1, 1],
    idle: [2, -1, -1],
    totalFlow: 0,
    meanFlow: 0,
  },
  {
    name: 'ends past 2^31 wrap as the engine counts: the start is still end minus time',
    ordered: [2147483647, 1, 0, 1],
    endTimes: [2147483647, -2147483648, -2147483648],
    times: [2147483647, 1, 0],
    order: [1],
    starts: [0, 2147483647, -2147483648],
    finish: 2147483647,
    busy: [2147483647, 1, 0],
    idle: [0, 2147483646, 2147483647],
    totalFlow: -2147483648,
    meanFlow: -2147483648,
  },
];

for (const row of cases) {
  test(row.name, () => {
    const plan = planFromRun(Int32Array.from(row.ordered), Int32Array.from(row.endTimes));
    assert.equal(plan.count, row.endTimes.length / 3);
    for (const name of ['times', 'order', 'starts', 'ends']) assert.ok(plan[name] instanceof Int32Array, name);
    assert.deepEqual(Array.from(plan.times), row.times, 'times');
    assert.deepEqual(Array.from(plan.order), row.order, 'order');
    assert.deepEqual(Array.from(plan.starts), row.starts, 'starts');
    assert.deepEqual(Array.from(plan.ends), row.endTimes, 'ends');
    assert.equal(plan.finish, row.finish, 'finish');
    assert.deepEqual(plan.busy, row.busy, 'busy');
    assert.deepEqual(plan.idle, row.idle, 'idle');
    assert.equal(plan.totalFlow, row.totalFlow, 'total flow');
    assert.equal(plan.meanFlow, row.meanFlow, 'mean flow');
  });
}

test('lines that are not one job each are named, one note a job', () => {
  // Job 1 on line 1; job 2 from line 2 to 3 with words dropped; job 3 alone on line 5 with more
  // numbers; job 4 from line 6 to 8.
  const notes = lineNotes(Uint32Array.from([1, 1, 0, 2, 3, 1, 5, 5, 1, 6, 8, 0]));
  assert.deepEqual(notes, [
    {
      line: 2,
      text:
        'Line 2 has fewer than three numbers: job 2 takes its last from line 3, and the rest of ' +
        'that line is ignored.',
    },
    {
      line: 5,
      text:
        'Line 5 has more than three numbers: job 3 takes the first three, and the rest of the line ' + 'is ignored.',
    },
    {line: 6, text: 'Line 6 has fewer than three numbers: job 4 takes its last from line 8.'},
  ]);
  assert.deepEqual(lineNotes(new Uint32Array(0)), []);
});
