// flowshop's page: runs data.txt in the engine's Web Worker and shows its output, summary, chart and table.
// It reads what engine.js, derive.js, chart.js, files.js, table.js, runs.js and orders.js put in the namespace
// `flowshop` the page's scripts share, and gives orders.js showOrder, which draws another order in the chart and
// the table.
'use strict';

(function (flowshop) {
  // A larger output is shown only in part, and only that part is kept: the page stays quick, and
  // saving runs the engine again to write every byte.
  const shownBytes = 1 << 20;
  // How often the worker tells how much it has written.
  const progressBytes = 1 << 24;
  // Saving: the parts the worker hands over, the size above which the output is streamed into a
  // file the planner picks (where the browser can), and the most it assembles in memory.
  const partBytes = 1 << 23;
  const streamAbove = 1 << 26;
  const assembledMost = 1 << 30;
  // A run shows its Stop button once it has worked this long (ms), so that quick runs do not flash it.
  const stopAfter = 300;
  // The out-of-date mark waits this long (ms) after an edit that runs by itself.
  const staleAfter = 500;
  // Edits of data up to this size run by themselves once typing pauses (a burst of keys is one run);
  // larger data waits for Run.
  const liveBytes = 8192;
  const livePause = 20;
  // The working order is written out up to this many jobs; the table holds the rest.
  const orderShown = 60;

  // The elements of index.html the page uses, by id (tests/web/ids_test.js checks them against it).
  const elementIds = [
    'data',
    'backdrop',
    'run',
    'stop',
    'file',
    'loaded',
    'status',
    'stale',
    'problem',
    'notes',
    'summary',
    'order',
    'makespan',
    'machines',
    'chart-section',
    'save-svg',
    'save-png',
    'view-jobs',
    'view-machines',
    'zoom-in',
    'zoom-out',
    'zoom-fit',
    'pan-earlier',
    'pan-later',
    'range',
    'range-from',
    'range-to',
    'save-scope',
    'save-csv',
    'tip',
    'gantt',
    'times-section',
    'times',
    'output-section',
    'save',
    'copy',
    'copied',
    'saving',
    'note',
    'output',
    'text-chart',
  ];
  const elements = {};
  for (const id of elementIds) elements[id] = document.getElementById(id);

  // What the status says, for scripts and tests as data-state on #status: starting (in index.html),
  // working, done (with data-exit, the exit status), waiting (for Run), stopped, failed (the engine) or
  // refused (a file refused took the data shown with it).
  // said: text, or a node of text and the exit status.
  function setStatus(said, state) {
    elements.status.replaceChildren(said);
    elements.status.dataset.state = state;
  }

  // The bytes of a file opened or dropped, exact (CR LF and Ctrl-Z included) until the text is edited.
  let loadedBytes = null;
  let liveTimer = 0;
  // The run working ({job, from, data, planned}), and the data the results shown were made from
  // ({text, bytes}: the text area's text and the file's bytes, if any).
  let current = null;
  let shownFrom = null;
  let stopTimer = 0;
  let staleTimer = 0;
  // What Save and Copy offer from the last run, the save working, and the chart and table drawn.
  let offered = null;
  let saving = null;
  let chart = null;
  let table = null;

  function megabytes(size) {
    return (size / 1048576).toFixed(1) + ' MB';
  }

  function formatCount(value) {
    return value.toLocaleString('en');
  }

  function show(element, visible) {
    element.hidden = !visible;
  }

  function engineUnavailable(reason) {
    setStatus('The engine could not start: ' + reason + '. Reload the page to try again.', 'failed');
  }

  // The data as it is now: the text area's text, and the file's bytes while it is unedited.
  function dataNow() {
    return {text: elements.data.value, bytes: loadedBytes};
  }

  // Runs the data as it is now. A run still working is obsolete: it is stopped first.
  function run() {
    clearTimeout(liveTimer);
    stopRun();
    const from = dataNow();
    const data = from.bytes || new TextEncoder().encode(from.text);
    const working = {from, data, planned: false, kept: null};
    const job = {kind: 'run', data, keep: shownBytes, progressEvery: progressBytes};
    working.job = flowshop.engineJob(job, answer => heard(working, answer));
    current = working;
    setStatus('Working…', 'working');
    elements.output.setAttribute('aria-busy', 'true');
    clearTimeout(stopTimer);
    stopTimer = setTimeout(() => show(elements.stop, current !== null), stopAfter);
  }

  // Ends the run working, if any, and gets a fresh engine ready. Answers whether there was one.
  function stopRun() {
    if (!current) return false;
    current.job.stop();
    ended();
    flowshop.prepareEngine(engineUnavailable);
    return true;
  }

  function ended() {
    current = null;
    clearTimeout(stopTimer);
    show(elements.stop, false);
    elements.output.removeAttribute('aria-busy');
  }

  // Each step that may be long goes in a task of its own, after the screen has shown the last one.
  function later(step) {
    if (document.hidden) setTimeout(step);
    else requestAnimationFrame(() => setTimeout(step));
  }

  // What the run's worker tells: its progress, the plan, the output's first part, the end or a failure.
  function heard(working, answer) {
    if (working !== current) return;
    if ('progress' in answer) {
      setStatus(
        (working.planned ? 'Planned; writing the console output: ' : 'Working… ') +
          megabytes(answer.progress) +
          ' written so far.',
        'working',
      );
    } else if ('planned' in answer) {
      working.planned = true;
      showResults(answer.planned, working.from);
      // The search for a better order starts with the rule's plan shown, in a worker of its own.
      if (flowshop.orders) flowshop.orders.planned(answer.planned, working.data);
      setStatus('Planned; writing the console output…', 'working');
    } else if ('kept' in answer && !('done' in answer)) {
      working.kept = answer.kept;
    } else if ('unavailable' in answer) {
      ended();
      engineUnavailable(answer.unavailable);
      updateStale();
    } else if ('failure' in answer) {
      ended();
      setStatus('The engine failed: ' + answer.failure + '. Edit the data or press Run to try again.', 'failed');
      if (flowshop.orders) flowshop.orders.planned(null);
      flowshop.prepareEngine(engineUnavailable);
      updateStale();
    } else {
      ended();
      const outcome = {...answer, kept: answer.kept || working.kept, data: working.data};
      // A plan shown already is the one the end brings, unless the chart then failed.
      if (!working.planned || answer.status !== 0) {
        showResults(answer.figures, working.from);
        if (flowshop.orders) flowshop.orders.planned(answer.status === 0 ? answer.figures : null, working.data);
      }
      later(() => {
        // A run started since is what the status and output are about now.
        if (current) return;
        showOutput(outcome);
        elements.status.dataset.exit = answer.status;
        setStatus(statusWords(answer), 'done');
      });
    }
  }

  // The summary and chart at once, the table in the next step; from now on they are the data's from.
  function showResults(figures, from) {
    showFigures(figures);
    shownFrom = from;
    updateStale();
    later(showTimes);
  }

  function stopPressed() {
    const working = current;
    if (!stopRun()) return;
    setStatus(
      working.planned
        ? 'Stopped while writing the console output: the plan above is complete. Press Run to run again.'
        : 'Stopped. Press Run to run again.',
      'stopped',
    );
    updateStale();
  }

  // Whether the data differs from what the results shown were made from.
  function isStale() {
    if (!shownFrom) return false;
    return shownFrom.bytes
      ? shownFrom.bytes !== loadedBytes
      : loadedBytes !== null || shownFrom.text !== elements.data.value;
  }

  // Marks the results out of date, or not; after an edit that runs by itself, only when its run
  // has not made them current after a while.
  function updateStale(soon) {
    clearTimeout(staleTimer);
    if (soon) {
      staleTimer = setTimeout(updateStale, staleAfter);
      return;
    }
    const stale = isStale();
    show(elements.stale, stale);
    document.body.classList.toggle('stale', stale);
  }

  // Text as a console shows it: a CR LF line end is one line break in the page.
  function asShown(bytes) {
    return new TextDecoder().decode(bytes).replace(/\r\n/g, '\n');
  }

  // What a run did, in a planner's words first; then, smaller, the exit status the console tool ends with.
  function statusWords(answer) {
    const figures = answer.figures || {};
    const count = figures.endTimes ? figures.endTimes.length / 3 : 0;
    let said;
    if (answer.status === 0 && count === 0) said = 'No jobs to plan: the data holds no numbers.';
    else if (answer.status === 0)
      said = `Planned ${formatCount(count)} job${count === 1 ? '' : 's'}; all done at ${formatCount(
        flowshop.derive(figures.ordered, figures.endTimes).makespan,
      )}.`;
    else if (figures.error) said = `Line ${figures.error.line} has something that is not a whole number.`;
    else said = 'The run failed: ' + (asShown(answer.err).trim().split('\n').pop() || 'no report') + '';
    const exit = document.createElement('small');
    exit.className = 'exit';
    exit.textContent =
      answer.status === 0
        ? 'Exit status 0, as the console tool ends.'
        : `Exit status ${answer.status}, as the console tool ends; its report is below.`;
    const words = document.createDocumentFragment();
    words.append(said + ' ', exit);
    return words;
  }

  // The console's bytes: the tables (or the report) and the text chart, which starts after the
  // first blank line. outcome: the run's status, output size, report (err), the output's first
  // bytes (kept) and the data it ran; null for none.
  function showOutput(outcome) {
    elements.output.textContent = '';
    elements['text-chart'].textContent = '';
    elements.copied.textContent = '';
    elements.saving.textContent = '';
    offered = null;
    show(elements.note, false);
    if (!outcome) {
      elements.save.disabled = elements.copy.disabled = true;
      return;
    }
    // Shown from the first answer on, so that nothing below the results moves as they come.
    show(elements['output-section'], true);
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
      show(elements.note, true);
    }
    const text = asShown(part);
    const chartStart = text.indexOf('\n\n');
    elements.output.append(chartStart >= 0 ? text.slice(0, chartStart + 2) : text);
    if (chartStart >= 0) elements['text-chart'].append(text.slice(chartStart + 2));
    if (outcome.err.length > 0) {
      const report = document.createElement('span');
      report.className = 'report';
      report.textContent = asShown(outcome.err);
      elements.output.append(report);
    }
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

  // The summary, the problem and notes, the chart and the table, all from the engine's figures.
  function showFigures(figures) {
    markLine(0);
    elements.problem.textContent = '';
    elements.notes.textContent = '';
    const problem = figures && figures.error;
    if (problem) {
      elements.problem.append(problemText(problem));
      markLine(problem.line);
    }
    show(elements.problem, Boolean(problem));
    if (problem) elements.data.setAttribute('aria-invalid', 'true');
    else elements.data.removeAttribute('aria-invalid');
    const notes = figures && figures.lines ? flowshop.lineNotes(figures.lines) : [];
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
    show(elements.notes, notes.length > 0);
    // A plan handed over while the run goes on has no status yet.
    const planned = figures && (figures.status === 0 || figures.status === null) && figures.ordered && figures.endTimes;
    show(elements.summary, Boolean(planned));
    show(elements['chart-section'], Boolean(planned) && figures.endTimes.length > 0);
    show(elements['times-section'], Boolean(planned) && figures.endTimes.length > 0);
    chart = null;
    elements.gantt.textContent = '';
    if (!planned) return;
    showSummary(figures.ordered, drawPlan(figures.ordered, figures.endTimes));
  }

  // A plan in the chart (ordered and endTimes as the engine's figures give them): the rule's after a run, or
  // another order the planner picks. Answers the plan's derived figures.
  function drawPlan(ordered, endTimes) {
    chart = null;
    elements.gantt.textContent = '';
    const derived = flowshop.derive(ordered, endTimes);
    if (derived.count === 0) return derived;
    chart = flowshop.ganttChart(elements.gantt, elements.tip, ordered, endTimes, derived, {
      view: elements['view-machines'].checked ? 'machines' : 'jobs',
      onRange: showRange,
    });
    chart.draw();
    return derived;
  }

  // orders.js's way to show an order in the chart and in the table of starts and ends.
  flowshop.showOrder = function showOrder(ordered, endTimes) {
    drawPlan(ordered, endTimes);
    showTimes();
  };

  // The range the chart shows, in its two boxes (whole numbers where they are whole).
  function showRange(from, to, whole) {
    const rounded = time => String(Math.round(time * 100) / 100);
    elements['range-from'].value = rounded(from);
    elements['range-to'].value = rounded(to);
    elements['range-from'].min = elements['range-to'].min = whole.from;
    elements['range-from'].max = elements['range-to'].max = whole.to;
    elements['zoom-fit'].disabled = from <= whole.from && to >= whole.to;
  }

  // Whether Bytes start with UTF-8's byte-order mark, which the tool reads as part of a number.
  function startsWithMark(bytes) {
    return bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf;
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

  function showSummary(ordered, derived) {
    const numbers = [];
    for (let job = 0; job < Math.min(derived.count, orderShown); job++) numbers.push(ordered[job * 4 + 3]);
    elements.order.textContent =
      derived.count === 0
        ? 'no jobs'
        : numbers.join(' → ') +
          (derived.count > orderShown
            ? ` → … (${formatCount(derived.count - orderShown)} more jobs; the table below lists all)`
            : '');
    elements.makespan.textContent = 'All jobs done at ' + formatCount(derived.makespan) + '.';
    elements.machines.innerHTML = flowshop.machines
      .map(
        (letter, machine) =>
          `<tr><th scope="row">${letter}</th><td>${formatCount(derived.busy[machine])}</td>` +
          `<td>${formatCount(derived.idle[machine])}</td></tr>`,
      )
      .join('');
  }

  // The table of starts and ends, from the chart's figures (none without a chart), drawn in windows.
  function showTimes() {
    table = null;
    elements.times.tBodies[0].textContent = '';
    if (!chart) return;
    table = flowshop.timesTable(elements.times, chart.ordered, chart.endTimes, chart.derived);
    table.draw();
  }

  function download(blob, fileName) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = fileName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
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
    const job = {kind: 'save', data: what.data, partBytes, progressEvery: progressBytes, assemble: !stream};
    job.most = assembledMost;
    const working = flowshop.engineJob(job, answer => {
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
    edited(false);
  }

  // A file refused: said in place of what was said of the last one. A file's text shown before goes,
  // and its results with it; typed data stays, with its results.
  function refused(said) {
    elements.loaded.textContent = said;
    if (!loadedBytes) return;
    loadedBytes = null;
    delete elements.loaded.dataset.opened;
    clearTimeout(liveTimer);
    stopRun();
    shownFrom = null;
    updateStale();
    elements.data.value = '';
    showFigures(null);
    showTimes();
    showOutput(null);
    show(elements['output-section'], false);
    setStatus('No results: open a text file, or type the jobs.', 'refused');
  }

  // After an edit or a load: run after a pause when the data is small enough, else wait for Run.
  // A run still working is for other data now: it stops.
  function edited(typed) {
    if (typed) {
      loadedBytes = null;
      elements.loaded.textContent = '';
      delete elements.loaded.dataset.opened;
      markLine(0);
    }
    if (flowshop.orders) flowshop.orders.changed();
    clearTimeout(liveTimer);
    stopRun();
    const size = loadedBytes ? loadedBytes.length : elements.data.value.length;
    const live = size <= liveBytes;
    if (live) liveTimer = setTimeout(run, typed ? livePause : 0);
    else setStatus(`Press Run to see the results: data over ${formatCount(liveBytes)} bytes waits for it.`, 'waiting');
    updateStale(live);
  }

  elements.run.addEventListener('click', run);
  elements.stop.addEventListener('click', stopPressed);
  elements.save.addEventListener('click', save);
  elements.copy.addEventListener('click', copy);
  // The chart as a file: its view, the whole plan or the times in view.
  function chartFile() {
    const range = elements['save-scope'].value === 'view' ? chart.range() : null;
    return flowshop.chartFile(chart, chart.view(), range);
  }
  elements['save-svg'].addEventListener('click', () => {
    if (chart) download(flowshop.svgFile(chartFile()), 'flowshop-chart.svg');
  });
  elements['save-png'].addEventListener('click', () => {
    if (chart) flowshop.pngFile(chartFile(), png => png && download(png, 'flowshop-chart.png'));
  });
  elements['save-csv'].addEventListener('click', () => {
    if (chart)
      download(new Blob([flowshop.timesCsv(chart.ordered, chart.endTimes)], {type: 'text/csv'}), 'flowshop-times.csv');
  });
  for (const view of ['view-jobs', 'view-machines'])
    elements[view].addEventListener('change', () => chart && chart.setView(elements[view].value));
  elements['zoom-in'].addEventListener('click', () => chart && chart.zoom(0.5));
  elements['zoom-out'].addEventListener('click', () => chart && chart.zoom(2));
  elements['zoom-fit'].addEventListener('click', () => chart && chart.fit());
  elements['pan-earlier'].addEventListener('click', () => chart && chart.pan(-0.5));
  elements['pan-later'].addEventListener('click', () => chart && chart.pan(0.5));
  elements.range.addEventListener('submit', submitted => {
    submitted.preventDefault();
    const from = Number(elements['range-from'].value);
    const to = Number(elements['range-to'].value);
    if (chart && elements['range-from'].value !== '' && elements['range-to'].value !== '')
      chart.show(Math.min(from, to), Math.max(from, to));
  });
  // On paper the chart and the table have every row.
  const printing = () => {
    if (chart) chart.drawAll();
    if (table) table.drawAll();
  };
  window.addEventListener('beforeprint', printing);
  window.addEventListener('afterprint', () => {
    if (chart) chart.drawVisible(true);
    if (table) table.drawVisible(true);
  });
  matchMedia('print').addEventListener('change', media => media.matches && printing());
  elements.file.addEventListener('change', () => load(elements.file.files[0]));
  elements.data.addEventListener('input', () => edited(true));
  elements.data.addEventListener('scroll', followScroll);
  elements.gantt.addEventListener('scroll', () => chart && chart.drawVisible(), {passive: true});
  let tableFrame = 0;
  elements.times.parentElement.addEventListener(
    'scroll',
    () => {
      if (table && !tableFrame)
        tableFrame = requestAnimationFrame(() => {
          tableFrame = 0;
          if (table) table.drawVisible();
        });
    },
    {passive: true},
  );
  for (const kind of ['keydown', 'pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'wheel'])
    elements.gantt.addEventListener(kind, chartEvent => chart && chart.handle(chartEvent), {passive: false});
  for (const kind of ['mouseover', 'focusin'])
    elements.gantt.addEventListener(kind, pointed => {
      if (chart && pointed.target.id && pointed.target.id.startsWith('bar-')) chart.showTip(pointed.target);
    });
  for (const kind of ['mouseleave', 'focusout']) elements.gantt.addEventListener(kind, () => show(elements.tip, false));
  let resizeTimer = 0;
  window.addEventListener('resize', () => {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(() => {
      if (chart) chart.resized();
      if (table) table.drawVisible();
    }, 150);
  });
  document.addEventListener('keydown', keyEvent => {
    if (keyEvent.key === 'Enter' && (keyEvent.ctrlKey || keyEvent.metaKey)) {
      keyEvent.preventDefault();
      run();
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

  // Over HTTP(S) the page installs and then works offline; from file:// service workers do not run.
  if (location.protocol.startsWith('http') && 'serviceWorker' in navigator) {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  flowshop.prepareEngine(engineUnavailable);
  run();
})((self.flowshop = self.flowshop || {}));
