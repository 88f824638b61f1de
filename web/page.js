// flowshop's page: runs data.txt in the engine's Web Worker and shows its output, summary, chart and table.
'use strict';

// A larger output is shown only in part: the page stays quick, and saving keeps every byte.
const ShownBytes = 1 << 20;
// How often the worker tells how much it has written.
const ProgressBytes = 1 << 22;
// Edits of data up to this size run by themselves once typing pauses (a burst of keys is one run);
// larger data waits for Run.
const LiveBytes = 8192;
const LivePause = 20;
// The working order is written out up to this many jobs; the table holds the rest.
const OrderShown = 60;

// The worker's code, started from its source text together with the engine's: a worker made from
// a script file would be refused to a page opened from file://.
function WorkerMain(FlowshopEngine, ProgressBytes) {
  const Engine = FlowshopEngine();
  self.onmessage = function (Message) {
    let NextProgress = ProgressBytes;
    // Standard input is at its end: the wait for Enter ends at once.
    const Host = Engine.MemoryHost(Message.data, null, Size => {
      if (Size < NextProgress) return;
      self.postMessage({progress: Size});
      NextProgress += ProgressBytes;
    });
    Engine.Run(Host).then(
      Status => {
        const Out = Host.Output();
        self.postMessage({status: Status, out: Out, err: Host.Errors(), figures: Host.Figures}, [Out.buffer]);
      },
      Failure => self.postMessage({failure: String((Failure && Failure.stack) || Failure)}),
    );
  };
}

const Elements = {};
for (const Id of [
  'data',
  'backdrop',
  'run',
  'file',
  'loaded',
  'status',
  'problem',
  'notes',
  'summary',
  'order',
  'makespan',
  'machines',
  'chart-section',
  'save-svg',
  'save-png',
  'tip',
  'gantt',
  'times-section',
  'times',
  'output-section',
  'save',
  'copy',
  'copied',
  'note',
  'output',
  'text-chart',
])
  Elements[Id] = document.getElementById(Id);

// The bytes of a file opened or dropped, exact (CR LF and Ctrl-Z included) until the text is edited.
let LoadedBytes = null;
let Runner = null;
let Running = false;
let Again = false;
let LiveTimer = 0;
// What Save and Copy offer from the last run, and the chart drawn from it.
let Offered = null;
let Chart = null;

function Megabytes(Count) {
  return (Count / 1048576).toFixed(1) + ' MB';
}

function Count(Number) {
  return Number.toLocaleString('en');
}

function Show(Element, Visible) {
  Element.hidden = !Visible;
}

// The engine starts with the page, so that the first run finds it ready.
function StartEngine() {
  try {
    if (typeof FlowshopEngine !== 'function') throw new Error('engine.js did not load');
    const Source = '(' + WorkerMain + ')(' + FlowshopEngine + ', ' + ProgressBytes + ');';
    const Url = URL.createObjectURL(new Blob([Source], {type: 'text/javascript'}));
    const Started = new Worker(Url);
    // Kept until the worker answers: some browsers fetch a worker's script only after a while.
    Started.onmessage = Message => {
      URL.revokeObjectURL(Url);
      Started.onmessage = Later => Finished(Later.data);
      Finished(Message.data);
    };
    Started.onerror = Event => {
      Event.preventDefault();
      Finished({failure: Event.message || 'the engine could not start'});
    };
    Runner = Started;
  } catch (Failure) {
    Runner = null;
    Elements.status.textContent = 'The engine could not start: ' + Failure.message + '. Reload the page to try again.';
  }
}

function Run() {
  clearTimeout(LiveTimer);
  if (Running) {
    Again = true;
    return;
  }
  if (!Runner) StartEngine();
  if (!Runner) return;
  Running = true;
  const Data = LoadedBytes || new TextEncoder().encode(Elements.data.value);
  Elements.status.textContent = 'Working…';
  Elements.output.setAttribute('aria-busy', 'true');
  Runner.postMessage(Data);
}

// Text as a console shows it: a CR LF line end is one line break in the page.
function Shown(Bytes) {
  return new TextDecoder().decode(Bytes).replace(/\r\n/g, '\n');
}

function Finished(Answer) {
  if ('progress' in Answer) {
    Elements.status.textContent = 'Working… ' + Megabytes(Answer.progress) + ' written so far.';
    return;
  }
  if ('failure' in Answer) {
    // The engine itself broke: start a new one next time.
    Runner.terminate();
    Runner = null;
    ShowFigures(null);
    ShowTimes();
    ShowOutput(null);
    Done('The engine failed: ' + Answer.failure);
    return;
  }
  // The summary and the chart reach the screen first; the table and the output, which may be
  // long, are laid out in the next step.
  ShowFigures(Answer.figures);
  const Rest = () => {
    ShowTimes();
    ShowOutput(Answer);
    Done(
      'Exit status ' +
        Answer.status +
        (Answer.status === 0 ? ': the run succeeded.' : ': the run failed; the report is below.'),
    );
  };
  if (document.hidden) setTimeout(Rest);
  else requestAnimationFrame(() => setTimeout(Rest));
}

function Done(Status) {
  Running = false;
  Elements.output.removeAttribute('aria-busy');
  Elements.status.textContent = Status;
  if (Again) {
    Again = false;
    Run();
  }
}

// The console's bytes: the tables (or the report) and the text chart, which starts after the
// first blank line.
function ShowOutput(Answer) {
  Elements.output.textContent = '';
  Elements['text-chart'].textContent = '';
  Elements.copied.textContent = '';
  Offered = null;
  Show(Elements.note, false);
  // Shown from the first answer on, so that nothing below the results moves as they come.
  if (Answer) Show(Elements['output-section'], true);
  if (Answer) {
    let Part = Answer.out;
    if (Part.length > ShownBytes) {
      // Cut after a whole line where there is one.
      const LineEnd = Part.lastIndexOf(10, ShownBytes - 1);
      Part = Part.subarray(0, LineEnd >= 0 ? LineEnd + 1 : ShownBytes);
      let Lines = 0;
      for (const Byte of Part) Lines += Byte === 10 ? 1 : 0;
      Elements.note.textContent =
        'The output is ' +
        Count(Answer.out.length) +
        ' bytes: only its first ' +
        Count(Part.length) +
        ' bytes (' +
        Count(Lines) +
        ' lines) are shown here. Save output keeps all of it.';
      Show(Elements.note, true);
    }
    const Text = Shown(Part);
    const ChartStart = Text.indexOf('\n\n');
    Elements.output.append(ChartStart >= 0 ? Text.slice(0, ChartStart + 2) : Text);
    if (ChartStart >= 0) Elements['text-chart'].append(Text.slice(ChartStart + 2));
    if (Answer.err.length > 0) {
      const Report = document.createElement('span');
      Report.className = 'report';
      Report.textContent = Shown(Answer.err);
      Elements.output.append(Report);
    }
    // After a failure only the report is offered: the output is empty then.
    if (Answer.status === 0) Offered = {Bytes: Answer.out, What: 'output'};
    else if (Answer.err.length > 0) Offered = {Bytes: Answer.err, What: 'report'};
  }
  const What = Offered ? Offered.What : 'output';
  Elements.save.textContent = 'Save ' + What;
  Elements.copy.textContent = 'Copy ' + What;
  Elements.save.disabled = Elements.copy.disabled = !Offered;
}

// The summary, the problem and notes, the chart and the table, all from the engine's figures.
function ShowFigures(Figures) {
  MarkLine(0);
  Elements.problem.textContent = '';
  Elements.notes.textContent = '';
  const Problem = Figures && Figures.error;
  if (Problem) {
    Elements.problem.append(ProblemText(Problem));
    MarkLine(Problem.line);
  }
  Show(Elements.problem, Boolean(Problem));
  if (Problem) Elements.data.setAttribute('aria-invalid', 'true');
  else Elements.data.removeAttribute('aria-invalid');
  const Notes = Figures && Figures.lines ? LineNotes(Figures.lines) : [];
  for (const Note of Notes.slice(0, 5)) {
    const Item = document.createElement('li');
    Item.textContent = Note.Text;
    Elements.notes.append(Item);
  }
  if (Notes.length > 5) {
    const Item = document.createElement('li');
    Item.textContent = Count(Notes.length - 5) + ' more lines like these.';
    Elements.notes.append(Item);
  }
  Show(Elements.notes, Notes.length > 0);
  const Planned = Figures && Figures.status === 0 && Figures.ordered && Figures.endTimes;
  Show(Elements.summary, Boolean(Planned));
  Show(Elements['chart-section'], Boolean(Planned) && Figures.endTimes.length > 0);
  Show(Elements['times-section'], Boolean(Planned) && Figures.endTimes.length > 0);
  Chart = null;
  Elements.gantt.textContent = '';
  if (!Planned) return;
  const Derived = Derive(Figures.ordered, Figures.endTimes);
  ShowSummary(Figures.ordered, Derived);
  if (Derived.Count === 0) return;
  Chart = GanttChart(Elements.gantt, Elements.tip, Figures.ordered, Figures.endTimes, Derived);
  Chart.Draw();
}

// Whether Bytes start with UTF-8's byte-order mark, which the tool reads as part of a number.
function StartsWithMark(Bytes) {
  return Bytes[0] === 0xef && Bytes[1] === 0xbb && Bytes[2] === 0xbf;
}

function ProblemText(Problem) {
  const Token = Problem.token;
  const Marked = StartsWithMark(Token);
  const Part = document.createDocumentFragment();
  const Code = document.createElement('code');
  Code.textContent = new TextDecoder().decode(Marked ? Token.subarray(3) : Token);
  Part.append(`Line ${Problem.line}, column ${Problem.column}: `);
  if (Marked) Part.append('the file starts with a byte-order mark, an invisible mark some editors write, so ');
  Part.append(Code, ' is not a whole number.');
  if (Marked) Part.append(' Save the file as plain text without the mark.');
  return Part;
}

// Marks a line of the text box (1 the first, 0 none) on a layer behind the text.
function MarkLine(Line) {
  Elements.backdrop.textContent = '';
  if (Line <= 0) return;
  const Lines = Elements.data.value.split('\n');
  const Mark = document.createElement('mark');
  Mark.textContent = (Lines[Line - 1] || '') + ' ';
  Elements.backdrop.append(
    Lines.slice(0, Line - 1)
      .map(Text => Text + '\n')
      .join(''),
    Mark,
    '\n' + Lines.slice(Line).join('\n'),
  );
  FollowScroll();
}

function FollowScroll() {
  Elements.backdrop.scrollTop = Elements.data.scrollTop;
  Elements.backdrop.scrollLeft = Elements.data.scrollLeft;
}

function ShowSummary(Ordered, Derived) {
  const Numbers = [];
  for (let Job = 0; Job < Math.min(Derived.Count, OrderShown); Job++) Numbers.push(Ordered[Job * 4 + 3]);
  Elements.order.textContent =
    Derived.Count === 0
      ? 'no jobs'
      : Numbers.join(' → ') +
        (Derived.Count > OrderShown
          ? ` → … (${Count(Derived.Count - OrderShown)} more jobs; the table below lists all)`
          : '');
  Elements.makespan.textContent = 'All jobs done at ' + Count(Derived.Makespan) + '.';
  Elements.machines.innerHTML = Machines.map(
    (Name, Machine) =>
      `<tr><th scope="row">${Name}</th><td>${Count(Derived.Busy[Machine])}</td>` +
      `<td>${Count(Derived.Idle[Machine])}</td></tr>`,
  ).join('');
}

// The table of starts and ends, from the chart's figures (none without a chart).
function ShowTimes() {
  const Rows = [];
  if (Chart) {
    const {Ordered, EndTimes, Derived} = Chart;
    for (let Job = 0; Job < Derived.Count; Job++) {
      let Row = `<tr><th scope="row">${Ordered[Job * 4 + 3]}</th>`;
      for (let Machine = 0; Machine < 3; Machine++)
        Row += `<td>${Derived.Starts[Job * 3 + Machine]}</td><td>${EndTimes[Job * 3 + Machine]}</td>`;
      Rows.push(Row + '</tr>');
    }
  }
  Elements.times.tBodies[0].innerHTML = Rows.join('');
}

function Download(Blob1, Name) {
  const Link = document.createElement('a');
  Link.href = URL.createObjectURL(Blob1);
  Link.download = Name;
  document.body.append(Link);
  Link.click();
  Link.remove();
  setTimeout(() => URL.revokeObjectURL(Link.href), 60000);
}

function Save() {
  if (Offered)
    Download(new Blob([Offered.Bytes], {type: 'application/octet-stream'}), 'flowshop-' + Offered.What + '.txt');
}

async function Copy() {
  if (!Offered) return;
  // The tool's own text, CR LF line ends kept.
  const Text = new TextDecoder().decode(Offered.Bytes);
  try {
    await navigator.clipboard.writeText(Text);
  } catch {
    // No clipboard access (an older browser, or a permission refused): the copy command, with
    // the text put in whole (a text area would turn each CR LF into LF).
    const Put = Event => {
      Event.clipboardData.setData('text/plain', Text);
      Event.preventDefault();
    };
    document.addEventListener('copy', Put);
    document.execCommand('copy');
    document.removeEventListener('copy', Put);
  }
  Elements.copied.textContent = Offered.What === 'output' ? 'Output copied.' : 'Report copied.';
}

// A file opened or dropped: its exact bytes run, unless it is no text at all.
async function Load(File1) {
  Elements.file.value = '';
  if (!File1) return;
  let Bytes;
  try {
    Bytes = new Uint8Array(await File1.arrayBuffer());
  } catch (Failure) {
    Elements.loaded.textContent = `${File1.name} could not be read: ${Failure.message || Failure}`;
    return;
  }
  if (Bytes.subarray(0, 1024).includes(0)) {
    Elements.loaded.textContent =
      `${File1.name} is not a text file: its first bytes hold NUL bytes. Open a text ` +
      'file with three numbers a line.';
    return;
  }
  Elements.data.value = new TextDecoder('utf-8', {ignoreBOM: true}).decode(Bytes);
  LoadedBytes = Bytes;
  let Said = `Opened ${File1.name} (${Count(Bytes.length)} bytes).`;
  if (StartsWithMark(Bytes))
    Said += ' The file starts with a byte-order mark, which the console tool reads as part of the first number.';
  Elements.loaded.textContent = Said;
  Edited(false);
}

// After an edit or a load: run after a pause when the data is small enough, else wait for Run.
function Edited(Typed) {
  if (Typed) {
    LoadedBytes = null;
    Elements.loaded.textContent = '';
    MarkLine(0);
  }
  clearTimeout(LiveTimer);
  const Size = LoadedBytes ? LoadedBytes.length : Elements.data.value.length;
  if (Size <= LiveBytes) LiveTimer = setTimeout(Run, Typed ? LivePause : 0);
  else Elements.status.textContent = `Press Run to see the results: data over ${Count(LiveBytes)} bytes waits for it.`;
}

Elements.run.addEventListener('click', Run);
Elements.save.addEventListener('click', Save);
Elements.copy.addEventListener('click', Copy);
Elements['save-svg'].addEventListener('click', () => {
  if (Chart) Download(Chart.SvgFile(), 'flowshop-chart.svg');
});
Elements['save-png'].addEventListener('click', () => {
  if (Chart) Chart.PngFile(Png => Download(Png, 'flowshop-chart.png'));
});
Elements.file.addEventListener('change', () => Load(Elements.file.files[0]));
Elements.data.addEventListener('input', () => Edited(true));
Elements.data.addEventListener('scroll', FollowScroll);
Elements.gantt.addEventListener('scroll', () => Chart && Chart.DrawVisible(), {passive: true});
Elements.gantt.addEventListener('keydown', Event => Chart && Chart.MoveFocus(Event));
for (const Kind of ['mouseover', 'focusin'])
  Elements.gantt.addEventListener(Kind, Event => {
    if (Chart && Event.target.id && Event.target.id.startsWith('bar-')) Chart.ShowTip(Event.target);
  });
for (const Kind of ['mouseleave', 'focusout']) Elements.gantt.addEventListener(Kind, () => Show(Elements.tip, false));
let ResizeTimer = 0;
window.addEventListener('resize', () => {
  clearTimeout(ResizeTimer);
  ResizeTimer = setTimeout(() => {
    if (Chart) Chart.Resized();
  }, 150);
});
document.addEventListener('keydown', Event => {
  if (Event.key === 'Enter' && (Event.ctrlKey || Event.metaKey)) {
    Event.preventDefault();
    Run();
  }
});
// A file dropped anywhere on the page is loaded, not opened by the browser in its place.
document.addEventListener('dragover', Event => {
  Event.preventDefault();
  Elements.data.classList.add('dropping');
});
document.addEventListener('dragleave', () => Elements.data.classList.remove('dropping'));
document.addEventListener('drop', Event => {
  Event.preventDefault();
  Elements.data.classList.remove('dropping');
  Load(Event.dataTransfer.files[0]);
});

// Over HTTP(S) the page installs and then works offline; from file:// service workers do not run.
if (location.protocol.startsWith('http') && 'serviceWorker' in navigator) {
  const Manifest = document.createElement('link');
  Manifest.rel = 'manifest';
  Manifest.href = 'manifest.webmanifest';
  document.head.append(Manifest);
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

StartEngine();
Run();
