// A spreadsheet's text (a .csv or .tsv file, or cells pasted) made into a plan: the engine's own data text, one
// job a line, so that the engine's reader reads every number by its rules, with the jobs' names and the row each
// job came from. Papa Parse finds the delimiter and follows RFC 4180's quotes.
import papa from 'papaparse';
import {formatCount} from '../model/format.js';
import {layoutOf, machines, looksLikeNumber, trimmed} from './header.js';

const guessed = [',', ';', '\t'];
const delimiterWords = {',': 'commas', ';': 'semicolons', '\t': 'tabs'};
// Stands in the data text for a cell that cannot go to the engine as one token (empty, with blanks inside, or
// longer than the reader's 32 bytes): never a number, so the reader stops at it in its turn, and the plan says
// why in the cell's words.
export const standIn = '?';
const tokenMost = 32;

// The size of text in UTF-8, as the reader counts a token.
function byteLength(text) {
  let bytes = 0;
  for (let at = 0; at < text.length; at++) {
    const code = text.charCodeAt(at);
    // A surrogate pair, 4 bytes, counts 2 for each half.
    bytes += code < 0x80 ? 1 : code < 0x800 || (code >= 0xd800 && code < 0xe000) ? 2 : 3;
  }
  return bytes;
}

// Whether a trimmed cell still holds a byte the reader takes as a blank: it would be two tokens.
function hasBlank(value) {
  for (let at = 0; at < value.length; at++) if (value.charCodeAt(at) <= 32) return true;
  return false;
}

function plural(count, word) {
  return `${formatCount(count)} ${word}${count === 1 ? '' : 's'}`;
}

function listed(items) {
  return items.length === 1 ? items[0] : items.slice(0, -1).join(', ') + ' and ' + items[items.length - 1];
}

// The text read in parts of this many characters, each in a task of its own; the form is found in the first.
export const sliceCharacters = 1 << 14;

// How text is laid out ({delimiter, newline}: a comma, semicolon or tab, and the line end), from its first rows;
// null when they hold one cell each: then it is no spreadsheet but the console's own data.
export function formOf(text) {
  const probe = papa.parse(text.slice(0, sliceCharacters), {
    preview: 10,
    delimitersToGuess: guessed,
    skipEmptyLines: 'greedy',
  });
  if (probe.errors.some(error => error.code === 'UndetectableDelimiter')) return null;
  return {delimiter: probe.meta.delimiter, newline: probe.meta.linebreak};
}

// A plan: {data, count, names, rows, standIns, delimiter, form, notes, problem, flat}: the engine's data text,
// one job a line; the jobs' names in file order (null without a name column); the row of each job; the stand-ins'
// words by job * 3 + machine; the delimiter; one line on the form read; the notes, one line each; a problem that
// stops the plan (in one line, or null); and whether each row is one line of the text.
//
// Builds a plan from the rows of cells of a sheet whose cells are apart by delimiter, handed over in order, all
// at once or a part at a time (add), then finish. Rows are counted from 1 as a spreadsheet shows them, blank ones
// included; a row whose cells are all blank is skipped.
export function sheetBuilder(delimiter) {
  const lines = [];
  const names = [];
  const rows = [];
  const standIns = new Map();
  const emptyNames = [];
  let layout = null;
  let heads = null;
  let rowNumber = 0;
  let problem = null;
  let need = 0;

  function standInFor(job, machine, said) {
    standIns.set(job * 3 + machine, said);
    return standIn;
  }

  // The token for one time cell, or a stand-in with the reason.
  function token(cell, job, machine) {
    const value = trimmed(cell);
    if (value !== '' && !hasBlank(value) && (value.length <= tokenMost / 3 || byteLength(value) <= tokenMost))
      return value;
    const where = `Row ${formatCount(rowNumber)}, column ${machines[machine]}: `;
    let said;
    if (value === '') said = `Row ${formatCount(rowNumber)} has no time in column ${machines[machine]}.`;
    else if (hasBlank(value) || !looksLikeNumber(value)) said = where + value + ' is not a whole number.';
    else said = where + `${value} is longer than ${tokenMost} characters, the most a number may have.`;
    return standInFor(job, machine, said);
  }

  function addRow(cells) {
    rowNumber++;
    if (problem || cells.every(cell => trimmed(cell) === '')) return;
    if (!layout) {
      layout = layoutOf(cells);
      if (layout.problem) {
        problem = layout.problem;
        return;
      }
      need = Math.max(layout.name, ...layout.times) + 1;
      if (layout.header) {
        heads = cells;
        return;
      }
    }
    const job = names.length;
    rows.push(rowNumber);
    if (layout.name >= 0) {
      const jobName = (cells[layout.name] || '').trim();
      if (jobName === '') emptyNames.push(rowNumber);
      names.push(jobName);
    } else names.push('');
    const tokens = layout.times.map((column, machine) =>
      column < cells.length
        ? token(cells[column], job, machine)
        : standInFor(
            job,
            machine,
            `Row ${formatCount(rowNumber)} has ${plural(cells.length, 'cell')}; a job needs ${need}: ` +
              (layout.name >= 0 ? 'a name and its times on A, B and C.' : 'its times on A, B and C.'),
          ),
    );
    lines.push(tokens.join(' ') + '\n');
  }

  return {
    add(cellRows) {
      for (const cells of cellRows) addRow(cells);
    },
    // A quoted cell never closed (Papa Parse's MissingQuotes), at a row counted from 1.
    unclosed(row) {
      if (!problem) problem = `Row ${formatCount(row)} opens a quoted cell that is never closed: a " is missing.`;
    },
    // lineCount: the text's lines; a row is a line of the text when there are as many rows.
    finish(lineCount) {
      const flat = rowNumber === lineCount;
      return {...planOf({delimiter, layout, heads, lines, names, rows, standIns, emptyNames, problem}), flat};
    },
  };
}

function planOf({delimiter, layout, heads, lines, names, rows, standIns, emptyNames, problem}) {
  const count = problem ? 0 : rows.length;
  const named = Boolean(layout && layout.name >= 0);
  const notes = [];
  if (layout && layout.note) notes.push(layout.note);
  if (named) {
    if (emptyNames.length > 0)
      notes.push(
        emptyNames.length === 1
          ? `Row ${formatCount(emptyNames[0])} has no name: its job is shown by its number.`
          : `Rows ${listed(
              emptyNames
                .slice(0, 3)
                .map(formatCount)
                .concat(emptyNames.length > 3 ? [`${formatCount(emptyNames.length - 3)} more`] : []),
            )} have no name: their jobs are shown by their numbers.`,
      );
    const duplicate = duplicates(names, rows);
    if (duplicate) notes.push(duplicate);
  }
  let columns;
  if (!layout) columns = '';
  else if (heads) {
    const at = (named ? [layout.name] : []).concat(layout.times);
    columns = 'from columns ' + at.map(column => trimmed(heads[column] || '') || `column ${column + 1}`).join(', ');
  } else columns = `from columns 1 to ${named ? 4 : 3}, no header row`;
  const form =
    plural(count, 'job') +
    (named ? ' with names' : '') +
    (columns ? ', ' + columns : '') +
    ` (cells apart by ${delimiterWords[delimiter]}).`;
  return {
    data: problem ? '' : lines.join(''),
    count,
    names: named && !problem ? names : null,
    rows: Int32Array.from(problem ? [] : rows),
    standIns,
    delimiter,
    form,
    notes,
    problem,
  };
}

// One line on names given to more than one job, or null: such names are allowed, said once.
function duplicates(names, rows) {
  const first = new Map();
  const twice = new Map();
  names.forEach((jobName, job) => {
    if (jobName === '') return;
    if (!first.has(jobName)) first.set(jobName, job);
    else if (!twice.has(jobName)) twice.set(jobName, [first.get(jobName), job]);
    else twice.get(jobName).push(job);
  });
  if (twice.size === 0) return null;
  const [shared, jobs] = twice.entries().next().value;
  const others = twice.size - 1;
  return (
    `${twice.size === 1 ? 'One name is' : plural(twice.size, 'name') + ' are'} given to more than one job: ` +
    `${shared} (rows ${listed(jobs.map(job => formatCount(rows[job])))})` +
    (others > 0 ? ` and ${plural(others, 'other')}` : '') +
    '. An order typed with such a name is refused as ambiguous; type its job number instead.'
  );
}

// The rows of a part of the sheet handed to builder, up to a quoted cell never closed; before: the rows of the
// parts before. Answers whether the sheet goes on.
function handOver(builder, parsed, before) {
  const unclosed = parsed.errors.find(error => error.code === 'MissingQuotes');
  builder.add(unclosed ? parsed.data.slice(0, unclosed.row) : parsed.data);
  if (unclosed) builder.unclosed(before + unclosed.row + 1);
  return !unclosed;
}

// The lines of text that ends its lines with newline, the last one unended or empty.
function linesOf(text, newline) {
  let count = 1;
  for (let at = text.indexOf(newline); at >= 0; at = text.indexOf(newline, at + newline.length)) count++;
  return count;
}

// The plan of a spreadsheet's whole text at once; null when the text holds one cell a row: no spreadsheet, but
// the console's own data. A byte-order mark at its start is passed over.
export function readSheet(text) {
  const form = formOf(text);
  if (form === null) return null;
  const builder = sheetBuilder(form.delimiter);
  handOver(builder, papa.parse(text, form), 0);
  return builder.finish(linesOf(text, form.newline));
}

// readSheet's plan, read a part at a time so that no task of the page's thread is long: each part after
// later(step) (a task of its own: setTimeout by default). done(plan) gets the plan, or null for no spreadsheet.
// Answers stop(), after which done is never called.
export function readSheetInSlices(text, done, later = step => setTimeout(step)) {
  let stopped = false;
  const reading = {stop: () => (stopped = true)};
  const form = formOf(text);
  if (form === null) {
    later(() => stopped || done(null));
    return reading;
  }
  const builder = sheetBuilder(form.delimiter);
  let before = 0;
  // The first part in a task after the one that found the form.
  later(() => {
    if (stopped) return;
    papa.parse(text, {
      ...form,
      chunkSize: sliceCharacters,
      chunk(parsed, parser) {
        if (stopped || !handOver(builder, parsed, before)) {
          parser.abort();
          return;
        }
        before += parsed.data.length;
        parser.pause();
        later(() => (stopped ? parser.abort() : parser.resume()));
      },
      complete() {
        if (!stopped) done(builder.finish(linesOf(text, form.newline)));
      },
    });
  });
  return reading;
}

// Whether text pasted is a spreadsheet's cells that only the page reads (cells apart by tabs, with a header or
// names), not the console's data, which reads tabs as blanks.
export function pastedSheet(text) {
  const form = formOf(text);
  if (form === null || form.delimiter !== '\t') return false;
  const first = papa.parse(text.slice(0, sliceCharacters), {...form, preview: 1}).data[0] || [];
  const layout = layoutOf(first);
  return layout.header || layout.name >= 0;
}
