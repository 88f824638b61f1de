// An order the planner types: job numbers or names, apart by spaces, commas, semicolons or arrows. A name may
// hold those too ("Smith, J → 4711"): the longest names that fit are taken. A name given to more than one job
// is refused as ambiguous.

const separators = /(?:\s|,|;|→|->|>)+/g;

function listed(items) {
  return items.slice(0, -1).join(', ') + ' and ' + items[items.length - 1];
}

function key(text) {
  return text.replace(/\s+/g, ' ').trim().toLowerCase();
}

// The pieces of text between separators, each with where it starts and ends.
function piecesOf(text) {
  const pieces = [];
  let from = 0;
  for (const gap of text.matchAll(separators)) {
    if (gap.index > from) pieces.push({start: from, end: gap.index});
    from = gap.index + gap[0].length;
  }
  if (from < text.length) pieces.push({start: from, end: text.length});
  return pieces;
}

// Job numbers by name, for typed orders: names in file order (null for none). Names are matched without regard
// to case or to runs of blanks.
export function nameIndex(names) {
  const jobs = new Map();
  let longest = 1;
  (names || []).forEach((jobName, at) => {
    const named = key(jobName);
    if (named === '') return;
    if (!jobs.has(named)) jobs.set(named, []);
    jobs.get(named).push(at + 1);
    longest = Math.max(longest, piecesOf(named).length);
  });
  return {jobs, longest, count: names ? names.length : 0};
}

// The job numbers of a typed order ({order}), or what stops it ({problem}, one sentence in lower case).
export function typedOrder(text, index) {
  const pieces = piecesOf(text);
  const named = index.jobs.size > 0;
  if (pieces.length === 0)
    return {
      problem: `type the job ${named ? 'numbers or names' : 'numbers'} in the order you want, such as 3 1 4 5 2.`,
    };
  // fewest[i]: the fewest jobs that the first i pieces make, and how (the last job's pieces and jobs).
  const fewest = [{count: 0}];
  for (let end = 1; end <= pieces.length; end++) {
    fewest[end] = null;
    for (let start = Math.max(0, end - index.longest); start < end; start++) {
      if (!fewest[start]) continue;
      const part = text.slice(pieces[start].start, pieces[end - 1].end);
      const jobs = index.jobs.get(key(part)) || (end - start === 1 && /^-?[0-9]+$/.test(part) ? [Number(part)] : null);
      if (jobs && (!fewest[end] || fewest[start].count + 1 < fewest[end].count))
        fewest[end] = {count: fewest[start].count + 1, from: start, part, jobs};
    }
  }
  if (!fewest[pieces.length]) {
    let reached = pieces.length;
    while (!fewest[reached]) reached--;
    const piece = text.slice(pieces[reached].start, pieces[reached].end);
    return {problem: `“${piece}” is ${named ? 'neither a job number nor a name' : 'not a whole number'}.`};
  }
  const steps = [];
  for (let end = pieces.length; end > 0; end = fewest[end].from) steps.push(fewest[end]);
  steps.reverse();
  const order = [];
  for (const {part, jobs} of steps) {
    const number = /^[0-9]+$/.test(part) ? Number(part) : 0;
    if (jobs.length > 1)
      return {problem: `“${part}” names more than one job (${listed(jobs)}): type its job number instead.`};
    // A name that is another job's number says two things.
    if (number > 0 && number <= index.count && jobs[0] !== number && index.jobs.has(key(part)))
      return {
        problem: `“${part}” is job ${number}'s number and job ${jobs[0]}'s name: rename job ${jobs[0]} in the sheet.`,
      };
    order.push(jobs[0]);
  }
  return {order};
}
