// The page's side of the run's workers (run-worker.js): one job (a run shown in the page, or a run
// saved to a file) per worker at a time, stopped by ending its worker, every failure turned into
// one message, and a spare worker started ahead so that a run finds the engine compiled.
import {startWorker, workerReady} from './start.js';

const files = {script: 'run-worker.js', engine: 'engine.js', global: 'flowshopEngine'};
// How often (in bytes of output) a run's worker tells how far it is.
export const progressBytes = 1 << 24;
// A worker ready for the next job: {worker, ready, failed}.
let spare = null;

function started() {
  const worker = startWorker(files);
  const kept = {worker, ready: false};
  worker.onmessage = message => {
    if (message.data.ready) kept.ready = true;
  };
  // A failure before a job takes the worker (engine.js not found) is told to that job.
  worker.onerror = failure => {
    failure.preventDefault();
    kept.failed = failure.message || 'the engine could not start';
  };
  return kept;
}

// Starts the spare worker; onUnavailable(failure message) when it cannot.
export function prepareEngine(onUnavailable) {
  workerReady(files).then(
    () => {
      try {
        if (!spare) spare = started();
      } catch (failure) {
        onUnavailable(failure.message || String(failure));
      }
    },
    failure => onUnavailable(failure.message),
  );
}

// Runs job in a worker (the spare one, or a new one): on(answer) hears each of its messages
// ({progress}, {planned}, {kept}, {part}, then {done} at the end) or, once and last, {failure}
// for any failure of the worker or of on itself, or {unavailable} when no worker can start.
// Answers stop(), which ends the worker at once; nothing is heard after it.
export function engineJob(job, on) {
  let worker = null;
  let over = false;
  function end(keepWorker) {
    over = true;
    if (!worker) return;
    if (keepWorker && !spare) {
      worker.onmessage = null;
      worker.onerror = failure => failure.preventDefault();
      spare = {worker, ready: true};
    } else {
      worker.terminate();
    }
    worker = null;
  }
  function hear(answer) {
    if (over) return;
    if ('done' in answer || 'failure' in answer || 'unavailable' in answer) end(!('failure' in answer));
    try {
      on(answer);
    } catch (failure) {
      if (!over) end(false);
      on({failure: `the page could not show it: ${failure.message || failure}`});
    }
  }
  workerReady(files).then(
    () => {
      if (over) return;
      let taken;
      // A spare that failed before (engine.js was not found then) is not tried: a fresh worker may load it now.
      if (spare && spare.failed) {
        spare.worker.terminate();
        spare = null;
      }
      try {
        taken = spare || started();
        spare = null;
      } catch (failure) {
        hear({unavailable: failure.message || String(failure)});
        return;
      }
      worker = taken.worker;
      worker.onmessage = message => {
        if (!message.data.ready) hear(message.data);
      };
      worker.onerror = failure => {
        failure.preventDefault();
        hear({failure: failure.message || 'the engine stopped'});
      };
      worker.onmessageerror = () => hear({failure: 'a message from the engine could not be read'});
      try {
        worker.postMessage(job);
      } catch (failure) {
        hear({failure: failure.message || String(failure)});
      }
    },
    failure => hear({unavailable: failure.message}),
  );
  return {
    stop() {
      if (over) return;
      end(false);
    },
  };
}
