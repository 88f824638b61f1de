// What the page derives from the engine's figures and the console never prints: each stage's start,
// the makespan, each machine's busy and idle time, round chart ticks and notes on odd lines.
// In the page it joins the namespace `flowshop` the page's scripts share; under node it is a module.
'use strict';

(function (flowshop) {
  // ordered: 4 numbers a job (times on A, B, C, number) in working order; endTimes: 3 a job (end on A,
  // B, C). A stage starts its own time before it ends (32-bit, as the engine counts). The makespan is
  // the latest end; each machine is idle for the rest of it.
  flowshop.derive = function derive(ordered, endTimes) {
    const count = endTimes.length / 3;
    const starts = new Int32Array(count * 3);
    const busy = [0, 0, 0];
    let makespan = 0;
    for (let job = 0; job < count; job++) {
      for (let machine = 0; machine < 3; machine++) {
        const end = endTimes[job * 3 + machine];
        const time = ordered[job * 4 + machine];
        starts[job * 3 + machine] = end - time;
        busy[machine] += time;
        if (end > makespan) makespan = end;
      }
    }
    return {count, starts, makespan, busy, idle: busy.map(time => makespan - time)};
  };

  // A round step (1, 2 or 5 times a power of ten) that puts at most maxTicks steps up to largest.
  flowshop.tickStep = function tickStep(largest, maxTicks) {
    let step = 1;
    for (let power = 1; ; power *= 10) {
      for (const factor of [1, 2, 5]) {
        step = factor * power;
        if (largest / step <= maxTicks) return step;
      }
    }
  };

  // lines: 3 numbers a job in file order (line of its first number, line of its last, 1 when words
  // after its third number were dropped). Answers one note a job whose numbers are not one whole line.
  flowshop.lineNotes = function lineNotes(lines) {
    const notes = [];
    for (let job = 0; job < lines.length / 3; job++) {
      const [first, last, dropped] = lines.subarray(job * 3, job * 3 + 3);
      if (first !== last)
        notes.push({
          line: first,
          text:
            `Line ${first} has fewer than three numbers: job ${job + 1} takes its last ` +
            `from line ${last}` +
            (dropped ? ', and the rest of that line is ignored.' : '.'),
        });
      else if (dropped)
        notes.push({
          line: first,
          text:
            `Line ${first} has more than three numbers: job ${job + 1} takes the ` +
            'first three, and the rest of the line is ignored.',
        });
    }
    return notes;
  };
})(typeof module === 'object' && module.exports ? module.exports : (self.flowshop = self.flowshop || {}));
