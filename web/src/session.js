// The page's runs: an edit that runs by itself once typing pauses, Run and Stop, and each answer of
// the run's worker handed to the views as it comes; the mark that the results are for earlier data.
import {megabytes, formatCount} from './model/format.js';
import {engineJob, prepareEngine, progressBytes} from './engine/runs.js';
import {orderFigures} from './engine/figures.js';
import {planOf} from './model/plan.js';
import {shownBytes} from './views/output.js';
import {later} from './views/later.js';

// A run shows its Stop button once it has worked this long (ms), so that quick runs do not flash it.
const stopAfter = 300;
// The out-of-date mark waits this long (ms) after an edit that runs by itself.
const staleAfter = 500;
// Edits of data up to this size run by themselves once typing pauses (a burst of keys is one run);
// larger data waits for Run.
const liveBytes = 8192;
const livePause = 20;

// views: {input, statusLine, output, results}: results.show(plan, figures, data) shows a run's plan model
// (null for none) with its figures (the problem, the lines) and data, results.failed() hears that the
// engine failed, results.changed() that the data changed, and results.stale(outOfDate) whether the
// results shown are for other data than the text's, as the page's out-of-date mark says.
export function session({input, statusLine, output, results}) {
  let liveTimer = 0;
  // The run working ({job, from, data, planned, kept}), and the data the results shown were made from
  // ({text, bytes}: the text area's text and the file's bytes, if any).
  let current = null;
  let shownFrom = null;
  let stopTimer = 0;
  let staleTimer = 0;

  function engineUnavailable(reason) {
    statusLine.say('The engine could not start: ' + reason + '. Reload the page to try again.', 'failed');
  }

  // Runs the data as it is now. A run still working is obsolete: it is stopped first.
  function run() {
    clearTimeout(liveTimer);
    stopRun();
    const from = input.data();
    const data = from.bytes || new TextEncoder().encode(from.text);
    const working = {from, data, planned: null, kept: null};
    // A sheet of other than three machines comes with its times read: the console's engine runs none.
    const sheet = input.sheetOf(data);
    if (sheet && sheet.times) working.job = sheetRun(working, sheet);
    else {
      const job = {kind: 'run', data, keep: shownBytes, progressEvery: progressBytes};
      working.job = engineJob(job, answer => heard(working, answer));
    }
    current = working;
    statusLine.say('Working…', 'working');
    output.busy(true);
    clearTimeout(stopTimer);
    stopTimer = setTimeout(() => input.showStop(current !== null), stopAfter);
  }

  // A sheet of other than three machines, which the console tool does not run: its jobs in the order
  // read, with the search engine's figures. Answers the run's handle ({stop}).
  function sheetRun(working, sheet) {
    const order = Int32Array.from({length: sheet.count}, (_, at) => at + 1);
    orderFigures(sheet.times, sheet.machineCount, order).then(
      figures => {
        if (working !== current) return;
        ended();
        if (!figures || figures.refused || figures.outOfMemory) {
          const why = figures && figures.refused ? figures.refused : 'memory ran out';
          statusLine.say(`The engine could not plan this sheet: ${why}`, 'failed');
          results.failed();
          updateStale();
          return;
        }
        const plan = planOf(sheet.times, sheet.machineCount, order, figures, sheet.machines);
        showResults(plan, {status: 0, plan}, working);
        later(() => {
          if (current) return;
          output.onlyThree(sheet.machineCount);
          statusLine.planned(plan);
        });
      },
      failure => {
        if (working !== current) return;
        ended();
        engineUnavailable(failure.message);
        updateStale();
      },
    );
    return {stop() {}};
  }

  // Ends the run working, if any, and gets a fresh engine ready. Answers whether there was one.
  function stopRun() {
    if (!current) return false;
    current.job.stop();
    ended();
    prepareEngine(engineUnavailable);
    return true;
  }

  function ended() {
    current = null;
    clearTimeout(stopTimer);
    input.showStop(false);
    output.busy(false);
  }

  // A run's plan model, as the engine hands it over; null when the run failed (a plan handed over
  // while the run goes on has no status yet).
  function planOfFigures(figures) {
    return figures && (figures.status === 0 || figures.status === null) ? figures.plan : null;
  }

  // What the run's worker tells: its progress, the plan, the output's first part, the end or a failure.
  function heard(working, answer) {
    if (working !== current) return;
    if ('progress' in answer) {
      statusLine.say(
        (working.planned ? 'Planned; writing the console output: ' : 'Working… ') +
          megabytes(answer.progress) +
          ' written so far.',
        'working',
      );
    } else if ('planned' in answer) {
      working.planned = planOfFigures(answer.planned);
      showResults(working.planned, answer.planned, working);
      statusLine.say('Planned; writing the console output…', 'working');
    } else if ('kept' in answer && !('done' in answer)) {
      working.kept = answer.kept;
    } else if ('unavailable' in answer) {
      ended();
      engineUnavailable(answer.unavailable);
      updateStale();
    } else if ('failure' in answer) {
      ended();
      statusLine.say('The engine failed: ' + answer.failure + '. Edit the data or press Run to try again.', 'failed');
      results.failed();
      prepareEngine(engineUnavailable);
      updateStale();
    } else {
      ended();
      const outcome = {...answer, kept: answer.kept || working.kept, data: working.data};
      // A plan shown already is the one the end brings, unless the chart then failed.
      let plan = working.planned;
      if (!plan || answer.status !== 0) {
        plan = answer.status === 0 ? planOfFigures(answer.figures) : null;
        showResults(plan, answer.figures, working);
      }
      later(() => {
        // A run started since is what the status and output are about now.
        if (current) return;
        // The status says the run is done once its output is all in the page.
        output.show(outcome, () => current || statusLine.done(answer, plan));
      });
    }
  }

  // The results of a run; from now on they are the data's from.
  function showResults(plan, figures, working) {
    results.show(plan, figures, working.data);
    shownFrom = working.from;
    updateStale();
  }

  function stopPressed() {
    const working = current;
    if (!stopRun()) return;
    statusLine.say(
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
    const now = input.data();
    return shownFrom.bytes ? shownFrom.bytes !== now.bytes : now.bytes !== null || shownFrom.text !== now.text;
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
    statusLine.stale(stale);
    results.stale(stale);
  }

  // After an edit or a load: run after a pause when the data is small enough, else wait for Run.
  // A run still working is for other data now: it stops.
  function edited(typed) {
    results.changed();
    clearTimeout(liveTimer);
    stopRun();
    const live = input.size() <= liveBytes;
    if (live) liveTimer = setTimeout(run, typed ? livePause : 0);
    else
      statusLine.say(
        `Press Run to see the results: data over ${formatCount(liveBytes)} bytes waits for it.`,
        'waiting',
      );
    updateStale(live);
  }

  // Data that cannot run as it stands (a spreadsheet's header that says no columns, say): said, and
  // the results shown stay, for earlier data.
  function held(said) {
    results.changed();
    clearTimeout(liveTimer);
    stopRun();
    statusLine.say(said, 'refused');
    updateStale();
  }

  // A file refused took the data shown with it: no results.
  function refused() {
    clearTimeout(liveTimer);
    stopRun();
    shownFrom = null;
    updateStale();
    results.show(null, null, null);
    output.show(null);
    statusLine.say('No results: open a text file, or type the jobs.', 'refused');
  }

  function start() {
    prepareEngine(engineUnavailable);
    run();
  }

  return {run, stop: stopPressed, edited, refused, held, start};
}
