// Every element id the page's scripts look up is in web/index.html, once: each script that reads the
// page's elements (page.js, orders.js) looks them up from one list of ids, and reads only those. (The
// chart's bars get their ids from chart.js itself.)
// Run with `node --test`.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const fs = require('node:fs');
const path = require('node:path');

const web = path.join(__dirname, '..', '..', 'web');
const read = file => fs.readFileSync(path.join(web, file), 'utf8');
const scripts = ['page.js', 'orders.js'];

// The ids index.html gives its elements, with how often each is given.
function htmlIds() {
  const counts = new Map();
  for (const [, id] of read('index.html').matchAll(/\sid="([^"]*)"/g)) counts.set(id, (counts.get(id) || 0) + 1);
  return counts;
}

// A script's list: the array literal of `const elementIds = [...]`.
function listedIds(script) {
  const list = read(script).match(/const elementIds = \[([^\]]*)\]/);
  assert.ok(list, `${script} holds \`const elementIds = [...]\``);
  return [...list[1].matchAll(/'([^']*)'/g)].map(([, id]) => id);
}

test('no id is given twice in index.html', () => {
  for (const [id, count] of htmlIds()) assert.equal(count, 1, `#${id}: given ${count} times in index.html`);
});

for (const script of scripts) {
  test(`every id ${script} lists is given once in index.html`, () => {
    const given = htmlIds();
    const listed = listedIds(script);
    assert.ok(listed.length > 10, `${script} lists ${listed.length} ids`);
    for (const id of listed) assert.equal(given.get(id), 1, `#${id}: given ${given.get(id) || 0} times in index.html`);
  });

  test(`every element ${script} reads is one it lists`, () => {
    const listed = new Set(listedIds(script));
    const used = new Set();
    for (const [, dotted, quoted] of read(script).matchAll(/\belements(?:\.([A-Za-z]\w*)|\['([^']*)'\])/g))
      used.add(dotted || quoted);
    assert.ok(used.size > 5, `${script} reads ${used.size} elements`);
    for (const id of used) assert.ok(listed.has(id), `${script} reads elements.${id}, which elementIds lacks`);
  });
}
