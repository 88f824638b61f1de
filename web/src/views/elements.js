// A view's elements of index.html. Each view lists the ids it owns in its own `const elementIds`, and
// reads only those; tests/web/ids_test.js checks that each is in index.html and that no two views
// list the same.
export function elementsById(ids) {
  const elements = {};
  for (const id of ids) elements[id] = document.getElementById(id);
  return elements;
}
