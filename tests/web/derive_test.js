// Tests of the page's derived figures (web/derive.js): starts, makespan, busy and idle time, chart
// ticks and the notes on lines that are not one job each. Run with `node --test`.
'use strict';
const Assert = require('node:assert/strict');
const Test = require('node:test');
const Path = require('node:path');
const {Derive, TickStep, LineNotes} = require(Path.join(__dirname, '..', '..', 'web', 'derive.js'));

// Each case: the jobs in working order (A, B, C, number), their end times as the engine gives
// them, and what the page must derive, worked out by hand.
const Cases = [
  {
    Name: 'the example',
    Ordered: [6, 6, 3, 4, 3, 6, 2, 1, 7, 5, 2, 5, 5, 2, 4, 2, 1, 2, 7, 3],
    EndTimes: [6, 12, 15, 9, 18, 20, 16, 23, 25, 21, 25, 29, 22, 27, 36],
    Starts: [0, 6, 12, 6, 12, 18, 9, 18, 23, 16, 23, 25, 21, 25, 29],
    Makespan: 36,
    Busy: [22, 21, 18],
    Idle: [14, 15, 18],
  },
  {Name: 'no jobs', Ordered: [], EndTimes: [], Starts: [], Makespan: 0, Busy: [0, 0, 0], Idle: [0, 0, 0]},
  {
    Name: 'zero times: the last job ends before the one above it on C',
    Ordered: [0, 4, 1, 2, 2, 0, 3, 1, 3, 2, 0, 3],
    EndTimes: [0, 4, 5, 2, 4, 8, 5, 7, 8],
    Starts: [0, 0, 4, 0, 4, 5, 2, 5, 8],
    Makespan: 8,
    Busy: [5, 6, 4],
    Idle: [3, 2, 4],
  },
  {
    Name: 'a negative time: a stage that ends before it starts',
    Ordered: [-2, 1, 1, 1],
    EndTimes: [-2, -1, 0],
    Starts: [0, -2, -1],
    Makespan: 0,
    Busy: [-2, 1, 1],
    Idle: [2, -1, -1],
  },
  {
    Name: 'ends past 2^31 wrap as the engine counts: the start is still end minus time',
    Ordered: [2147483647, 1, 0, 1],
    EndTimes: [2147483647, -2147483648, -2147483648],
    Starts: [0, 2147483647, -2147483648],
    Makespan: 2147483647,
    Busy: [2147483647, 1, 0],
    Idle: [0, 2147483646, 2147483647],
  },
];

for (const Case of Cases) {
  Test(Case.Name, () => {
    const Got = Derive(Int32Array.from(Case.Ordered), Int32Array.from(Case.EndTimes));
    Assert.equal(Got.Count, Case.EndTimes.length / 3);
    Assert.deepEqual(Array.from(Got.Starts), Case.Starts);
    Assert.equal(Got.Makespan, Case.Makespan);
    Assert.deepEqual(Got.Busy, Case.Busy);
    Assert.deepEqual(Got.Idle, Case.Idle);
  });
}

Test('tick steps are 1, 2 or 5 times a power of ten, the smallest that fits', () => {
  for (const [Largest, MaxTicks, Step] of [
    [36, 10, 5],
    [36, 4, 10],
    [176, 8, 50],
    [176, 10, 20],
    [1, 8, 1],
    [0, 8, 1],
    [15000, 8, 2000],
    [10, 10, 1],
    [11, 10, 2],
  ])
    Assert.equal(TickStep(Largest, MaxTicks), Step, `${Largest} in at most ${MaxTicks} ticks`);
});

Test('lines that are not one job each are named, one note a job', () => {
  // Job 1 on line 1; job 2 from line 2 to 3 with words dropped; job 3 alone on line 5 with more
  // numbers; job 4 from line 6 to 8.
  const Notes = LineNotes(Uint32Array.from([1, 1, 0, 2, 3, 1, 5, 5, 1, 6, 8, 0]));
  Assert.deepEqual(Notes, [
    {
      Line: 2,
      Text:
        'Line 2 has fewer than three numbers: job 2 takes its last from line 3, and the rest of ' +
        'that line is ignored.',
    },
    {
      Line: 5,
      Text:
        'Line 5 has more than three numbers: job 3 takes the first three, and the rest of the line ' + 'is ignored.',
    },
    {Line: 6, Text: 'Line 6 has fewer than three numbers: job 4 takes its last from line 8.'},
  ]);
  Assert.deepEqual(LineNotes(new Uint32Array(0)), []);
});
