// The figures the WebAssembly engine hands its host beside the output (the example, every case
// folder, a few inline files and a run out of memory), and the memory host the engine supplies.
// Usage: FLOWSHOP_ENGINE=ENGINE FLOWSHOP_SMALL_ENGINE=ENGINE_WITH_32_MB node --test engine.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import test from 'node:test';
import {fileURLToPath} from 'node:url';

const Here = path.dirname(fileURLToPath(import.meta.url));
const Root = path.resolve(Here, '..', '..');
const CasesFolder = path.join(Root, 'tests', 'e2e', 'cases');
const require = createRequire(import.meta.url);

function EngineAt(Variable) {
  const Where = process.env[Variable];
  if (!Where) throw new Error(Variable + ' must name the engine.js to test');
  return require(path.resolve(Where))();
}
const Engine = EngineAt('FLOWSHOP_ENGINE');

// data.txt as a folder: the code a host answers for it.
const Folder = Symbol('folder');

// One run with data.txt (bytes, null for none, or Folder) and standard input in the engine's
// own memory host.
async function RunOn(Data, Stdin = null, Which = Engine) {
  const Host = Which.MemoryHost(Data === Folder ? null : Data, Stdin);
  if (Data === Folder) Host.open = () => -5;
  let Calls = 0;
  const Keep = Host.figures;
  Host.figures = Figures => {
    ++Calls;
    Keep(Figures);
  };
  const Status = await Which.Run(Host);
  assert.equal(Calls, 1, 'figures handed over exactly once');
  return {Status, Out: Buffer.from(Host.Output()), Err: Buffer.from(Host.Errors()), Figures: Host.Figures};
}

const Bytes = Text => new Uint8Array(Buffer.from(Text, 'latin1'));

// Compares what the engine handed over with the expected figures, typed as promised.
function CheckFigures(Figures, Want) {
  assert.ok(Figures.jobs instanceof Int32Array, 'jobs is an Int32Array');
  assert.ok(Figures.lines instanceof Uint32Array, 'lines is a Uint32Array');
  assert.deepEqual(Array.from(Figures.jobs), Want.jobs, 'jobs');
  assert.deepEqual(Array.from(Figures.lines), Want.lines, 'lines');
  for (const Name of ['ordered', 'endTimes']) {
    if (Want[Name] === null) {
      assert.equal(Figures[Name], null, Name);
    } else {
      assert.ok(Figures[Name] instanceof Int32Array, Name + ' is an Int32Array');
      assert.deepEqual(Array.from(Figures[Name]), Want[Name], Name);
    }
  }
  if (Want.error === null) {
    assert.equal(Figures.error, null, 'error');
  } else {
    assert.ok(Figures.error.token instanceof Uint8Array, 'the token is a Uint8Array');
    assert.deepEqual({...Figures.error, token: Buffer.from(Figures.error.token).toString('latin1')}, Want.error);
  }
  assert.equal(Figures.status, Want.status, 'status');
}

test('the example: jobs, their lines, the working order and the end times', async () => {
  const Run = await RunOn(fs.readFileSync(path.join(Root, 'examples', 'data.txt')));
  assert.equal(Run.Status, 0);
  CheckFigures(Run.Figures, {
    jobs: [3, 6, 2, 1, 5, 2, 4, 2, 1, 2, 7, 3, 6, 6, 3, 4, 7, 5, 2, 5],
    lines: [1, 1, 0, 2, 2, 0, 3, 3, 0, 4, 4, 0, 5, 5, 0],
    ordered: [6, 6, 3, 4, 3, 6, 2, 1, 7, 5, 2, 5, 5, 2, 4, 2, 1, 2, 7, 3],
    // End on A, B and C of each job in working order.
    endTimes: [6, 12, 15, 9, 18, 20, 16, 23, 25, 21, 25, 29, 22, 27, 36],
    error: null,
    status: 0,
  });
});

// The figures expected of some case folders; the others are checked against their own output.
const CaseFigures = {
  'bad-number-in-line-3': {
    // The third job is the one being read: never numbered.
    jobs: [1, 2, 3, 1, 4, 5, 6, 2, 7, 8, 0, 0],
    lines: [1, 1, 0, 2, 2, 0, 3, 3, 0],
    ordered: null,
    endTimes: null,
    error: {code: 106, line: 3, column: 5, token: '9a'},
    status: 1,
  },
  'missing-file': {jobs: [], lines: [], ordered: null, endTimes: null, error: null, status: 1},
  'data-is-a-folder': {jobs: [], lines: [], ordered: null, endTimes: null, error: null, status: 1},
  'empty-file': {jobs: [], lines: [], ordered: [], endTimes: [], error: null, status: 0},
  'signs-hex-and-blank-tail': {
    // The blank line at the end is one more job, whose numbers all meet the end of data on line 4.
    jobs: [-5, 6, 10, 1, 16, 31, 7, 2, 0, 0, 0, 3],
    lines: [1, 1, 0, 2, 2, 0, 4, 4, 0],
    ordered: [16, 31, 7, 2, -5, 6, 10, 1, 0, 0, 0, 3],
    endTimes: [16, 47, 54, 11, 53, 64, 11, 53, 64],
    error: null,
    status: 0,
  },
};

// The rows of a table the tool printed (INPUT: or RESULT:), as numbers: Num, A, B, C.
function TableRows(Out, Title) {
  const Lines = Out.toString('latin1').split('\r\n');
  const Rows = [];
  for (let At = Lines.indexOf(Title) + 3; At < Lines.length && Lines[At].includes('|'); ++At)
    Rows.push(Lines[At].split('|').map(Number));
  return Rows;
}

function Records(List) {
  const Rows = [];
  for (let At = 0; At < List.length; At += 4) Rows.push([List[At + 3], List[At], List[At + 1], List[At + 2]]);
  return Rows;
}

for (const Name of fs.readdirSync(CasesFolder).sort()) {
  test('case ' + Name, async () => {
    const Where = path.join(CasesFolder, Name);
    const Read = File => (fs.existsSync(path.join(Where, File)) ? fs.readFileSync(path.join(Where, File)) : null);
    const Setup = Read('setup');
    const Data = Setup !== null && Setup.toString().trim() === 'dir' ? Folder : Read('data.txt');
    const Run = await RunOn(Data, Read('stdin'));
    const Status = Number(Read('status').toString());
    assert.equal(Run.Status, Status, 'exit status');
    assert.equal(Run.Figures.status, Status, 'the status in the figures');
    assert.deepEqual(Run.Out, Read('stdout'), 'stdout');
    const Report = Run.Err.toString('latin1').replace(
      / module flowshop at [0-9A-F]{8}\./,
      ' module MODULE at XXXXXXXX.',
    );
    assert.equal(Report, (Read('stderr') ?? Buffer.alloc(0)).toString('latin1'), 'stderr');
    assert.equal(Run.Figures.lines.length, (Run.Figures.jobs.length / 4) * 3, 'lines for every job');
    if (Status === 0) {
      // The tables printed are the lists handed over.
      assert.deepEqual(Records(Run.Figures.jobs), TableRows(Run.Out, 'INPUT:'), 'jobs as printed');
      assert.deepEqual(Records(Run.Figures.ordered), TableRows(Run.Out, 'RESULT:'), 'working order as printed');
      assert.equal(Run.Figures.endTimes.length, (Run.Figures.ordered.length / 4) * 3, 'end times for every job');
    }
    if (Name in CaseFigures) CheckFigures(Run.Figures, CaseFigures[Name]);
  });
}

// Small files for what the case folders do not show; the tokens are bytes, not text.
const InlineCases = [
  {
    name: 'a byte-order mark is a bad token at line 1, column 1',
    data: '\xEF\xBB\xBF1 2 3\r\n',
    jobs: [0, 2, 3, 0],
    lines: [1, 1, 0],
    error: {code: 106, line: 1, column: 1, token: '\xEF\xBB\xBF1'},
  },
  {
    name: 'a bad token is cut after 32 bytes',
    data: '1 2 ' + 'y'.repeat(40) + '\n',
    jobs: [1, 2, 0, 0],
    lines: [1, 1, 1],
    error: {code: 106, line: 1, column: 5, token: 'y'.repeat(32)},
  },
  {
    name: 'a job across two lines, its rest dropped',
    data: '4 9\n7 2 8\n',
    jobs: [4, 9, 7, 1],
    lines: [1, 2, 1],
    error: null,
  },
  {
    name: 'blanks after the third number are not dropped; words are',
    data: '1 2 3   \n4 5 6 seven\n',
    jobs: [1, 2, 3, 1, 4, 5, 6, 2],
    lines: [1, 1, 0, 2, 2, 1],
    error: null,
  },
];

for (const Case of InlineCases) {
  test(Case.name, async () => {
    const Run = await RunOn(Bytes(Case.data));
    assert.deepEqual(Array.from(Run.Figures.jobs), Case.jobs, 'jobs');
    assert.deepEqual(Array.from(Run.Figures.lines), Case.lines, 'lines');
    if (Case.error === null) {
      assert.equal(Run.Figures.error, null);
      assert.equal(Run.Status, 0);
    } else {
      const Fault = Run.Figures.error;
      assert.deepEqual({...Fault, token: Buffer.from(Fault.token).toString('latin1')}, Case.error);
      assert.equal(Run.Figures.ordered, null);
      assert.equal(Run.Status, 1);
    }
  });
}

test('a run out of memory still hands over its figures', async () => {
  const Run = await RunOn(Bytes('1 1 1\n'.repeat(3000000)), null, EngineAt('FLOWSHOP_SMALL_ENGINE'));
  assert.equal(Run.Status, 1);
  assert.match(
    Run.Err.toString(),
    /^Exception EOutOfMemory in module flowshop at [0-9A-F]{8}\.\r\nOut of memory\.\r\n\r\n$/,
  );
  const Figures = Run.Figures;
  assert.equal(Figures.status, 1);
  assert.equal(Figures.error, null);
  assert.equal(Figures.ordered, null);
  assert.equal(Figures.endTimes, null);
  const Jobs = Figures.jobs.length / 4;
  assert.ok(Jobs > 1000, 'jobs were read before memory ran out');
  assert.equal(Figures.lines.length, 3 * Jobs);
  // Every job recorded is line n; a job whose lines could not be kept has zeros.
  for (const I of [0, 1, Jobs - 2])
    assert.deepEqual(Array.from(Figures.lines.subarray(3 * I, 3 * I + 3)), [I + 1, I + 1, 0]);
  assert.deepEqual(Array.from(Figures.jobs.subarray(0, 8)), [1, 1, 1, 1, 1, 1, 1, 2]);
});

// The memory host's output, grown many times over, against every write kept apart.
test('the memory host keeps a large output whole and tells its size after each write', async () => {
  let Data = '';
  for (let Job = 0; Job < 300; ++Job) Data += (Job % 9) + 1 + ' ' + ((Job * 7) % 9) + ' ' + ((Job * 5) % 9) + '\r\n';
  const Writes = [];
  const Sizes = [];
  const Host = Engine.MemoryHost(Bytes(Data), null, Size => Sizes.push(Size));
  const Write = Host.write;
  Host.write = (Handle, Given) => {
    Writes.push(Buffer.from(Given));
    return Write(Handle, Given);
  };
  assert.equal(await Engine.Run(Host), 0);
  const Whole = Buffer.concat(Writes);
  assert.ok(Whole.length > 4 << 16, 'the output outgrows the first buffer several times');
  assert.deepEqual(Buffer.from(Host.Output()), Whole);
  assert.equal(Host.Errors().length, 0);
  assert.equal(Sizes.length, Writes.length);
  assert.equal(Sizes[Sizes.length - 1], Whole.length);
  assert.ok(Whole.toString('latin1').startsWith('INPUT:\r\n'));
});

test('the memory host reads no data file when there is none', async () => {
  const Run = await RunOn(null);
  assert.equal(Run.Status, 1);
  assert.match(
    Run.Err.toString(),
    /^Exception EInOutError in module flowshop at [0-9A-F]{8}\.\r\nFile not found\.\r\n\r\n$/,
  );
  assert.equal(Run.Out.length, 0);
});
