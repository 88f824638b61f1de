// The search engine's wrapper of the search for the best order and of any order's figures (optimum), under node:
// the example proven, a search stopped by its budget, orders refused, a plan the search does not apply to, and
// memory running out in each call.
// Usage: FLOWSHOP_ENGINE=ENGINE FLOWSHOP_SEARCH_ENGINE=SEARCH FLOWSHOP_SMALL_SEARCH_ENGINE=SEARCH_WITH_32_MB
//   node --test optimum.test.mjs
import assert from 'node:assert/strict';
import test from 'node:test';
import {engineAt} from './engines.mjs';

const engine = engineAt('FLOWSHOP_ENGINE');
const optimum = await engineAt('FLOWSHOP_SEARCH_ENGINE').optimum();

const example = Int32Array.from([3, 6, 2, 5, 2, 4, 1, 2, 7, 6, 6, 3, 7, 5, 2]);

// 100 jobs of close times on the three machines, whose search runs for seconds (a seeded draw, as the browser's
// scenario of a change of data makes it).
function slowPlan() {
  let draw = 3;
  const next = () => (draw = (draw * 1103515245 + 12345) % 2147483648);
  const times = [];
  for (let job = 0; job < 100; job++) {
    const base = 6 + (next() % 89);
    for (let machine = 0; machine < 3; machine++) times.push(base - 5 + (next() % 11));
  }
  return Int32Array.from(times);
}

// Steps a search to its end; answers every state it reported.
function searchAll(times, milliseconds) {
  const search = optimum.search(times, milliseconds, 1e15);
  assert.ok(search, 'the search started');
  const states = [];
  try {
    do states.push(search.step(4294967295, 20));
    while (states.at(-1).status === 'searching');
  } finally {
    search.free();
  }
  return states;
}

function isOrder(order, count) {
  return order.length === count && [...order].sort((a, b) => a - b).every((job, at) => job === at + 1);
}

test("the example: the rule's order's figures are the run's, and 28 is proven", async () => {
  const host = engine.memoryHost(new TextEncoder().encode('3 6 2\n5 2 4\n1 2 7\n6 6 3\n7 5 2\n'), null);
  assert.equal(await engine.run(host), 0);
  const rule = optimum.figures(example, [4, 1, 5, 2, 3]);
  assert.deepEqual(rule.ends, host.figuresKept.plan.ends);
  assert.equal(rule.finish, 36);
  assert.deepEqual(rule.idle, [14, 15, 18]);
  assert.equal(rule.meanFlow, 25);
  const result = searchAll(example, 1000).at(-1);
  assert.equal(result.status, 'proven');
  assert.equal(result.finish, 28);
  assert.equal(result.bound, 28);
  assert.ok(isOrder(result.best, 5) && isOrder(result.neh, 5));
  assert.equal(optimum.figures(example, result.best).finish, 28);
  assert.equal(optimum.figures(example, result.neh).finish, result.nehFinish);
});

test('a search stopped by its budget reports on its way, and claims no more than it found', () => {
  const times = slowPlan();
  const states = searchAll(times, 300);
  const last = states.at(-1);
  assert.equal(last.status, 'stopped');
  assert.ok(states.length > 2, 'it reported in slices');
  assert.equal(states[0].status, 'searching');
  assert.ok(last.bound < last.finish && last.bound >= last.planBound);
  assert.ok(last.nodes > 0 && last.microseconds >= 300000);
  assert.ok(isOrder(last.best, 100));
  assert.equal(optimum.figures(times, last.best).finish, last.finish);
  // Each report's best finish is no later than the one before.
  for (let at = 1; at < states.length; at++) assert.ok(states[at].finish <= states[at - 1].finish);
});

test('orders that are not the jobs 1 to count each once are refused', () => {
  for (const order of [
    [4, 1, 5, 2, 2],
    [4, 1, 5, 2],
    [4, 1, 5, 2, 3, 6],
    [0, 1, 2, 3, 4],
    [6, 1, 2, 3, 4],
  ])
    assert.equal(optimum.figures(example, order), null, String(order));
});

test('the search does not apply to a negative time or to times whose sums wrap', () => {
  for (const times of [
    [3, -6, 2, 5, 2, 4],
    [2147483647, 1, 1, 1, 1, 1],
  ]) {
    const last = searchAll(Int32Array.from(times), 1000).at(-1);
    assert.equal(last.status, 'does not apply', String(times));
    assert.equal(last.finish, 0);
  }
});

// A plan of count jobs large enough that the capped engine runs out of memory within a call.
function largePlan(count) {
  const times = new Int32Array(3 * count);
  for (let at = 0; at < times.length; at++) times[at] = 1 + ((at * 7919) % 97);
  return times;
}

// The capped engine: a fresh instance for each test. (The engine is required once: emscripten's
// loader, run inside it, puts its own function in the module's place.)
const smallEngine = engineAt('FLOWSHOP_SMALL_SEARCH_ENGINE');
const smallOptimum = () => smallEngine.optimum();

test("memory running out in a search's start answers null and frees all it took", async () => {
  const small = await smallOptimum();
  // Each start takes its plan's copy and more before memory runs out. 8000 jobs are about the most a search of the
  // capped engine starts with: a start that kept what it took would leave no room for it.
  for (let time = 0; time < 4; time++) assert.equal(small.search(largePlan(400000), 1000, 1e15), null, `start ${time}`);
  const search = small.search(largePlan(8000), 50, 1e15);
  assert.ok(search, 'a search of 8000 jobs starts after them');
  search.free();
  const states = [];
  const proof = small.search(example, 1000, 1e15);
  do states.push(proof.step(4294967295, 20));
  while (states.at(-1).status === 'searching');
  proof.free();
  assert.equal(states.at(-1).finish, 28);
});

test("memory running out in an order's figures says so and frees all it took", async () => {
  const small = await smallOptimum();
  const count = 350000;
  const times = largePlan(count);
  const order = Int32Array.from({length: count}, (_, at) => count - at);
  for (let time = 0; time < 4; time++)
    assert.deepEqual(small.figures(times, order), {outOfMemory: true}, `figures ${time}`);
  assert.equal(small.figures(Int32Array.from([3, 6, 2, 5, 2, 4]), [2, 1]).finish, 16);
  const fewer = 100000;
  const some = small.figures(
    largePlan(fewer),
    Int32Array.from({length: fewer}, (_, at) => at + 1),
  );
  assert.equal(some.ends.length, 3 * fewer, "a smaller order's figures after them");
});
