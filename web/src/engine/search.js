// The page's side of the search's worker (search-worker.js): one worker, started with the first
// question (the first result loads nothing of the search), asked for searches and orders' figures.
import {startWorker, workerReady} from './start.js';

const files = {script: 'search-worker.js', engine: 'search-engine.js', global: 'flowshopSearchEngine'};

// on(answer) hears the worker's answers; onFailure(message) when it cannot start or fails.
export function searchWorker(on, onFailure) {
  let worker = null;
  let starting = null;

  function start() {
    if (!starting)
      starting = workerReady(files).then(() => {
        worker = startWorker(files);
        worker.onmessage = message => on(message.data);
        worker.onerror = error => {
          error.preventDefault();
          worker = null;
          starting = null;
          onFailure(error.message || 'the worker failed');
        };
      });
    return starting.catch(failure => {
      starting = null;
      onFailure(failure.message || String(failure));
    });
  }

  return {
    // Asks the worker (starting it first when there is none); the answer comes to on.
    ask(message) {
      if (worker) worker.postMessage(message);
      else start().then(() => worker && worker.postMessage(message));
    },
    // Ends the worker at once, whatever it is doing (a slice may be long); the next question starts
    // a fresh one.
    restart() {
      if (worker) worker.terminate();
      worker = null;
      starting = null;
    },
    // Tells a worker already started; none is started for it.
    tell(message) {
      if (worker) worker.postMessage(message);
    },
  };
}
