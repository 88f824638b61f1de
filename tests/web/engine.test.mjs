// The figures the WebAssembly engine hands its host beside the output (the example, every case
// folder, a few inline files and a run out of memory): the lines of the jobs read, the plan model and
// the invalid number; and the memory host the engine supplies.
// Usage: FLOWSHOP_ENGINE=ENGINE FLOWSHOP_SMALL_ENGINE=ENGINE_WITH_32_MB node --test engine.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import {fileURLToPath} from 'node:url';
import {engineAt} from './engines.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const casesFolder = path.join(root, 'tests', 'e2e', 'cases');
const engine = engineAt('FLOWSHOP_ENGINE');

// data.txt as a folder: the code a host answers for it.
const folder = Symbol('folder');

// One run with data.txt (bytes, null for none, or Folder) and standard input in the engine's
// own memory host.
async function runOn(data, stdin = null, which = engine) {
  const host = which.memoryHost(data === folder ? null : data, stdin);
  if (data === folder) host.open = () => -5;
  let calls = 0;
  const keep = host.figures;
  host.figures = figures => {
    ++calls;
    keep(figures);
  };
  const status = await which.run(host);
  assert.equal(calls, 1, 'figures handed over exactly once');
  return {status, out: Buffer.from(host.output()), err: Buffer.from(host.errors()), figures: host.figuresKept};
}

const bytesOf = text => new Uint8Array(Buffer.from(text, 'latin1'));

// An invalid number's error with its tokens as text: the first bad token of the job, and the others after it.
function errorAsText(fault) {
  const text = token => Buffer.from(token).toString('latin1');
  assert.ok(fault.token instanceof Uint8Array, 'the token is a Uint8Array');
  return {
    ...fault,
    token: text(fault.token),
    others: fault.others.map(other => ({...other, token: text(other.token)})),
  };
}

// Compares what the engine handed over with the expected figures, typed as promised: the lines, the
// plan model (its times, order and ends; null for none) and the error.
function checkFigures(figures, want) {
  assert.ok(figures.lines instanceof Uint32Array, 'lines is a Uint32Array');
  assert.deepEqual(Array.from(figures.lines), want.lines, 'lines');
  if (want.plan === null) {
    assert.equal(figures.plan, null, 'plan');
  } else {
    for (const name of ['times', 'order', 'starts', 'ends']) {
      assert.ok(figures.plan[name] instanceof Int32Array, name + ' is an Int32Array');
      if (name in want.plan) assert.deepEqual(Array.from(figures.plan[name]), want.plan[name], name);
    }
    assert.equal(figures.plan.count, want.plan.order.length, 'count');
    for (const name of ['finish', 'busy', 'idle', 'totalFlow', 'meanFlow'])
      if (name in want.plan) assert.deepEqual(figures.plan[name], want.plan[name], name);
  }
  if (want.error === null) {
    assert.equal(figures.error, null, 'error');
  } else {
    assert.deepEqual(errorAsText(figures.error), want.error);
  }
  assert.equal(figures.status, want.status, 'status');
}

test('the example: the lines of its jobs and its plan model', async () => {
  const run = await runOn(fs.readFileSync(path.join(root, 'examples', 'data.txt')));
  assert.equal(run.status, 0);
  checkFigures(run.figures, {
    lines: [1, 1, 0, 2, 2, 0, 3, 3, 0, 4, 4, 0, 5, 5, 0],
    plan: {
      times: [3, 6, 2, 5, 2, 4, 1, 2, 7, 6, 6, 3, 7, 5, 2],
      order: [4, 1, 5, 2, 3],
      // Start and end on A, B and C of each job in working order.
      starts: [0, 6, 12, 6, 12, 18, 9, 18, 23, 16, 23, 25, 21, 25, 29],
      ends: [6, 12, 15, 9, 18, 20, 16, 23, 25, 21, 25, 29, 22, 27, 36],
      finish: 36,
      busy: [22, 21, 18],
      idle: [14, 15, 18],
      totalFlow: 125,
      meanFlow: 25,
    },
    error: null,
    status: 0,
  });
});

// The figures expected of some case folders; the others are checked against their own output.
const caseFigures = {
  'bad-number-in-line-3': {
    // The third job is the one being read: its lines are kept.
    lines: [1, 1, 0, 2, 2, 0, 3, 3, 0],
    plan: null,
    error: {code: 106, line: 3, column: 5, token: '9a', others: []},
    status: 1,
  },
  'missing-file': {lines: [], plan: null, error: null, status: 1},
  'data-is-a-folder': {lines: [], plan: null, error: null, status: 1},
  'empty-file': {
    lines: [],
    plan: {times: [], order: [], starts: [], ends: [], finish: 0, busy: [0, 0, 0], totalFlow: 0, meanFlow: 0},
    error: null,
    status: 0,
  },
  'signs-hex-and-blank-tail': {
    // The blank line at the end is one more job, whose numbers all meet the end of data on line 4.
    lines: [1, 1, 0, 2, 2, 0, 4, 4, 0],
    plan: {times: [-5, 6, 10, 16, 31, 7, 0, 0, 0], order: [2, 1, 3], ends: [16, 47, 54, 11, 53, 64, 11, 53, 64]},
    error: null,
    status: 0,
  },
};

// The rows of a table the tool printed (INPUT: or RESULT:), as numbers: Num, A, B, C.
function tableRows(out, title) {
  const lines = out.toString('latin1').split('\r\n');
  const rows = [];
  for (let at = lines.indexOf(title) + 3; at < lines.length && lines[at].includes('|'); ++at)
    rows.push(lines[at].split('|').map(Number));
  return rows;
}

// The plan's jobs as rows of Num, A, B, C: in file order, or in its working order.
function jobRows(plan, order = Int32Array.from({length: plan.count}, (_, at) => at + 1)) {
  return Array.from(order, job => [job, ...plan.times.subarray(3 * (job - 1), 3 * job)]);
}

for (const name of fs.readdirSync(casesFolder).sort()) {
  test('case ' + name, async () => {
    const where = path.join(casesFolder, name);
    const read = file => (fs.existsSync(path.join(where, file)) ? fs.readFileSync(path.join(where, file)) : null);
    const setup = read('setup');
    const data = setup !== null && setup.toString().trim() === 'dir' ? folder : read('data.txt');
    const run = await runOn(data, read('stdin'));
    const status = Number(read('status').toString());
    assert.equal(run.status, status, 'exit status');
    assert.equal(run.figures.status, status, 'the status in the figures');
    assert.deepEqual(run.out, read('stdout'), 'stdout');
    const report = run.err
      .toString('latin1')
      .replace(/ module flowshop at [0-9A-F]{8}\./, ' module MODULE at XXXXXXXX.');
    assert.equal(report, (read('stderr') ?? Buffer.alloc(0)).toString('latin1'), 'stderr');
    if (status === 0) {
      // The tables printed are the plan handed over.
      const plan = run.figures.plan;
      assert.equal(run.figures.lines.length, plan.count * 3, 'lines for every job');
      assert.deepEqual(jobRows(plan), tableRows(run.out, 'INPUT:'), 'jobs as printed');
      assert.deepEqual(jobRows(plan, plan.order), tableRows(run.out, 'RESULT:'), 'working order as printed');
      for (const list of ['starts', 'ends']) assert.equal(plan[list].length, plan.count * 3, list + ' for every job');
    }
    if (name in caseFigures) checkFigures(run.figures, caseFigures[name]);
  });
}

// Small files for what the case folders do not show; the tokens are bytes, not text.
const inlineCases = [
  {
    name: 'a byte-order mark is a bad token at line 1, column 1',
    data: '\xEF\xBB\xBF1 2 3\r\n',
    lines: [1, 1, 0],
    error: {code: 106, line: 1, column: 1, token: '\xEF\xBB\xBF1', others: []},
  },
  {
    name: 'a bad token is cut after 32 bytes',
    data: '1 2 ' + 'y'.repeat(40) + '\n',
    lines: [1, 1, 1],
    error: {code: 106, line: 1, column: 5, token: 'y'.repeat(32), others: []},
  },
  {
    // The console reports the job's last bad token; the page names the first, then the others.
    name: 'a job of three bad tokens: the first named, then the others',
    data: '1 2 3\nJob;A;B;C\n4;5;6\n7;8;9\n',
    lines: [1, 1, 0, 2, 4, 0],
    error: {
      code: 106,
      line: 2,
      column: 1,
      token: 'Job;A;B;C',
      others: [
        {line: 3, column: 1, token: '4;5;6'},
        {line: 4, column: 1, token: '7;8;9'},
      ],
    },
  },
  {
    name: 'a bad token after a good one in its job',
    data: '1 x y\n',
    lines: [1, 1, 0],
    error: {code: 106, line: 1, column: 3, token: 'x', others: [{line: 1, column: 5, token: 'y'}]},
  },
  {
    name: 'a job across two lines, its rest dropped',
    data: '4 9\n7 2 8\n',
    times: [4, 9, 7],
    lines: [1, 2, 1],
    error: null,
  },
  {
    name: 'blanks after the third number are not dropped; words are',
    data: '1 2 3   \n4 5 6 seven\n',
    times: [1, 2, 3, 4, 5, 6],
    lines: [1, 1, 0, 2, 2, 1],
    error: null,
  },
];

for (const row of inlineCases) {
  test(row.name, async () => {
    const run = await runOn(bytesOf(row.data));
    assert.deepEqual(Array.from(run.figures.lines), row.lines, 'lines');
    if (row.error === null) {
      assert.equal(run.figures.error, null);
      assert.deepEqual(Array.from(run.figures.plan.times), row.times, 'times');
      assert.equal(run.status, 0);
    } else {
      assert.deepEqual(errorAsText(run.figures.error), row.error);
      assert.equal(run.figures.plan, null);
      assert.equal(run.status, 1);
    }
  });
}

test('a run out of memory still hands over its figures', async () => {
  const run = await runOn(bytesOf('1 1 1\n'.repeat(3000000)), null, engineAt('FLOWSHOP_SMALL_ENGINE'));
  assert.equal(run.status, 1);
  assert.match(
    run.err.toString(),
    /^Exception EOutOfMemory in module flowshop at [0-9A-F]{8}\.\r\nOut of memory\.\r\n\r\n$/,
  );
  const figures = run.figures;
  assert.equal(figures.status, 1);
  assert.equal(figures.error, null);
  assert.equal(figures.plan, null);
  const jobs = figures.lines.length / 3;
  assert.ok(jobs > 1000, 'jobs were read before memory ran out');
  // Every job recorded is line n; a job whose lines could not be kept has zeros.
  for (const i of [0, 1, jobs - 2])
    assert.deepEqual(Array.from(figures.lines.subarray(3 * i, 3 * i + 3)), [i + 1, i + 1, 0]);
});

// The memory host's output, grown many times over, against every write kept apart.
test('the memory host keeps a large output whole and tells its size after each write', async () => {
  let data = '';
  for (let job = 0; job < 300; ++job) data += (job % 9) + 1 + ' ' + ((job * 7) % 9) + ' ' + ((job * 5) % 9) + '\r\n';
  const writes = [];
  const sizes = [];
  const host = engine.memoryHost(bytesOf(data), null, size => sizes.push(size));
  const write = host.write;
  host.write = (handle, given) => {
    writes.push(Buffer.from(given));
    return write(handle, given);
  };
  assert.equal(await engine.run(host), 0);
  const whole = Buffer.concat(writes);
  assert.ok(whole.length > 4 << 16, 'the output outgrows the first buffer several times');
  assert.deepEqual(Buffer.from(host.output()), whole);
  assert.equal(host.errors().length, 0);
  assert.equal(sizes.length, writes.length);
  assert.equal(sizes[sizes.length - 1], whole.length);
  assert.ok(whole.toString('latin1').startsWith('INPUT:\r\n'));
});

test('the memory host reads no data file when there is none', async () => {
  const run = await runOn(null);
  assert.equal(run.status, 1);
  assert.match(
    run.err.toString(),
    /^Exception EInOutError in module flowshop at [0-9A-F]{8}\.\r\nFile not found\.\r\n\r\n$/,
  );
  assert.equal(run.out.length, 0);
});

// The plan comes before the chart: handed over as soon as the end times are made, equal to the
// figures at the end, with no more than the two tables written by then (the output goes in blocks
// of 128 bytes, so their last part may still wait in the block).
test('the plan is handed over before the chart is written', async () => {
  const data = bytesOf('3 6 2\n5 2 4\n1 2 7\n6 6 3\n7 5 2\n');
  const host = engine.memoryHost(data, null);
  let writtenThen = -1;
  const keep = host.planned;
  host.planned = figures => {
    writtenThen = host.outputSize();
    keep(figures);
  };
  assert.equal(await engine.run(host), 0);
  const whole = Buffer.from(host.output()).toString('latin1');
  const tables = whole.indexOf('\r\n\r\n') + 4;
  assert.ok(writtenThen > tables - 128 && writtenThen <= tables, `${writtenThen} bytes written when planned`);
  const planned = host.plannedKept;
  assert.equal(planned.status, null);
  assert.deepEqual(planned.lines, host.figuresKept.lines, 'lines');
  assert.deepEqual(planned.plan, host.figuresKept.plan, 'plan');
  assert.equal(planned.plan.count, 5);
});

test('no plan is handed over when the data has a bad number', async () => {
  const host = engine.memoryHost(bytesOf('1 2 3\n4 x 6\n'), null);
  assert.equal(await engine.run(host), 1);
  assert.equal(host.plannedKept, null);
  assert.ok(host.figuresKept.error);
});

// Kept in part: the first bytes, the whole count, and every byte heard by onOutput.
test('the memory host keeps only the first bytes when told, and counts them all', async () => {
  let data = '';
  for (let job = 0; job < 300; ++job) data += (job % 9) + 1 + ' ' + ((job * 7) % 9) + ' ' + ((job * 5) % 9) + '\r\n';
  const whole = await runOn(bytesOf(data));
  for (const keep of [0, 1000, 65536, 100000]) {
    const heard = [];
    const host = engine.memoryHost(bytesOf(data), null, (size, bytes) => heard.push(Buffer.from(bytes)), keep);
    assert.equal(await engine.run(host), 0);
    assert.deepEqual(Buffer.from(host.output()), whole.out.subarray(0, keep), `kept ${keep}`);
    assert.equal(host.outputSize(), whole.out.length, `counted with ${keep} kept`);
    assert.deepEqual(Buffer.concat(heard), whole.out, `heard with ${keep} kept`);
  }
});
