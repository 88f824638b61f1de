// The one way the page starts a worker, over HTTP(S) and from file:// alike, and loads a script of its own
// (the later part of the page, more.js). A worker is {script,
// engine, global}: its bundle beside the page (run-worker.js, search-worker.js), and the engine it
// runs (engine.js, search-engine.js) with the global that engine's script sets.
//
// Over HTTP(S) the worker loads its script, and its engine, itself: the page's thread never parses
// them. A page from file:// may start no worker from a file, so there the page loads the engine and
// the worker's script into itself, as scripts: each keeps its code as a function (the engine as its
// global, a worker's bundle in flowshopWorkers under its name, see web/bundle.cmake), and the
// worker starts from a Blob of their source text.

const fromFile = location.protocol === 'file:';
const loading = new Map();

// Loads one of the site's scripts into the page, once however often asked; rejects when it does not load.
export function loadScript(file) {
  if (!loading.has(file)) {
    const loaded = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = file;
      script.onload = () => resolve();
      script.onerror = () => reject(new Error(`${file} did not load`));
      document.head.append(script);
    });
    // Settled either way before anyone waits on it: a failure is told to the one that asks.
    loaded.catch(() => {});
    loading.set(file, loaded);
  }
  return loading.get(file);
}

// Resolves once the worker can start (at once over HTTP(S)); rejects with what did not load.
export function workerReady({script, engine}) {
  if (!fromFile) return Promise.resolve();
  return Promise.all([loadScript(engine), loadScript(script)]).then(() => {});
}

// A new worker, once workerReady has resolved for it. Throws what keeps it from starting.
export function startWorker({script, engine, global}) {
  if (!fromFile) return new Worker(script);
  if (typeof self[global] !== 'function') throw new Error(`${engine} did not load`);
  const code = self.flowshopWorkers && self.flowshopWorkers[script];
  if (typeof code !== 'function') throw new Error(`${script} did not load`);
  const source = `self.${global} = ${self[global]};\n(${code})();`;
  const address = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
  const worker = new Worker(address);
  // Kept until the worker answers: some browsers fetch a worker's script only after a while.
  worker.addEventListener('message', () => URL.revokeObjectURL(address), {once: true});
  return worker;
}
