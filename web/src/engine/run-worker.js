// The run's worker: runs the tool in the engine for the page, one job at a time (a run shown in the
// page, or a run saved to a file), and posts what it makes. The page ends it to stop a job.
import {loadEngine} from './engine.js';

const engine = loadEngine('engine.js', 'flowshopEngine');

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
