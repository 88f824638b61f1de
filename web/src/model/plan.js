// The plan model: one order of a plan's jobs with every figure the page shows of it. Every view
// reads this shape and nothing else of a plan:
//
//   {
//     count,                 // the number of jobs
//     times: Int32Array(3 * count),   // file order: job j from 0 has its times on A, B, C at 3j..3j+2
//     order: Int32Array(count),       // position p from 0 -> job number from 1
//     starts: Int32Array(3 * count),  // by position: the start on A, B, C
//     ends: Int32Array(3 * count),    // by position: the end on A, B, C
//     finish,                // the latest end (0 at the least)
//     busy: [a, b, c],       // each machine's times added up
//     idle: [a, b, c],       // finish less busy
//     totalFlow,             // the ends on C added up
//     meanFlow,              // totalFlow over count (0 with no jobs)
//   }
//
// Ends are the engine's, 32-bit and wrapping around; each start is its end less its time in 32
// bits. Finish, busy, idle and the flows are plain numbers (no wrap).

// The machines every job passes, in order.
export const machines = ['A', 'B', 'C'];

// The model of order over times (as above) with the engine's figures of that order ({starts,
// ends, finish, busy, idle, totalFlow, meanFlow}, as engine.optimum().figures gives them).
export function planOf(times, order, figures) {
  const {starts, ends, finish, busy, idle, totalFlow, meanFlow} = figures;
  return {count: order.length, times, order, starts, ends, finish, busy, idle, totalFlow, meanFlow};
}

// The model of a run's plan from what its worker hands over: ordered (A, B, C and the job's number
// a job, in working order) and endTimes (the ends on A, B, C a job, in working order).
export function planFromRun(ordered, endTimes) {
  const count = endTimes.length / 3;
  const times = new Int32Array(3 * count);
  const order = new Int32Array(count);
  const starts = new Int32Array(3 * count);
  const busy = [0, 0, 0];
  let finish = 0;
  let totalFlow = 0;
  for (let at = 0; at < count; at++) {
    const job = ordered[at * 4 + 3];
    order[at] = job;
    for (let machine = 0; machine < 3; machine++) {
      const end = endTimes[at * 3 + machine];
      const time = ordered[at * 4 + machine];
      times[(job - 1) * 3 + machine] = time;
      starts[at * 3 + machine] = end - time;
      busy[machine] += time;
      if (end > finish) finish = end;
    }
    totalFlow += endTimes[at * 3 + 2];
  }
  return {
    count,
    times,
    order,
    starts,
    ends: Int32Array.from(endTimes),
    finish,
    busy,
    idle: busy.map(time => finish - time),
    totalFlow,
    meanFlow: count > 0 ? totalFlow / count : 0,
  };
}

// The time of the job at position on machine (0 A, 1 B, 2 C).
export function timeAt(plan, position, machine) {
  return plan.times[(plan.order[position] - 1) * 3 + machine];
}
