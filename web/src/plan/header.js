// Which columns of a spreadsheet hold a job's name and its times on A, B and C: a header row told
// from a row of jobs, and the columns it names.

// The reader's forms of a number (an optional sign, then decimal digits or a hexadecimal prefix
// and digits), whatever its size: only to tell a header from a job, never to take a value.
const numberForm = /^[+-]?(?:[0-9]+|(?:\$|0[xX]|[xX])[0-9a-fA-F]+)$/;

// A cell without the bytes 0 to 32 the reader skips around a number.
export function trimmed(cell) {
  let from = 0;
  let to = cell.length;
  while (from < to && cell.charCodeAt(from) <= 32) from++;
  while (to > from && cell.charCodeAt(to - 1) <= 32) to--;
  return cell.slice(from, to);
}

export function looksLikeNumber(cell) {
  return numberForm.test(trimmed(cell));
}

export const machines = ['A', 'B', 'C'];

// The machine a header cell names (0, 1 or 2), or -1: one of its words is the letter alone or as
// the console's table writes it (Ai), and no other machine is named beside it.
export function machineNamed(cell) {
  const words = cell.toLowerCase().match(/[\p{L}\p{N}]+/gu) || [];
  const named = new Set();
  for (const word of words) {
    const at = ['a', 'b', 'c', 'ai', 'bi', 'ci'].indexOf(word);
    if (at >= 0) named.add(at % 3);
  }
  return named.size === 1 ? [...named][0] : -1;
}

function namesJobs(cell) {
  return /(^|[^\p{L}])(name|names)([^\p{L}]|$)/iu.test(cell);
}

function listed(items) {
  return items.length === 1 ? items[0] : items.slice(0, -1).join(', ') + ' and ' + items[items.length - 1];
}

// The columns of a plan from its first row of cells: {header, name, times, problem, note}. header:
// whether that row names columns (none of its cells is a number) rather than being a job's; name:
// the column of the jobs' names, or -1; times: the columns of A, B and C. problem: a header that
// names some machines but not each once, which cannot say where the times are; note: one line
// when a header names no machine and the times are taken in order.
export function layoutOf(first) {
  const filled = first.filter(cell => trimmed(cell) !== '');
  const header = filled.length > 0 && !filled.some(looksLikeNumber);
  if (!header) {
    // A first column that is not a number holds the names.
    const named = !looksLikeNumber(first[0] || '');
    return {header, name: named ? 0 : -1, times: named ? [1, 2, 3] : [0, 1, 2], problem: null, note: null};
  }
  const columns = [[], [], []];
  first.forEach((cell, column) => {
    const machine = machineNamed(cell);
    if (machine >= 0) columns[machine].push(column);
  });
  const namedAt = first.findIndex((cell, column) => namesJobs(cell) && !columns.some(list => list.includes(column)));
  const count = columns.filter(list => list.length > 0).length;
  if (count === 3 && columns.every(list => list.length === 1)) {
    const named = columns.map(list => list[0]);
    return {header, name: namedAt >= 0 ? namedAt : named.includes(0) ? -1 : 0, times: named, problem: null, note: null};
  }
  if (count > 0) {
    const twice = columns.findIndex(list => list.length > 1);
    const problem =
      twice >= 0
        ? `The header names machine ${machines[twice]} in more than one column ` +
          `(${listed(columns[twice].map(column => trimmed(first[column])))}): name each of A, B and C once.`
        : `The header names no column ${listed(machines.filter((letter, machine) => columns[machine].length === 0))}: ` +
          'name the columns A, B and C, or none of them to take the times in order.';
    return {header, name: -1, times: [0, 1, 2], problem, note: null};
  }
  // No machine named: a name column (so headed, or the first of four or more), then the times in order.
  const nameAt = namedAt >= 0 ? namedAt : first.length >= 4 ? 0 : -1;
  const others = first.map((cell, column) => column).filter(column => column !== nameAt);
  const after = others.filter(column => column > nameAt);
  const inOrder = (after.length >= 3 ? after : others).slice(0, 3);
  for (let next = Math.max(nameAt, ...inOrder) + 1; inOrder.length < 3; next++) inOrder.push(next);
  const heads = inOrder.map(column => trimmed(first[column] || '') || `column ${column + 1}`);
  const note = `The header names no column A, B or C: the times are taken in order from ${listed(heads)}.`;
  return {header, name: nameAt, times: inOrder, problem: null, note};
}
