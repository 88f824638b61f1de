// The data: the text box with its mark on a bad number's line, the problem and the notes on odd
// lines beside it, Run and Stop, and the files opened or dropped.
import {formatCount} from '../model/format.js';
import {lineNotes} from '../model/notes.js';
import {elementsById} from './elements.js';

const elementIds = ['data', 'backdrop', 'run', 'stop', 'file', 'loaded', 'problem', 'notes'];

// Whether bytes start with UTF-8's byte-order mark, which the tool reads as part of a number.
function startsWithMark(bytes) {
  return bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf;
}

// on: {edited(typed), run(), stop(), refused()}: the data changed (typed, or a file opened), Run
// (the button or Ctrl+Enter), Stop, and a file refused that took the data shown with it.
export function inputView(on) {
  const elements = elementsById(elementIds);
  // The bytes of a file opened or dropped, exact (CR LF and Ctrl-Z included) until the text is edited.
  let loadedBytes = null;

  // The data as it is now: the text area's text, and the file's bytes while it is unedited.
  function data() {
    return {text: elements.data.value, bytes: loadedBytes};
  }

  // The data's size, in bytes for a file and in characters for text.
  function size() {
    return loadedBytes ? loadedBytes.length : elements.data.value.length;
  }

  // Text put into the box from elsewhere (the page's address): as if typed, without an edit.
  function setText(text) {
    elements.data.value = text;
  }

  function problemText(problem) {
    const token = problem.token;
    const marked = startsWithMark(token);
    const part = document.createDocumentFragment();
    const code = document.createElement('code');
    code.textContent = new TextDecoder().decode(marked ? token.subarray(3) : token);
    part.append(`Line ${problem.line}, column ${problem.column}: `);
    if (marked) part.append('the file starts with a byte-order mark, an invisible mark some editors write, so ');
    part.append(code, ' is not a whole number.');
    if (marked) part.append(' Save the file as plain text without the mark.');
    return part;
  }

  // Marks a line of the text box (1 the first, 0 none) on a layer behind the text.
  function markLine(line) {
    elements.backdrop.textContent = '';
    if (line <= 0) return;
    const lines = elements.data.value.split('\n');
    const mark = document.createElement('mark');
    mark.textContent = (lines[line - 1] || '') + ' ';
    elements.backdrop.append(
      lines
        .slice(0, line - 1)
        .map(text => text + '\n')
        .join(''),
      mark,
      '\n' + lines.slice(line).join('\n'),
    );
    followScroll();
  }

  function followScroll() {
    elements.backdrop.scrollTop = elements.data.scrollTop;
    elements.backdrop.scrollLeft = elements.data.scrollLeft;
  }

  // The problem and the notes of a run's figures (null for none), and the mark on the problem's line.
  function showMarks(figures) {
    markLine(0);
    elements.problem.textContent = '';
    elements.notes.textContent = '';
    const problem = figures && figures.error;
    if (problem) {
      elements.problem.append(problemText(problem));
      markLine(problem.line);
    }
    elements.problem.hidden = !problem;
    if (problem) elements.data.setAttribute('aria-invalid', 'true');
    else elements.data.removeAttribute('aria-invalid');
    const notes = figures && figures.lines ? lineNotes(figures.lines) : [];
    for (const note of notes.slice(0, 5)) {
      const item = document.createElement('li');
      item.textContent = note.text;
      elements.notes.append(item);
    }
    if (notes.length > 5) {
      const item = document.createElement('li');
      item.textContent = formatCount(notes.length - 5) + ' more lines like these.';
      elements.notes.append(item);
    }
    elements.notes.hidden = notes.length === 0;
  }

  function showStop(visible) {
    elements.stop.hidden = !visible;
  }

  // A file opened or dropped: its exact bytes run, unless it is no text at all.
  // The name of the file whose bytes are the data is data-opened on #loaded.
  async function load(file) {
    elements.file.value = '';
    if (!file) return;
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (failure) {
      refused(`${file.name} could not be read: ${failure.message || failure}`);
      return;
    }
    const utf16 = (bytes[0] === 0xff && bytes[1] === 0xfe) || (bytes[0] === 0xfe && bytes[1] === 0xff);
    if (utf16 || bytes.subarray(0, 1024).includes(0)) {
      refused(
        utf16
          ? `${file.name} is in UTF-16, which the console tool cannot read. Save it as UTF-8 or ANSI text in ` +
              'your editor (Save as, then Encoding), and open it again.'
          : `${file.name} is not a text file: its first bytes hold NUL bytes. Open a text file with three ` +
              'numbers a line.',
      );
      return;
    }
    elements.data.value = new TextDecoder('utf-8', {ignoreBOM: true}).decode(bytes);
    loadedBytes = bytes;
    elements.loaded.dataset.opened = file.name;
    let said = `Opened ${file.name} (${formatCount(bytes.length)} bytes).`;
    if (startsWithMark(bytes))
      said += ' The file starts with a byte-order mark, which the console tool reads as part of the first number.';
    elements.loaded.textContent = said;
    on.edited(false);
  }

  // A file refused: said in place of what was said of the last one. A file's text shown before goes,
  // and its results with it; typed data stays, with its results.
  function refused(said) {
    elements.loaded.textContent = said;
    if (!loadedBytes) return;
    loadedBytes = null;
    delete elements.loaded.dataset.opened;
    elements.data.value = '';
    on.refused();
  }

  elements.run.addEventListener('click', () => on.run());
  elements.stop.addEventListener('click', () => on.stop());
  elements.file.addEventListener('change', () => load(elements.file.files[0]));
  elements.data.addEventListener('input', () => {
    loadedBytes = null;
    elements.loaded.textContent = '';
    delete elements.loaded.dataset.opened;
    markLine(0);
    on.edited(true);
  });
  elements.data.addEventListener('scroll', followScroll);
  document.addEventListener('keydown', keyEvent => {
    if (keyEvent.key === 'Enter' && (keyEvent.ctrlKey || keyEvent.metaKey)) {
      keyEvent.preventDefault();
      on.run();
    }
  });
  // A file dropped anywhere on the page is loaded, not opened by the browser in its place.
  document.addEventListener('dragover', dragEvent => {
    dragEvent.preventDefault();
    elements.data.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => elements.data.classList.remove('dropping'));
  document.addEventListener('drop', dragEvent => {
    dragEvent.preventDefault();
    elements.data.classList.remove('dropping');
    load(dragEvent.dataTransfer.files[0]);
  });

  return {data, size, setText, showMarks, showStop};
}
