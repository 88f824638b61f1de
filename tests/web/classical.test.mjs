// The search engine's classical orders (optimum().classical): Johnson's rule, CDS and Palmer's slope order with the
// engine's figures, under node: the example worked by hand, ties, no job and one job.
// Usage: FLOWSHOP_SEARCH_ENGINE=SEARCH_ENGINE node --test classical.test.mjs
import assert from 'node:assert/strict';
import test from 'node:test';
import {engineAt} from './engines.mjs';

const engine = engineAt('FLOWSHOP_SEARCH_ENGINE');
const optimum = await engine.optimum();

const example = Int32Array.from([3, 6, 2, 5, 2, 4, 1, 2, 7, 6, 6, 3, 7, 5, 2]);

// Each rule as the page reads it, by name.
function byRule(times) {
  const rules = optimum.classical(Int32Array.from(times));
  assert.deepEqual(
    rules.map(rule => rule.rule),
    ['johnson', 'cds', 'palmer'],
  );
  return Object.fromEntries(rules.map(rule => [rule.rule, rule]));
}

// The orders and finishes as the unit tests work them by hand (src/optimum/classical_test.cpp).
test('the example: each rule its order, with the figures of that order', () => {
  const rules = byRule(example);
  assert.deepEqual([...rules.johnson.order], [3, 4, 1, 5, 2]);
  assert.deepEqual([...rules.cds.order], [3, 4, 1, 5, 2]);
  assert.equal(rules.cds.kept, 2);
  assert.deepEqual([...rules.palmer.order], [3, 1, 2, 4, 5]);
  assert.equal(rules.johnson.finish, 30);
  assert.equal(rules.palmer.finish, 29);
  assert.equal(rules.palmer.totalFlow, 91);
  assert.equal(rules.palmer.meanFlow, 91 / 5);
  assert.deepEqual(rules.palmer.busy, [22, 21, 18]);
  assert.deepEqual(rules.palmer.idle, [7, 8, 11]);
  assert.equal('kept' in rules.johnson, false);
  // Each rule's figures are those the engine gives its order.
  for (const rule of Object.values(rules)) {
    const figures = optimum.figures(example, rule.order);
    assert.equal(rule.finish, figures.finish, rule.rule);
    assert.deepEqual(rule.idle, figures.idle, rule.rule);
    assert.equal(rule.meanFlow, figures.meanFlow, rule.rule);
  }
});

test('CDS keeps (A, C) when it finishes sooner, and on equal finishes', () => {
  const sooner = byRule([9, 7, 9, 4, 5, 5, 8, 9, 7, 1, 8, 4]).cds;
  assert.deepEqual([...sooner.order], [4, 2, 1, 3]);
  assert.equal(sooner.kept, 1);
  assert.equal(sooner.finish, 38);
  const equal = byRule([4, 9, 1, 7, 6, 7, 1, 5, 3, 4, 1, 5]).cds;
  assert.deepEqual([...equal.order], [3, 4, 2, 1]);
  assert.equal(equal.kept, 1);
});

test('no job and one job', () => {
  for (const rule of optimum.classical(new Int32Array(0))) {
    assert.deepEqual([...rule.order], [], rule.rule);
    assert.equal(rule.finish, 0, rule.rule);
    assert.equal(rule.meanFlow, 0, rule.rule);
  }
  for (const rule of optimum.classical(Int32Array.from([3, 6, 2]))) {
    assert.deepEqual([...rule.order], [1], rule.rule);
    assert.equal(rule.finish, 11, rule.rule);
    assert.deepEqual(rule.idle, [8, 5, 9], rule.rule);
  }
});

test('a plan the search does not apply to still has the rules, with figures from the wrapping end times', () => {
  const rules = byRule([2147483647, 1, 0, 0, 0, 5]);
  assert.deepEqual([...rules.johnson.order], [2, 1]);
  assert.deepEqual(rules.johnson.finish, optimum.figures(Int32Array.from([2147483647, 1, 0, 0, 0, 5]), [2, 1]).finish);
});
