// What the page derives from the engine's figures and the console never prints: each stage's start,
// the makespan, each machine's busy and idle time, round chart ticks and notes on odd lines.
'use strict';

// Ordered: 4 numbers a job (times on A, B, C, number) in working order; EndTimes: 3 a job (end on A,
// B, C). A stage starts its own time before it ends (32-bit, as the engine counts). The makespan is
// the latest end; each machine is idle for the rest of it.
function Derive(Ordered, EndTimes) {
  const Count = EndTimes.length / 3;
  const Starts = new Int32Array(Count * 3);
  const Busy = [0, 0, 0];
  let Makespan = 0;
  for (let Job = 0; Job < Count; Job++) {
    for (let Machine = 0; Machine < 3; Machine++) {
      const End = EndTimes[Job * 3 + Machine];
      const Time = Ordered[Job * 4 + Machine];
      Starts[Job * 3 + Machine] = End - Time;
      Busy[Machine] += Time;
      if (End > Makespan) Makespan = End;
    }
  }
  return {Count, Starts, Makespan, Busy, Idle: Busy.map(Time => Makespan - Time)};
}

// A round step (1, 2 or 5 times a power of ten) that puts at most MaxTicks steps up to Largest.
function TickStep(Largest, MaxTicks) {
  let Step = 1;
  for (let Power = 1; ; Power *= 10) {
    for (const Factor of [1, 2, 5]) {
      Step = Factor * Power;
      if (Largest / Step <= MaxTicks) return Step;
    }
  }
}

// Lines: 3 numbers a job in file order (line of its first number, line of its last, 1 when words
// after its third number were dropped). Answers one note a job whose numbers are not one whole line.
function LineNotes(Lines) {
  const Notes = [];
  for (let Job = 0; Job < Lines.length / 3; Job++) {
    const [First, Last, Dropped] = Lines.subarray(Job * 3, Job * 3 + 3);
    if (First !== Last)
      Notes.push({
        Line: First,
        Text:
          `Line ${First} has fewer than three numbers: job ${Job + 1} takes its last ` +
          `from line ${Last}` +
          (Dropped ? ', and the rest of that line is ignored.' : '.'),
      });
    else if (Dropped)
      Notes.push({
        Line: First,
        Text:
          `Line ${First} has more than three numbers: job ${Job + 1} takes the ` +
          'first three, and the rest of the line is ignored.',
      });
  }
  return Notes;
}

if (typeof module === 'object' && module.exports) module.exports = {Derive, TickStep, LineNotes};
