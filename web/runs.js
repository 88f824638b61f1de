// flowshop's engine in Web Workers: one job (a run shown in the page, or a run saved to a file) per
// worker at a time, stopped by ending its worker, every failure turned into one message.
// It joins the namespace `flowshop` the page's scripts share; from file:// it loads engine.js too.
'use strict';

(function (flowshop) {
  // The worker's code, started from its source text. engineFunction is engine.js's function, or
  // null when the worker loads engine.js itself from engineAddress.
  function workerMain(engineFunction, engineAddress) {
    if (!engineFunction) {
      importScripts(engineAddress);
      engineFunction = self.flowshop.engine;
    }
    const engine = engineFunction();

    // A run shown in the page: the plan as soon as it is made, the first keep bytes of the output
    // once they are written, its size now and then, and at the end its status, size and report.
    function shownRun(job) {
      let nextProgress = job.progressEvery;
      let keptSent = false;
      const host = engine.memoryHost(
        job.data,
        null,
        size => {
          if (size < nextProgress) return;
          nextProgress = size + job.progressEvery;
          if (!keptSent && size >= job.keep) {
            keptSent = true;
            self.postMessage({kept: host.output().slice()});
          }
          self.postMessage({progress: size});
        },
        job.keep,
      );
      host.planned = figures => self.postMessage({planned: figures});
      return engine.run(host).then(exitStatus => {
        const kept = keptSent ? null : host.output().slice();
        self.postMessage(
          {
            done: true,
            status: exitStatus,
            size: host.outputSize(),
            err: host.errors(),
            figures: host.figuresKept,
            kept,
          },
          kept ? [kept.buffer] : [],
        );
      });
    }

    // The whole output in parts of job.partBytes: each part posted to the page, which writes it to
    // a file (streamed), or kept as a Blob here and all of them posted as one at the end
    // (assembled), up to job.most bytes.
    function savedRun(job) {
      const tooLarge = {};
      const blobs = [];
      let part = new Uint8Array(job.partBytes);
      let filled = 0;
      function hand(bytes) {
        if (job.assemble) blobs.push(new Blob([bytes]));
        else self.postMessage({part: bytes.buffer}, [bytes.buffer]);
      }
      const host = engine.memoryHost(
        job.data,
        null,
        (size, bytes) => {
          if (job.assemble && size > job.most) throw tooLarge;
          let from = 0;
          while (from < bytes.length) {
            const count = Math.min(bytes.length - from, part.length - filled);
            part.set(bytes.subarray(from, from + count), filled);
            filled += count;
            from += count;
            if (filled < part.length) break;
            hand(part);
            part = new Uint8Array(job.partBytes);
            filled = 0;
          }
          if (size % job.progressEvery < bytes.length) self.postMessage({progress: size});
        },
        0,
      );
      return engine.run(host).then(
        exitStatus => {
          if (filled > 0) hand(part.slice(0, filled));
          const whole = job.assemble ? new Blob(blobs, {type: 'application/octet-stream'}) : null;
          self.postMessage({done: true, status: exitStatus, size: host.outputSize(), whole});
        },
        failure => {
          if (failure !== tooLarge) throw failure;
          self.postMessage({done: true, tooLarge: true});
        },
      );
    }

    self.onmessage = message => {
      const job = message.data;
      (job.kind === 'save' ? savedRun : shownRun)(job).catch(failure =>
        self.postMessage({failure: String((failure && failure.stack) || failure)}),
      );
    };
    self.postMessage({ready: true});
  }

  // From file:// a worker cannot load a script: the page loads engine.js and starts the worker
  // from its source. Over HTTP(S) the worker loads it itself, and the page never parses it.
  const fromFile = location.protocol === 'file:';
  const engineLoaded = new Promise((resolve, reject) => {
    if (!fromFile) return resolve();
    const script = document.createElement('script');
    script.src = 'engine.js';
    script.onload = () => resolve();
    script.onerror = () => reject(new Error('engine.js did not load'));
    document.head.append(script);
  });
  // Settled either way before anyone waits on it: a failure is told to the job that asks.
  engineLoaded.catch(() => {});

  // A worker ready for the next job, started ahead so that a run finds the engine compiled.
  let spare = null;

  function startWorker() {
    if (fromFile && typeof flowshop.engine !== 'function') throw new Error('engine.js did not load');
    const source = fromFile
      ? `(${workerMain})(${flowshop.engine}, null);`
      : `(${workerMain})(null, ${JSON.stringify(new URL('engine.js', location.href).href)});`;
    const address = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    const worker = new Worker(address);
    // Kept until the worker answers: some browsers fetch a worker's script only after a while.
    const started = {worker, ready: false};
    worker.onmessage = message => {
      if (message.data.ready) started.ready = true;
      URL.revokeObjectURL(address);
    };
    // A failure before a job takes the worker (engine.js not found) is told to that job.
    worker.onerror = failure => {
      failure.preventDefault();
      started.failed = failure.message || 'the engine could not start';
    };
    return started;
  }

  // Starts the spare worker (after engine.js, from file://); on(failure message) when it cannot.
  flowshop.prepareEngine = function prepareEngine(onUnavailable) {
    engineLoaded.then(
      () => {
        try {
          if (!spare) spare = startWorker();
        } catch (failure) {
          onUnavailable(failure.message || String(failure));
        }
      },
      failure => onUnavailable(failure.message),
    );
  };

  // Runs job in a worker (the spare one, or a new one): on(answer) hears each of its messages
  // ({progress}, {planned}, {kept}, {part}, then {done} at the end) or, once and last, {failure}
  // for any failure of the worker or of on itself, or {unavailable} when no worker can start.
  // Answers stop(), which ends the worker at once; nothing is heard after it.
  flowshop.engineJob = function engineJob(job, on) {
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
    engineLoaded.then(
      () => {
        if (over) return;
        let started;
        // A spare that failed before (engine.js was not found then) is not tried: a fresh worker may load it now.
        if (spare && spare.failed) {
          spare.worker.terminate();
          spare = null;
        }
        try {
          started = spare || startWorker();
          spare = null;
        } catch (failure) {
          hear({unavailable: failure.message || String(failure)});
          return;
        }
        worker = started.worker;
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
  };
})((self.flowshop = self.flowshop || {}));
