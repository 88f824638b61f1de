// flowshop's page: hands data.txt to the engine in a Web Worker and shows what the tool writes.
'use strict';

// A larger output is shown only in part: the page stays quick, and saving keeps every byte.
const ShownBytes = 1 << 20;
// How often the worker tells how much it has written.
const ProgressBytes = 1 << 22;

// The worker's code, started from its source text together with the engine's: a worker made from
// a script file would be refused to a page opened from file://.
function WorkerMain(FlowshopEngine, ProgressBytes) {
  const Engine = FlowshopEngine();
  self.onmessage = function(Message) {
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
          self.postMessage({status: Status, out: Out, err: Host.Errors()}, [Out.buffer]);
        },
        Failure => self.postMessage({failure: String((Failure && Failure.stack) || Failure)}));
  };
}

const Elements = {};
for (const Id of ['data', 'run', 'file', 'loaded', 'status', 'save', 'copy', 'note', 'output'])
  Elements[Id] = document.getElementById(Id);

// The bytes of a file opened or dropped, exact (CR LF and Ctrl-Z included) until the text is edited.
let LoadedBytes = null;
let Runner = null;
let Running = false;
let LastOut = null;

function Megabytes(Count) {
  return (Count / 1048576).toFixed(1) + ' MB';
}

function StartWorker() {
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
  return Started;
}

function Run() {
  if (Running) return;
  Running = true;
  Runner = Runner || StartWorker();
  const Data = LoadedBytes || new TextEncoder().encode(Elements.data.value);
  Elements.run.disabled = true;
  Elements.save.disabled = true;
  Elements.copy.disabled = true;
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
  Running = false;
  Elements.run.disabled = false;
  Elements.output.removeAttribute('aria-busy');
  Elements.output.textContent = '';
  if ('failure' in Answer) {
    // The engine itself broke: start a new one next time.
    Runner.terminate();
    Runner = null;
    LastOut = null;
    Elements.note.hidden = true;
    Elements.status.textContent = 'The engine failed: ' + Answer.failure;
    return;
  }
  LastOut = Answer.out;
  let Part = Answer.out;
  Elements.note.hidden = Part.length <= ShownBytes;
  if (Part.length > ShownBytes) {
    // Cut after a whole line where there is one.
    const LineEnd = Part.lastIndexOf(10, ShownBytes - 1);
    Part = Part.subarray(0, LineEnd >= 0 ? LineEnd + 1 : ShownBytes);
    let Lines = 0;
    for (const Byte of Part) Lines += Byte === 10 ? 1 : 0;
    Elements.note.textContent = 'The output is ' + Answer.out.length.toLocaleString('en') +
        ' bytes: only its first ' + Part.length.toLocaleString('en') + ' bytes (' + Lines.toLocaleString('en') +
        ' lines) are shown here. Save output keeps all of it.';
  }
  Elements.output.append(Shown(Part));
  if (Answer.err.length > 0) {
    const Report = document.createElement('span');
    Report.className = 'report';
    Report.textContent = Shown(Answer.err);
    Elements.output.append(Report);
  }
  Elements.status.textContent = 'Exit status ' + Answer.status + '.';
  Elements.save.disabled = false;
  Elements.copy.disabled = false;
}

function Save() {
  const Link = document.createElement('a');
  Link.href = URL.createObjectURL(new Blob([LastOut], {type: 'application/octet-stream'}));
  Link.download = 'flowshop-output.txt';
  document.body.append(Link);
  Link.click();
  Link.remove();
  setTimeout(() => URL.revokeObjectURL(Link.href), 60000);
}

async function Copy() {
  // The tool's own text, CR LF line ends kept.
  const Text = new TextDecoder().decode(LastOut);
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
  Elements.status.textContent = 'Output copied.';
}

async function Load(File) {
  if (!File) return;
  const Bytes = new Uint8Array(await File.arrayBuffer());
  Elements.data.value = new TextDecoder().decode(Bytes);
  LoadedBytes = Bytes;
  Elements.loaded.textContent = 'Opened ' + File.name + ' (' + Bytes.length.toLocaleString('en') + ' bytes).';
}

Elements.run.addEventListener('click', Run);
Elements.save.addEventListener('click', Save);
Elements.copy.addEventListener('click', Copy);
Elements.file.addEventListener('change', () => Load(Elements.file.files[0]));
Elements.data.addEventListener('input', () => {
  LoadedBytes = null;
  Elements.loaded.textContent = '';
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
