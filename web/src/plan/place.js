// An invalid number the engine found in a plan's data text, said where the planner put it: the sheet's row, the
// machine's column and the cell ("Row 7, column B: 2,5 is not a whole number.").
import {looksLikeNumber, machines} from './header.js';
import {formatCount} from '../model/format.js';
import {standIn} from './sheet.js';

const utf8 = new TextEncoder();

// Which time of its line a token is, from the byte column the engine gives: the line's tokens are apart by one
// space each.
function machineAt(line, column) {
  let start = 1;
  const tokens = line.split(' ');
  for (let machine = 0; machine < tokens.length; machine++) {
    const end = start + utf8.encode(tokens[machine]).length;
    if (column < end) return machine;
    start = end + 1;
  }
  return tokens.length - 1;
}

// One bad token ({line, column, token}) as the job, the machine and what is wrong: a stand-in's own words, or
// the cell that is no whole number.
function told(plan, lines, bad) {
  const job = bad.line - 1;
  const machine = machineAt(lines[job] || '', bad.column);
  // A byte-order mark in a cell is shown, not taken as the decoder's own.
  const cell = new TextDecoder('utf-8', {ignoreBOM: true}).decode(bad.token);
  const own = cell === standIn ? plan.standIns.get(job * 3 + machine) : undefined;
  return {job, machine, cell, own};
}

// The engine's error for a plan made from a sheet ({line, column, token, others}) in one line: the first bad
// value, and any other cell of that row that is no whole number either.
export function badValueMessage(plan, error) {
  const lines = plan.data.split('\n', error.line);
  const first = told(plan, lines, error);
  if (first.own) return first.own;
  const row = formatCount(plan.rows[first.job]);
  // A token of a number's form that the reader refuses is too large for 32 bits.
  if (looksLikeNumber(first.cell))
    return (
      `Row ${row}, column ${machines[first.machine]}: ${first.cell} is out of range: ` +
      'a time is a whole number from -2147483648 to 2147483647.'
    );
  let said = `Row ${row}, column ${machines[first.machine]}: ${first.cell} is not a whole number`;
  for (const other of (error.others || []).map(bad => told(plan, lines, bad)))
    if (!other.own && other.job === first.job) said += `, nor is column ${machines[other.machine]}: ${other.cell}`;
  return said + '.';
}
