// The console's output: its first megabyte shown (the tables, then the text chart), the report after
// a failure, and Save and Copy of what a run made (a large output made again by the engine to save).
import {asShown, formatCount, megabytes} from '../model/format.js';
import {elementsById} from './elements.js';
import {download} from './download.js';
import {later} from './later.js';

const elementIds = ['output-section', 'save', 'copy', 'copied', 'saving', 'note', 'output', 'text-chart'];
// A larger output is shown only in part, and only that part is kept: the page stays quick, and
// saving runs the engine again to write every byte.
export const shownBytes = 1 << 20;
// Saving: the parts the worker hands over, the size above which the output is streamed into a
// file the planner picks (where the browser can), and the most it assembles in memory.
const partBytes = 1 << 23;
const streamAbove = 1 << 26;
const assembledMost = 1 << 30;

// The text is shown in blocks of whole lines, each laid out only when it comes near the screen: a
// megabyte of text laid out at once holds the page's thread for over 100 ms. A block holds up to
// blockLines lines and blockCharacters characters (a longer line alone), and keeps its place by its
// lines and longest line in the monospaced font until it is laid out. A line longer than
// pieceCharacters (the text chart's lines grow with the plan's finish) is in pieces of that many
// characters, each laid out only when it comes near the screen sideways.
const blockLines = 200;
const blockCharacters = 1 << 14;
const pieceCharacters = 2048;

// Text as those blocks (spans of class "block"), one after the other, together exactly the text.
function* blocks(text) {
  let start = 0;
  while (start < text.length) {
    let end = start;
    let lines = 0;
    let widest = 0;
    while (end < text.length && lines < blockLines) {
      const lineEnd = text.indexOf('\n', end);
      const next = lineEnd < 0 ? text.length : lineEnd + 1;
      if (lines > 0 && next - start > blockCharacters) break;
      widest = Math.max(widest, next - end);
      end = next;
      lines++;
    }
    const block = document.createElement('span');
    block.className = 'block';
    block.style.containIntrinsicSize = `auto ${widest}ch auto ${lines}lh`;
    if (widest <= pieceCharacters) block.textContent = text.slice(start, end);
    else fillPieces(block, text, start, end);
    yield block;
    start = end;
  }
}

// The lines of text from start to end into block, each line longer than pieceCharacters in pieces.
function fillPieces(block, text, start, end) {
  // Where the text not yet in the block begins.
  let rest = start;
  for (let at = start; at < end;) {
    const lineEnd = text.indexOf('\n', at);
    const lineStop = lineEnd < 0 || lineEnd >= end ? end : lineEnd;
    if (lineStop - at > pieceCharacters) {
      if (at > rest) block.append(text.slice(rest, at));
      for (let piece = at; piece < lineStop; piece += pieceCharacters) {
        const span = document.createElement('span');
        span.className = 'piece';
        const characters = Math.min(pieceCharacters, lineStop - piece);
        // A whole piece takes its size from the style sheet; only a line's last piece is shorter.
        if (characters < pieceCharacters) span.style.containIntrinsicSize = `auto ${characters}ch auto 1lh`;
        span.textContent = text.slice(piece, piece + characters);
        block.append(span);
      }
      rest = lineStop;
    }
    at = lineStop + 1;
  }
  if (end > rest) block.append(text.slice(rest, end));
}

// The blocks are put in the page in tasks of about this many milliseconds each: a megabyte's blocks
// made at once held the page's thread for over 50 ms.
const fillMilliseconds = 8;

// engineJob(job, on) runs a job in the engine's worker (engine/runs.js); progressEvery is how often
// (in bytes) a save tells how far it is.
export function outputView(engineJob, progressEvery) {
  const elements = elementsById(elementIds);
  // What Save and Copy offer from the last run, and the save working.
  let offered = null;
  let saving = null;
  // The outputs shown, counted: the blocks still to come of an earlier one are not put in.
  let shownCount = 0;

  function busy(working) {
    if (working) elements.output.setAttribute('aria-busy', 'true');
    else elements.output.removeAttribute('aria-busy');
  }

  // The console's bytes: the tables (or the report) and the text chart, which starts after the
  // first blank line. outcome: the run's status, output size, report (err), the output's first
  // bytes (kept) and the data it ran; null for none, and then hidden. onShown, once all of it is in
  // the page (a large output comes over several tasks).
  function show(outcome, onShown = () => {}) {
    const shown = ++shownCount;
    elements.output.textContent = '';
    elements['text-chart'].textContent = '';
    elements.copied.textContent = '';
    elements.saving.textContent = '';
    offered = null;
    elements.note.hidden = true;
    delete elements['output-section'].dataset.console;
    if (!outcome) {
      elements.save.disabled = elements.copy.disabled = true;
      elements['output-section'].hidden = true;
      onShown();
      return;
    }
    // Shown from the first answer on, so that nothing below the results moves as they come.
    elements['output-section'].hidden = false;
    let part = outcome.kept;
    const whole = outcome.size === part.length;
    if (!whole) {
      // Cut after a whole line where there is one.
      const lineEnd = part.lastIndexOf(10, shownBytes - 1);
      part = part.subarray(0, lineEnd >= 0 ? lineEnd + 1 : Math.min(part.length, shownBytes));
      let lines = 0;
      for (let at = part.indexOf(10); at >= 0; at = part.indexOf(10, at + 1)) lines++;
      elements.note.textContent =
        'The output is ' +
        formatCount(outcome.size) +
        ' bytes: only its first ' +
        formatCount(part.length) +
        ' bytes (' +
        formatCount(lines) +
        ' lines) are shown here. Save output keeps all of it.';
      elements.note.hidden = false;
    }
    const text = asShown(part);
    const chartStart = text.indexOf('\n\n');
    // Each piece in its place, in order: the tables' blocks, the report, the text chart's blocks.
    function* pieces() {
      for (const block of blocks(chartStart >= 0 ? text.slice(0, chartStart + 2) : text))
        yield [elements.output, block];
      if (outcome.err.length > 0) {
        const report = document.createElement('span');
        report.className = 'report';
        report.textContent = asShown(outcome.err);
        yield [elements.output, report];
      }
      if (chartStart >= 0)
        for (const block of blocks(text.slice(chartStart + 2))) yield [elements['text-chart'], block];
    }
    const coming = pieces();
    (function fill() {
      if (shown !== shownCount) return;
      const until = performance.now() + fillMilliseconds;
      for (let next = coming.next(); !next.done; next = coming.next()) {
        next.value[0].append(next.value[1]);
        if (performance.now() > until) {
          later(fill);
          return;
        }
      }
      onShown();
    })();
    // After a failure only the report is offered: the output is empty then. An output larger
    // than the part kept is saved by running the data again, and is too large to copy.
    if (outcome.status === 0)
      offered = {what: 'output', bytes: whole ? outcome.kept : null, data: outcome.data, size: outcome.size};
    else if (outcome.err.length > 0) offered = {what: 'report', bytes: outcome.err};
    const what = offered ? offered.what : 'output';
    elements.save.textContent = 'Save ' + what;
    elements.copy.textContent = 'Copy ' + what;
    elements.save.disabled = !offered;
    elements.copy.disabled = !(offered && offered.bytes);
  }

  // A plan of machines machines, not three: the console tool has no output for it, said in one line.
  function onlyThree(machines) {
    show(null);
    elements['output-section'].hidden = false;
    // Only the heading and the note: no empty output, nothing to save or copy.
    elements['output-section'].dataset.console = 'none';
    elements.note.textContent =
      `The console output exists for three machines only (A, B and C); this sheet has ${formatCount(machines)}. ` +
      'The summary, chart, table and orders above are for all of them.';
    elements.note.hidden = false;
  }

  // Saves what is offered. The output is made again by the engine in a worker (it is the same
  // every time), in parts: streamed into a file the planner picks where the browser can and the
  // output is large, else put together in memory and downloaded, up to what a browser holds.
  async function save() {
    if (!offered) return;
    const what = offered;
    const fileName = 'flowshop-' + what.what + '.txt';
    if (what.bytes) {
      download(new Blob([what.bytes], {type: 'application/octet-stream'}), fileName);
      return;
    }
    const stream = what.size > streamAbove && typeof self.showSaveFilePicker === 'function';
    if (!stream && what.size > assembledMost) {
      elements.saving.textContent =
        `The output is ${formatCount(what.size)} bytes, more than this browser can put together in one ` +
        'file. The console tool writes all of it: run flowshop in the folder of data.txt, with its output ' +
        'sent to a file (flowshop > output.txt).';
      return;
    }
    if (saving) saving.stop();
    let file = null;
    try {
      if (stream) {
        const handle = await self.showSaveFilePicker({suggestedName: fileName});
        file = await handle.createWritable();
      }
    } catch (failure) {
      elements.saving.textContent =
        failure.name === 'AbortError' ? 'Not saved.' : `Not saved: ${failure.message || failure}.`;
      return;
    }
    elements.saving.textContent = 'Saving…';
    let written = Promise.resolve();
    const job = {kind: 'save', data: what.data, partBytes, progressEvery, assemble: !stream};
    job.most = assembledMost;
    const working = engineJob(job, answer => {
      if ('progress' in answer) {
        elements.saving.textContent = `Saving… ${megabytes(answer.progress)} of ${megabytes(what.size)}.`;
      } else if ('part' in answer) {
        written = written.then(() => file.write(answer.part));
      } else if ('done' in answer) {
        if (saving === working) saving = null;
        if (answer.tooLarge) {
          elements.saving.textContent = `Not saved: more than ${formatCount(assembledMost)} bytes.`;
        } else if (file) {
          written
            .then(() => file.close())
            .then(
              () => (elements.saving.textContent = `Saved ${formatCount(answer.size)} bytes.`),
              failure => (elements.saving.textContent = `Not saved: ${failure.message || failure}.`),
            );
        } else {
          download(answer.whole, fileName);
          elements.saving.textContent = `Saved ${formatCount(answer.size)} bytes.`;
        }
      } else {
        if (saving === working) saving = null;
        if (file) file.abort().catch(() => {});
        elements.saving.textContent = `Not saved: ${answer.failure || answer.unavailable}.`;
      }
    });
    saving = working;
  }

  async function copy() {
    if (!offered) return;
    // The tool's own text, CR LF line ends kept.
    const text = new TextDecoder().decode(offered.bytes);
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      // No clipboard access (an older browser, or a permission refused): the copy command, with
      // the text put in whole (a text area would turn each CR LF into LF).
      const put = copyEvent => {
        copyEvent.clipboardData.setData('text/plain', text);
        copyEvent.preventDefault();
      };
      document.addEventListener('copy', put);
      document.execCommand('copy');
      document.removeEventListener('copy', put);
    }
    elements.copied.textContent = offered.what === 'output' ? 'Output copied.' : 'Report copied.';
  }

  elements.save.addEventListener('click', save);
  elements.copy.addEventListener('click', copy);

  return {show, busy, onlyThree};
}
