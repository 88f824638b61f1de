// The notes on lines of data.txt that are not one job each, from the lines the engine hands over.

// lines: 3 numbers a job in file order (line of its first number, line of its last, 1 when words
// after its third number were dropped). Answers one note a job whose numbers are not one whole line.
export function lineNotes(lines) {
  const notes = [];
  for (let job = 0; job < lines.length / 3; job++) {
    // Read in place: a view a job costs more than the rest for 10,000 jobs.
    const first = lines[job * 3];
    const last = lines[job * 3 + 1];
    const dropped = lines[job * 3 + 2];
    if (first !== last)
      notes.push({
        line: first,
        text:
          `Line ${first} has fewer than three numbers: job ${job + 1} takes its last ` +
          `from line ${last}` +
          (dropped ? ', and the rest of that line is ignored.' : '.'),
      });
    else if (dropped)
      notes.push({
        line: first,
        text:
          `Line ${first} has more than three numbers: job ${job + 1} takes the ` +
          'first three, and the rest of the line is ignored.',
      });
  }
  return notes;
}
