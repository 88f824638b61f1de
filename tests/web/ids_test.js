// The page's elements and the modules that own them: every element id a module of web/src lists is
// in web/index.html once, each id is listed by one module only (no view touches another view's
// elements), a module reads only the elements it lists, and no module looks an element of the
// page up by its id any other way. (The chart's bars get their ids from the chart itself.)
// Run with `node --test`.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const fs = require('node:fs');
const path = require('node:path');

const web = path.join(__dirname, '..', '..', 'web');
const read = file => fs.readFileSync(path.join(web, file), 'utf8');
const modules = fs
  .readdirSync(path.join(web, 'src'), {recursive: true})
  .filter(file => file.endsWith('.js'))
  .map(file => path.join('src', file));

// The ids index.html gives its elements, with how often each is given.
function htmlIds() {
  const counts = new Map();
  for (const [, id] of read('index.html').matchAll(/\sid="([^"]*)"/g)) counts.set(id, (counts.get(id) || 0) + 1);
  return counts;
}

// A module's list: the array literal of `const elementIds = [...]`, or null when it has none.
function listedIds(source) {
  const list = read(source).match(/const elementIds = \[([^\]]*)\]/);
  return list && [...list[1].matchAll(/'([^']*)'/g)].map(([, id]) => id);
}

const owners = modules.filter(source => listedIds(source));

test('the views own the elements', () => {
  assert.ok(owners.length >= 10, `${owners.length} modules list elements: ${owners.join(', ')}`);
});

test('no id is given twice in index.html', () => {
  for (const [id, count] of htmlIds()) assert.equal(count, 1, `#${id}: given ${count} times in index.html`);
});

test('no two modules list the same element', () => {
  const owner = new Map();
  for (const source of owners)
    for (const id of listedIds(source)) {
      assert.ok(!owner.has(id), `#${id}: listed by ${owner.get(id)} and ${source}`);
      owner.set(id, source);
    }
});

test('no module looks an element up by a literal id but through its list', () => {
  for (const source of modules) {
    const text = read(source);
    assert.doesNotMatch(text, /getElementById\(['"]/, `${source} looks an element up by its id`);
    assert.doesNotMatch(text, /querySelector(All)?\(['"`][^'"`]*#/, `${source} selects an element by its id`);
  }
});

for (const source of owners) {
  test(`every id ${source} lists is given once in index.html`, () => {
    const given = htmlIds();
    for (const id of listedIds(source))
      assert.equal(given.get(id), 1, `#${id}: given ${given.get(id) || 0} times in index.html`);
  });

  test(`every element ${source} reads is one it lists`, () => {
    const listed = new Set(listedIds(source));
    const used = new Set();
    const code = read(source).replace(/^import .*$/gm, '');
    for (const [, dotted, quoted] of code.matchAll(/\belements(?:\.([A-Za-z]\w*)|\['([^']*)'\])/g))
      used.add(dotted || quoted);
    assert.ok(used.size > 0, `${source} reads no element`);
    for (const id of used) assert.ok(listed.has(id), `${source} reads elements.${id}, which elementIds lacks`);
  });
}
