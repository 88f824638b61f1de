// The page's spreadsheets (web/src/plan/): texts of every form with the plan each must give, checked against the
// tool's reference (tests/e2e/reference.py) and run by the engine; bad ones with their one-line messages; typed
// orders by number and name; the saved CSV and data.txt read back.
// Usage: FLOWSHOP_ENGINE=ENGINE node --test plan.test.mjs
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';
import path from 'node:path';
import test from 'node:test';
import {fileURLToPath} from 'node:url';

import {labeller, namer, shortened} from '../../web/src/plan/labels.js';
import {openedKind, sheetMostBytes} from '../../web/src/plan/opened.js';
import {nameIndex, typedOrder} from '../../web/src/plan/order.js';
import {badValueMessage} from '../../web/src/plan/place.js';
import {pastedSheet, readSheet, readSheetInSlices, sheetOfRows, sliceCharacters} from '../../web/src/plan/sheet.js';
import {dataText, planCsv} from '../../web/src/plan/write.js';

const here = path.dirname(fileURLToPath(import.meta.url));
if (!process.env.FLOWSHOP_ENGINE) throw new Error('FLOWSHOP_ENGINE must name the engine.js to test');
const engine = createRequire(import.meta.url)(path.resolve(process.env.FLOWSHOP_ENGINE))();

// What the reference makes of data texts: {jobs, order} or {bad}.
function reference(texts) {
  const answer = execFileSync('python3', [path.join(here, 'reference_jobs.py')], {input: JSON.stringify(texts)});
  return JSON.parse(answer.toString());
}

// One run of the engine on a data text: its status and figures (its output, which large times make huge, unkept).
async function run(text) {
  const host = engine.memoryHost(new TextEncoder().encode(text), null, undefined, 0);
  const status = await engine.run(host);
  return {status, figures: host.figuresKept};
}

function triples(list, width = 4) {
  const rows = [];
  for (let at = 0; at < list.length; at += width) rows.push(Array.from(list.subarray(at, at + 3)));
  return rows;
}

// Texts of every form and the plan each gives: names (null for none), times per job, and what the text box says.
const good = [
  {
    name: 'commas, a header, CR LF, a name holding a comma',
    text: 'Name,A,B,C\r\n"Pump housing, large",3,6,2\r\nOrder 4711,5,2,4\r\n',
    names: ['Pump housing, large', 'Order 4711'],
    jobs: [
      [3, 6, 2],
      [5, 2, 4],
    ],
    form: '2 jobs with names, from columns Name, A, B, C (cells apart by commas).',
  },
  {
    name: 'semicolons, no header, LF, the last line unended',
    text: 'Pump;3;6;2\nGear;5;2;4\nShaft;1;2;7',
    names: ['Pump', 'Gear', 'Shaft'],
    jobs: [
      [3, 6, 2],
      [5, 2, 4],
      [1, 2, 7],
    ],
    form: '3 jobs with names, from columns 1 to 4, no header row (cells apart by semicolons).',
  },
  {
    name: 'cells pasted: tabs, no header, no names',
    text: '3\t6\t2\n5\t2\t4\n',
    names: null,
    jobs: [
      [3, 6, 2],
      [5, 2, 4],
    ],
    form: '2 jobs, from columns 1 to 3, no header row (cells apart by tabs).',
  },
  {
    name: 'quoted names with quotes, semicolons and a line break',
    text: 'Job;A;B;C\r\n"Say ""when""; then\r\nstop";1;2;3\r\n"""Quoted""";4;5;6\r\n',
    names: ['Say "when"; then\r\nstop', '"Quoted"'],
    jobs: [
      [1, 2, 3],
      [4, 5, 6],
    ],
    form: '2 jobs with names, from columns Job, A, B, C (cells apart by semicolons).',
    // A row of two lines: rows are not the text's lines.
    flat: false,
  },
  {
    name: 'a byte-order mark before the header',
    text: '\uFEFFName;A;B;C\n7;1;1;1\n',
    names: ['7'],
    jobs: [[1, 1, 1]],
    form: '1 job with names, from columns Name, A, B, C (cells apart by semicolons).',
  },
  {
    name: 'columns in another order, named by the header',
    text: 'C,Name,A,B\n2,Pump,3,6\n4,Gear,5,2\n',
    names: ['Pump', 'Gear'],
    jobs: [
      [3, 6, 2],
      [5, 2, 4],
    ],
    form: '2 jobs with names, from columns Name, A, B, C (cells apart by commas).',
  },
  {
    name: "headers as machines' words: Time on B, Machine A, Ci",
    text: 'Time on B\tMachine A\tCi\n6\t3\t2\n',
    names: null,
    jobs: [[3, 6, 2]],
    form: '1 job, from columns Machine A, Time on B, Ci (cells apart by tabs).',
  },
  {
    name: 'a header naming no machine: times in order after the names',
    text: 'Order;T1;T2;T3\nPump;3;6;2\n',
    names: ['Pump'],
    jobs: [[3, 6, 2]],
    form: '1 job with names, from columns Order, T1, T2, T3 (cells apart by semicolons).',
    notes: ['The header names no column A, B or C: the times are taken in order from T1, T2 and T3.'],
  },
  {
    name: "the engine's own numbers: signs, hexadecimal, 32-bit extremes, blanks around cells",
    text: 'Name,A,B,C\nHex,$10,-0x1F,+x7fffffff\nExtremes, -2147483648 ,2147483647,$FFFFFFFF\n',
    names: ['Hex', 'Extremes'],
    jobs: [
      [16, -31, 2147483647],
      [-2147483648, 2147483647, -1],
    ],
    form: '2 jobs with names, from columns Name, A, B, C (cells apart by commas).',
  },
  {
    name: 'blank rows and cells skipped, a note column left out',
    text: 'Name,A,B,C,Note\n\n,,,,\nPump,3,6,2,urgent\n\nGear,5,2,4,\n',
    names: ['Pump', 'Gear'],
    jobs: [
      [3, 6, 2],
      [5, 2, 4],
    ],
    form: '2 jobs with names, from columns Name, A, B, C, leaving out Note (cells apart by commas).',
  },
  {
    name: 'an id and a note column left out, the names from the column so headed',
    text: 'Id,Name,T1,T2,T3,Note\n17,Pump,3,6,2,urgent\n18,Gear,5,2,4,\n',
    names: ['Pump', 'Gear'],
    jobs: [
      [3, 6, 2],
      [5, 2, 4],
    ],
    form: '2 jobs with names, from columns Name, T1, T2, T3, leaving out Id and Note (cells apart by commas).',
    notes: ['The header names no column A, B or C: the times are taken in order from T1, T2 and T3.'],
  },
  {
    name: 'no column headed as names: the first text column that is no note, after a remark',
    text: 'Remark;Widget;Saw;Drill;Paint\nurgent;Pump;3;6;2\n',
    names: ['Pump'],
    jobs: [[3, 6, 2]],
    form: '1 job with names, from columns Widget, Saw, Drill, Paint, leaving out Remark (cells apart by semicolons).',
    notes: ['The header names no column A, B or C: the times are taken in order from Saw, Drill and Paint.'],
  },
  {
    name: 'A, B and C once each with a number column and another column: three machines, in the letters order',
    text: '#\tB\tExtra\tA\tC\n1\t6\t9\t3\t2\n',
    names: null,
    jobs: [[3, 6, 2]],
    form: '1 job, from columns A, B, C, leaving out # and Extra (cells apart by tabs).',
  },
  {
    name: 'three cells apart by commas alone: one job, read as a sheet',
    text: '3,6,2',
    names: null,
    jobs: [[3, 6, 2]],
    form: '1 job, from columns 1 to 3, no header row (cells apart by commas).',
    notes: ['Read as a sheet: 1 job, cells apart by commas.'],
  },
  {
    name: 'lone CR line ends',
    text: 'Name,A,B,C\rPump,3,6,2\rGear,5,2,4\r',
    names: ['Pump', 'Gear'],
    jobs: [
      [3, 6, 2],
      [5, 2, 4],
    ],
    form: '2 jobs with names, from columns Name, A, B, C (cells apart by commas).',
  },
  {
    name: 'a name given twice, and a row without a name: said once each',
    text: 'Name;A;B;C\nPump;1;2;3\n;4;5;6\nPump;7;8;9\nGear;1;1;1\nPump;2;2;2\n',
    names: ['Pump', '', 'Pump', 'Gear', 'Pump'],
    jobs: [
      [1, 2, 3],
      [4, 5, 6],
      [7, 8, 9],
      [1, 1, 1],
      [2, 2, 2],
    ],
    form: '5 jobs with names, from columns Name, A, B, C (cells apart by semicolons).',
    notes: [
      'Row 3 has no name: its job is shown by its number.',
      'One name is given to more than one job: Pump (rows 2, 4 and 6). An order typed with such a name is ' +
        'refused as ambiguous; type its job number instead.',
    ],
  },
  {
    name: 'a header alone: no jobs',
    text: 'Name,A,B,C\r\n',
    names: [],
    jobs: [],
    form: '0 jobs with names, from columns Name, A, B, C (cells apart by commas).',
  },
];

test('each form of spreadsheet gives its plan, as the reference and the engine read it', async () => {
  const plans = good.map(row => readSheet(row.text));
  const expected = reference(plans.map(plan => plan.data));
  for (const [at, row] of good.entries()) {
    const plan = plans[at];
    assert.equal(plan.problem, null, row.name);
    assert.deepEqual([plan.machineCount, plan.machines, plan.times], [3, ['A', 'B', 'C'], null], row.name);
    assert.deepEqual(plan.names, row.names, row.name + ': names');
    assert.equal(plan.count, row.jobs.length, row.name + ': count');
    assert.deepEqual(expected[at].jobs, row.jobs, row.name + ': the jobs the reference reads');
    assert.equal(plan.form, row.form, row.name + ': form');
    assert.deepEqual(plan.notes, row.notes || [], row.name + ': notes');
    assert.equal(plan.flat, row.flat ?? true, row.name + ': rows as lines');
    const ran = await run(plan.data);
    assert.equal(ran.status, 0, row.name + ': the engine');
    assert.deepEqual(triples(ran.figures.plan.times, 3), row.jobs, row.name + ': the jobs the engine reads');
    assert.deepEqual(Array.from(ran.figures.plan.order), expected[at].order, row.name + ': the working order');
  }
});

// readSheetInSlices's plan, each part a step run after the one before has returned, as tasks run; the count of
// steps.
function inSlices(text) {
  let plan;
  const steps = [];
  readSheetInSlices(
    text,
    read => (plan = read),
    step => steps.push(step),
  );
  let parts = 0;
  for (; steps.length > 0; parts++) steps.shift()();
  return {plan, parts};
}

test('a sheet read in parts gives the plan of the whole, its rows counted across the parts', () => {
  const rows = ['Name;A;B;C'];
  for (let job = 1; job <= 3000; job++) rows.push(`"Job ""${job}"";\r\nline two";${job % 9};${job % 7};${job % 5}`);
  const text = rows.join('\r\n') + '\r\n';
  const {plan, parts} = inSlices(text);
  assert.ok(parts > text.length / sliceCharacters, `${parts} parts`);
  assert.deepEqual({...plan, standIns: null}, {...readSheet(text), standIns: null});
  assert.equal(plan.count, 3000);
  // A quote never closed far into the text is said at its row.
  const unclosed = inSlices(text + '"Open;1;2;3\r\nShut;1;2;3\r\n').plan;
  assert.equal(unclosed.problem, 'Row 3,002 opens a quoted cell that is never closed: a " is missing.');
  assert.equal(inSlices('3 6 2\n').plan, null);
  // Stopped, it says nothing.
  const steps = [];
  let heard = false;
  const reading = readSheetInSlices(
    text,
    () => (heard = true),
    step => steps.push(step),
  );
  reading.stop();
  while (steps.length > 0) steps.shift()();
  assert.equal(heard, false);
});

test("text of one cell a row is no spreadsheet but the console's data", () => {
  for (const text of ['3 6 2\n5 2 4\n', '3\n6\n2\n', '', '1,2,3'.slice(0, 1)])
    assert.equal(readSheet(text), null, text);
});

// Bad spreadsheets and the one line each gives.
const bad = [
  {
    name: 'a decimal comma',
    text: 'Name;A;B;C\nPump;3;6;2\nGear;5;2,5;4\n',
    said: 'Row 3, column B: 2,5 is not a whole number.',
  },
  {
    name: 'the first bad value of a row, and the others after it',
    text: 'Name,A,B,C\nPump,1.5,2,3.5\n',
    said: 'Row 2, column A: 1.5 is not a whole number, nor is column C: 3.5.',
  },
  {
    name: 'columns in bytes: a cell of two-byte letters before another bad one',
    text: 'Pump;fünf;x;3\n',
    said: 'Row 1, column A: fünf is not a whole number, nor is column B: x.',
  },
  {
    name: 'the first bad row, before a row of too few cells',
    text: 'Pump,1,2,3\nGear,x,2,3\nShaft,1\n',
    said: 'Row 2, column A: x is not a whole number.',
  },
  {
    name: 'rows counted as the sheet counts them: a quoted line break and blank rows',
    text: 'Name,A,B,C\n"Two\nlines",1,2,3\n\n\nGear,1,2,three\n',
    said: 'Row 5, column C: three is not a whole number.',
  },
  {
    name: 'too few cells',
    text: 'Name,A,B,C\nPump,3,6\n',
    said: 'Row 2 has 3 cells; a job needs 4: a name and its times on A, B and C.',
  },
  {name: 'an empty time', text: 'Pump,3,,2\n', said: 'Row 1 has no time in column B.'},
  {
    name: 'rows of unequal cells without a header, before a later bad value',
    text: '3,6,2\n5,2,4\n5,2,4,1\n7,7,x\n',
    said: 'Row 3 has 4 cells, but row 1 has 3: without a header, every row needs the same number of cells.',
  },
  {name: 'blanks inside a cell', text: 'Pump;3;6 0;2\n', said: 'Row 1, column B: 6 0 is not a whole number.'},
  {
    name: 'a number longer than the reader takes',
    text: `Pump,${'0'.repeat(40)}1,1,1\n`,
    said: `Row 1, column A: ${'0'.repeat(40)}1 is longer than 32 characters, the most a number may have.`,
  },
  {
    name: 'a time out of the 32-bit range',
    text: 'Name\tA\tB\tC\nPump\t1\t$1FFFFFFFF\t1\n',
    said: 'Row 2, column B: $1FFFFFFFF is out of range: a time is a whole number from -2147483648 to 2147483647.',
  },
  {
    name: 'a byte-order mark inside a cell, not at the start',
    text: 'Pump,1,\uFEFF2,3\n',
    said: 'Row 1, column B: \uFEFF2 is not a whole number.',
  },
  {
    name: 'a header that names no column C',
    text: 'Name,A,B,Time\nPump,1,2,3\n',
    said: 'The header names no column C: name the columns A, B and C, or none of them to take the times in order.',
  },
  {
    name: 'a header that names B twice',
    text: 'Name;A;B;C;B\nPump;1;2;3;4\n',
    said: 'The header names machine B in more than one column (B and B): name each of A, B and C once.',
  },
  {
    name: 'a quoted cell never closed',
    text: 'Name,A,B,C\nPump,1,2,3\n"Gear,1,2,3\n',
    said: 'Row 3 opens a quoted cell that is never closed: a " is missing.',
  },
];

test('each bad spreadsheet is said in one line, at the first bad value', async () => {
  for (const row of bad) {
    const plan = readSheet(row.text);
    let said = plan.problem;
    if (!said) {
      const ran = await run(plan.data);
      assert.equal(ran.status, 1, row.name + ': the engine refuses it');
      said = badValueMessage(plan, ran.figures.error);
    }
    assert.equal(said, row.said, row.name);
    assert.ok(!said.includes('\n'), row.name + ': one line');
  }
});

// Sheets of another count of machines than three, read here: the machines' names, the jobs' names and times, and
// what the text box says.
const thousand = Array.from({length: 1000}, (unused, at) => `T${at + 1}`);
const others = [
  {
    name: 'four machines named by the header',
    text: 'Job, Saw, Drill, Paint, Pack\r\nPump,3,6,2,4\r\nGear,5,2,4,1\r\n',
    machines: ['Saw', 'Drill', 'Paint', 'Pack'],
    names: ['Pump', 'Gear'],
    jobs: [
      [3, 6, 2, 4],
      [5, 2, 4, 1],
    ],
    form: '2 jobs on 4 machines with names, from columns Job, Saw, Drill, Paint, Pack (cells apart by commas).',
  },
  {
    name: 'seven machines between a number column and a note column',
    text: 'No;Name;M1;M2;M3;M4;M5;M6;M7;Note\n1;Pump;1;2;3;4;5;6;7;urgent\n',
    machines: ['M1', 'M2', 'M3', 'M4', 'M5', 'M6', 'M7'],
    names: ['Pump'],
    jobs: [[1, 2, 3, 4, 5, 6, 7]],
    form:
      '1 job on 7 machines with names, from columns Name, M1, M2, M3, M4, M5, M6, M7, leaving out No and Note ' +
      '(cells apart by semicolons).',
  },
  {
    name: 'two machines headed A and B',
    text: 'Job\tA\tB\nPump\t3\t6\n',
    machines: ['A', 'B'],
    names: ['Pump'],
    jobs: [[3, 6]],
    form: '1 job on 2 machines with names, from columns Job, A, B (cells apart by tabs).',
  },
  {
    name: 'two machines after a note column: no job named by its note',
    text: 'Note,Saw,Drill\nurgent,3,6\n,5,2\n',
    machines: ['Saw', 'Drill'],
    names: null,
    jobs: [
      [3, 6],
      [5, 2],
    ],
    form: '2 jobs on 2 machines, from columns Saw, Drill, leaving out Note (cells apart by commas).',
  },
  {
    name: 'machines A to E by their letters, a blank head named by its letter',
    text: 'Name,A,B,C,D,E\nPump,1,2,3,4,5\n',
    machines: ['A', 'B', 'C', 'D', 'E'],
    names: ['Pump'],
    jobs: [[1, 2, 3, 4, 5]],
    form: '1 job on 5 machines with names, from columns Name, A, B, C, D, E (cells apart by commas).',
  },
  {
    name: 'a blank head among named ones is a machine named by its letter; blank rows skipped',
    text: 'Job,Saw,,Paint,Pack,\n\n,,,,,\nPump,1,2,3,4\n',
    machines: ['Saw', 'B', 'Paint', 'Pack'],
    names: ['Pump'],
    jobs: [[1, 2, 3, 4]],
    form: '1 job on 4 machines with names, from columns Job, Saw, column 3, Paint, Pack (cells apart by commas).',
  },
  {
    name: 'no header, names and four machines named by letters',
    text: 'Pump;1;2;3;4\nGear;5;6;7;8\n',
    machines: ['A', 'B', 'C', 'D'],
    names: ['Pump', 'Gear'],
    jobs: [
      [1, 2, 3, 4],
      [5, 6, 7, 8],
    ],
    form: '2 jobs on 4 machines with names, from columns 1 to 5, no header row (cells apart by semicolons).',
  },
  {
    name: "no header, no names, two machines: said as read as a sheet; the engine's numbers",
    text: '$10,-0x1F\n+x7fffffff, $FFFFFFFF \n-2147483648,2147483647',
    machines: ['A', 'B'],
    names: null,
    jobs: [
      [16, -31],
      [2147483647, -1],
      [-2147483648, 2147483647],
    ],
    form: '3 jobs on 2 machines, from columns 1 to 2, no header row (cells apart by commas).',
    notes: ['Read as a sheet: 3 jobs on 2 machines, cells apart by commas.'],
  },
  {
    name: 'a thousand machines',
    text: ['Name', ...thousand].join(',') + '\n' + ['Pump', ...thousand.map((head, at) => at)].join(',') + '\n',
    machines: thousand,
    names: ['Pump'],
    jobs: [thousand.map((head, at) => at)],
    form: '1 job on 1,000 machines with names, from columns Name, T1 to T1000 (cells apart by commas).',
  },
];

test('sheets of 2 to 1000 machines: the machines named by the header, the times read as the engine reads them', () => {
  for (const row of others) {
    const plan = readSheet(row.text);
    assert.equal(plan.problem, null, row.name);
    assert.equal(plan.machineCount, row.machines.length, row.name + ': machines');
    assert.deepEqual(plan.machines, row.machines, row.name + ': machines');
    assert.equal(plan.data, '', row.name + ': no data for the engine');
    assert.deepEqual(plan.names, row.names, row.name + ': names');
    assert.equal(plan.count, row.jobs.length, row.name + ': count');
    assert.deepEqual(Array.from(plan.times), row.jobs.flat(), row.name + ': times');
    assert.equal(plan.form, row.form, row.name + ': form');
    assert.deepEqual(plan.notes, row.notes || [], row.name + ': notes');
  }
  // Read in parts, the times of many rows grow across the parts.
  const rows = Array.from({length: 3000}, (unused, job) => `Job ${job};${job};${-job};${job % 7};$${job}`);
  const text = 'Name;Saw;Drill;Paint;Pack\n' + rows.join('\n');
  const sliced = inSlices(text).plan;
  assert.deepEqual(sliced, readSheet(text));
  const want = Array.from({length: 3000}, (unused, job) => [job, 0 - job, job % 7, parseInt(String(job), 16)]);
  assert.deepEqual(Array.from(sliced.times), want.flat());
});

// Bad sheets of other counts than three, said in one line without the engine, and the sheets whose count of
// machines no plan has.
const header4 = 'Job,Saw,Drill,Paint,Pack\n';
const badOthers = [
  {
    name: 'a decimal comma, said with the machine',
    text: header4 + 'Pump,1,2,3,4\n'.repeat(5) + 'Gear,1,"2,5",3,4\n',
    said: 'Row 7, column Drill: 2,5 is not a whole number.',
  },
  {
    name: 'an empty time',
    text: header4 + 'Pump,1,2,3,4\n'.repeat(2) + 'Gear,1,2, ,4\n',
    said: 'Row 4 has no time in column Paint.',
  },
  {
    name: 'the first bad value of a row, and two more after it',
    text: header4 + 'Pump,1.5,2,x,y\n',
    said: 'Row 2, column Saw: 1.5 is not a whole number, nor is column Paint: x, nor is column Pack: y.',
  },
  {
    name: 'a time out of range',
    text: 'Saw;Drill\n1;2147483648\n',
    said: 'Row 2, column Drill: 2147483648 is out of range: a time is a whole number from -2147483648 to 2147483647.',
  },
  {
    name: 'a number longer than the reader takes',
    text: `Saw;Drill\n1;${'0'.repeat(40)}1\n`,
    said: `Row 2, column Drill: ${'0'.repeat(40)}1 is longer than 32 characters, the most a number may have.`,
  },
  {
    name: 'a row too short for the header',
    text: header4 + 'Pump,1,2\n',
    said: 'Row 2 has 3 cells; a job needs 5: a name and its times on 4 machines.',
  },
  {
    name: 'rows of unequal cells without a header',
    text: 'Pump;1;2;3;4\n\nGear;1;2;3\n',
    said: 'Row 3 has 4 cells, but row 1 has 5: without a header, every row needs the same number of cells.',
  },
  {
    name: 'a header naming A, B and D',
    text: 'Name,A,B,D\nPump,1,2,3\n',
    said: 'The header names no column C: name the columns A to D, or none of them to take the times in order.',
  },
  {
    name: 'one machine without a header',
    text: 'Pump,3\nGear,4\n',
    said: 'The sheet has times for 1 machine only: a plan needs a column for each of 2 machines or more.',
  },
  {
    name: 'one machine named by the header, beside an id',
    text: 'Id,Name,Saw\n1,Pump,3\n',
    said: 'The sheet has times for 1 machine only: a plan needs a column for each of 2 machines or more.',
  },
  {
    name: 'no column of times',
    text: 'Name,Note\nPump,urgent\n',
    said: 'The sheet has no column of times: a plan needs a column for each of 2 machines or more.',
  },
  {
    name: '1001 machines',
    text: Array.from({length: 1001}, () => '1').join(';') + '\n',
    said: 'The sheet has 1,001 columns of times, one a machine. A plan has 1 to 1000 machines.',
  },
];

// The words a header cell may say what its column holds by, in any case: an id or a number, which the page leaves
// out; a note, left out too; the jobs' names, taken as names even where a job's name is a number; and machines'
// letters from D on alone, in either case. Anything else names a machine.
const idHeads = ['Id', 'IDs', 'No', 'Nr', 'Number', 'num', 'Index', '# of job'];
const noteHeads = ['Note', 'Notes', 'Comment', 'comments', 'Remark', 'Remarks', 'Description', 'Memo'];
const nameHeads = ['Name', 'Names', 'Job', 'Jobs', 'Task', 'tasks', 'Order', 'Item', 'Product', 'Part'];
const headed = [
  ...idHeads.map(head => [
    `${head};Name;Saw;Drill\n17;Pump;3;6\n`,
    `1 job on 2 machines with names, from columns Name, Saw, Drill, leaving out ${head} (cells apart by semicolons).`,
  ]),
  ...noteHeads.map(head => [
    `Name;Saw;Drill;${head}\nPump;3;6;4\n`,
    `1 job on 2 machines with names, from columns Name, Saw, Drill, leaving out ${head} (cells apart by semicolons).`,
  ]),
  ...nameHeads.map(head => [
    `${head};Saw;Drill\n17;3;6\n`,
    `1 job on 2 machines with names, from columns ${head}, Saw, Drill (cells apart by semicolons).`,
  ]),
  [
    'Name,A,B,C,d,e\nPump,1,2,3,4,5\n',
    '1 job on 5 machines with names, from columns Name, A, B, C, d, e (cells apart by commas).',
  ],
  // A head that names two machines names none: it is left out beside A, B and C.
  [
    'Name,A,B,C,A or B\nPump,1,2,3,4\n',
    '1 job with names, from columns Name, A, B, C, leaving out A or B (cells apart by commas).',
  ],
];

test('each word a header names its columns by: ids and notes left out, names taken as names, letters as machines', () => {
  for (const [text, form] of headed) {
    const plan = readSheet(text);
    assert.equal(plan.problem, null, text);
    assert.equal(plan.form, form, text);
  }
  // A and B beside a machine named by other words: three machines, and no column C.
  assert.equal(
    readSheet('Name,A,B,Saw\nPump,1,2,3\n').problem,
    'The header names no column C: name the columns A, B and C, or none of them to take the times in order.',
  );
});

test('bad sheets of other counts of machines are said in one line, at the first bad cell, with its machine', () => {
  for (const row of badOthers) {
    const plan = readSheet(row.text);
    assert.equal(plan.problem, row.said, row.name);
    assert.deepEqual([plan.count, plan.data, plan.names], [0, '', null], row.name + ': no plan');
  }
});

// A spreadsheet file's own names of cells (the column as a letter) and its date cells.
const cellName = (row, column) => `Sheet1!${String.fromCharCode(65 + column)}${row}`;
const rowsOf = text => text.split('\n').map(line => line.split(','));
const fileSheets = [
  ['Job,Saw,Drill,Paint,Pack\nPump,1,,3,4', {}, 'Sheet1!C2 has no time for Drill.'],
  ['Job,Saw,Drill,Paint,Pack\nPump,1,2', {}, 'Sheet1!D2 has no time for Paint.'],
  ['Job,Saw,Drill,Paint,Pack\nPump,1,2;5,x,4', {}, 'Sheet1!C2: 2;5 is not a whole number, nor is Sheet1!D2: x.'],
  ['Job,Saw,Drill,Paint,Pack\nPump,1,2,3,4', {date: [2, 3]}, 'Sheet1!D2 holds a date, not a time.'],
  [
    'Saw,Drill\n1,2147483648',
    {},
    'Sheet1!B2: 2147483648 is out of range: a time is a whole number from ' + '-2147483648 to 2147483647.',
  ],
  // Three machines: the engine reads them, and its error is said by the file's names too.
  ['Name,A,B,C\nPump,1,2;5,3', {}, 'Sheet1!C2: 2;5 is not a whole number.'],
  ['Name,A,B,C\nPump,1.5,2,x', {}, 'Sheet1!B2: 1.5 is not a whole number, nor is Sheet1!D2: x.'],
  ['Name,A,B,C\nPump,1,,3', {}, 'Sheet1!C2 has no time for B.'],
  ['Name,A,B,C\nPump,1,2', {}, 'Sheet1!D2 has no time for C.'],
  ['Name,A,B,C\nPump,1,2,3', {date: [2, 1]}, 'Sheet1!B2 holds a date, not a time.'],
  // Without names of cells, a date is said by its row and machine.
  ['Name,A,B,C,D\nPump,1,2,3,4', {date: [2, 2], unnamed: true}, 'Row 2, column B holds a date, not a time.'],
];

test("a spreadsheet file's rows: cells said by the file's own names, dates refused, the form says where from", async () => {
  for (const [text, {date, unnamed}, said] of fileSheets) {
    const dateAt = (row, column) => Boolean(date) && row === date[0] && column === date[1];
    const plan = sheetOfRows(rowsOf(text), {from: 'Sheet1', cellName: unnamed ? undefined : cellName, dateAt});
    let problem = plan.problem;
    if (!problem) {
      assert.equal(plan.machineCount, 3, text);
      const ran = await run(plan.data);
      assert.equal(ran.status, 1, text + ': the engine refuses it');
      problem = badValueMessage(plan, ran.figures.error);
    }
    assert.equal(problem, said, text);
  }
  const read = sheetOfRows(rowsOf('Job,Saw,Drill,Paint,Pack\nPump,1,2,3,4'), {from: 'Sheet1', cellName});
  assert.equal(read.form, '1 job on 4 machines with names, from columns Job, Saw, Drill, Paint, Pack (from Sheet1).');
  assert.deepEqual(Array.from(read.times), [1, 2, 3, 4]);
  assert.equal(read.flat, false);
});

test("pasted text: cells apart by commas or semicolons are a sheet; numbers apart by blanks the console's", () => {
  const rows = [
    ['3,6,2', true],
    ['3;6;2\n5;2;4', true],
    ['3,6,2,4\n5,2,4,1\n', true],
    ['Name\tA\tB\tC\nPump\t3\t6\t2\n', true],
    ['Pump\t3\t6\t2\n', true],
    ['3\t6\t2\n5\t2\t4\n', false],
    ['3 6 2\n5 2 4\n', false],
    ['3 6 2\n5 2,5 4\n', false],
    ['3\n6\n2\n', false],
  ];
  for (const [text, sheet] of rows) assert.equal(pastedSheet(text), sheet, JSON.stringify(text));
});

test('files: a spreadsheet binary is named as such, a text over the limit refused', () => {
  const zip = Uint8Array.of(0x50, 0x4b, 0x03, 0x04, 0, 0, 0, 0);
  const text = new TextEncoder().encode('Name,A,');
  assert.deepEqual(openedKind('plan.csv', 100, text), {kind: 'sheet'});
  assert.deepEqual(openedKind('PLAN.TSV', 100, text), {kind: 'sheet'});
  assert.deepEqual(openedKind('data.txt', 100, zip), {kind: 'data'});
  const binary =
    " is a spreadsheet's own file, which this page cannot read: in your spreadsheet choose Save as (or Download) " +
    'and CSV, then open the .csv file here.';
  assert.deepEqual(openedKind('plan.xls', 100, zip), {problem: 'plan.xls' + binary});
  assert.deepEqual(openedKind('plan.csv', 100, zip), {problem: 'plan.csv' + binary});
  assert.deepEqual(openedKind('plan.csv', sheetMostBytes, text), {kind: 'sheet'});
  assert.deepEqual(openedKind('plan.csv', sheetMostBytes + 1, text), {
    problem:
      'plan.csv is 16,777,217 bytes, over the 16,777,216 bytes this page reads as a spreadsheet: open fewer rows, ' +
      'or save the times alone as data.txt for the console tool.',
  });
});

test('typed orders: numbers or names, the longest names that fit, ambiguous names refused', () => {
  const index = nameIndex(['Pump housing', 'Smith, J', 'Pump', '4711', 'Gear', 'Gear', 'Shaft']);
  const rows = [
    ['3 1 2', {order: [3, 1, 2]}],
    ['Pump housing → Smith, J → pump, 4711', {order: [1, 2, 3, 4]}],
    ['pump  HOUSING;2>3->4', {order: [1, 2, 3, 4]}],
    ['Pump housing 2', {order: [1, 2]}],
    ['Gear 1', {problem: '“Gear” names more than one job (5 and 6): type its job number instead.'}],
    ['shaft 3', {order: [7, 3]}],
    ['1 4', {order: [1, 4]}],
    ['5 6 2', {order: [5, 6, 2]}],
    ['Pump casing', {problem: '“casing” is neither a job number nor a name.'}],
    // A minus sign belongs to its number: the parser keeps -1, which no job has (the page says so).
    ['-1 -2', {order: [-1, -2]}],
    ['  ', {problem: 'type the job numbers or names in the order you want, such as 3 1 4 5 2.'}],
  ];
  for (const [text, want] of rows) assert.deepEqual(typedOrder(text, index), want, text);
  // "3" is job 3 by number and job 7 by name.
  assert.deepEqual(typedOrder('3', nameIndex(['a', 'b', 'c', 'd', 'e', 'f', '3'])), {
    problem: "“3” is job 3's number and job 7's name: rename job 7 in the sheet.",
  });
  assert.deepEqual(typedOrder('x 1', nameIndex(null)), {problem: '“x” is not a whole number.'});
});

test('labels: names on one line, "Job N" without one, long ones cut with an ellipsis', () => {
  const jobLabel = labeller(['Pump\r\nhousing', '', 'Gear']);
  assert.deepEqual([1, 2, 3, 4].map(jobLabel), ['Pump housing', 'Job 2', 'Gear', 'Job 4']);
  assert.equal(labeller(null)(12), 'Job 12');
  assert.equal(shortened('Pump housing', 12), 'Pump housing');
  assert.equal(shortened('Pump housing', 11), 'Pump housi…');
  assert.equal(shortened('Zahnräder 😀😀', 11), 'Zahnräder …');
});

test('a plan saved as CSV reads back to the same plan, in file order or in the order shown', () => {
  const rows = good.filter(row => row.jobs.length > 0);
  const again = [];
  const turned = [];
  for (const row of rows) {
    const plan = readSheet(row.text);
    const jobs = Int32Array.from(row.jobs.flatMap((times, at) => [...times, at + 1]));
    const jobName = namer(plan.names);
    again.push(readSheet(planCsv(jobs, jobName)));
    assert.deepEqual(
      again.at(-1).names,
      row.jobs.map((times, at) => jobName(at + 1)),
      row.name + ': the names',
    );
    // Backwards: the same jobs by name, in that order.
    const backwards = new Int32Array(jobs.length);
    for (let at = 0; at < jobs.length; at += 4) backwards.set(jobs.subarray(at, at + 4), jobs.length - 4 - at);
    turned.push(readSheet(planCsv(backwards, jobName)));
    assert.deepEqual(turned.at(-1).names, again.at(-1).names.slice().reverse(), row.name + ': names backwards');
  }
  const read = reference(again.concat(turned).map(plan => plan.data));
  rows.forEach((row, at) => {
    assert.deepEqual(read[at].jobs, row.jobs, row.name + ': the times');
    assert.deepEqual(read[rows.length + at].jobs, row.jobs.slice().reverse(), row.name + ': the times backwards');
  });
});

test("a plan saved as data.txt holds the times alone, in the console's format", () => {
  const jobs = Int32Array.of(3, 6, 2, 1, -5, 2147483647, -2147483648, 2);
  assert.equal(dataText(jobs), '3 6 2\r\n-5 2147483647 -2147483648\r\n');
  assert.deepEqual(reference([dataText(jobs)])[0].jobs, [
    [3, 6, 2],
    [-5, 2147483647, -2147483648],
  ]);
});
