// The files a plan is saved as: the planner's CSV (names and times under a header, read back to the same plan)
// and the console's data.txt (the times alone).
import papa from 'papaparse';

// The CSV of jobs (A, B, C and Num per job, as the engine's figures give them) in their order there, each named
// by jobName (labels.js's namer); a header, CR LF line ends, cells quoted where they hold a comma, a quote or a line break.
export function planCsv(jobs, jobName) {
  const rows = [['Name', 'A', 'B', 'C']];
  for (let at = 0; at < jobs.length; at += 4) rows.push([jobName(jobs[at + 3]), jobs[at], jobs[at + 1], jobs[at + 2]]);
  return papa.unparse(rows, {newline: '\r\n', quotes: false}) + '\r\n';
}

// data.txt of jobs in their order there: three times a line, as the console's example writes them.
export function dataText(jobs) {
  const lines = [];
  for (let at = 0; at < jobs.length; at += 4) lines.push(`${jobs[at]} ${jobs[at + 1]} ${jobs[at + 2]}\r\n`);
  return lines.join('');
}
