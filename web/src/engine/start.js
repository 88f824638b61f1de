// The one way the page starts a worker (run-worker.js or search-worker.js, the bundles beside the
// page), over HTTP(S) and from file:// alike.
//
// Over HTTP(S) the worker loads its script, and the engine, itself: the page's thread never parses
// them. A page from file:// may start no worker from a file, so there the page loads engine.js and
// the worker's script into itself, as scripts: each keeps its code as a function (engine.js as the
// global flowshopEngine, a worker's bundle in flowshopWorkers under its name, see
// web/CMakeLists.txt), and the worker starts from a Blob of their source text.

const fromFile = location.protocol === 'file:';
const loading = new Map();

function loadScript(file) {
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

// Resolves once a worker of script can start (at once over HTTP(S)); rejects with what did not load.
export function workerReady(script) {
  if (!fromFile) return Promise.resolve();
  return Promise.all([loadScript('engine.js'), loadScript(script)]).then(() => {});
}

// A new worker of script, once workerReady(script) has resolved. Throws what keeps it from starting.
export function startWorker(script) {
  if (!fromFile) return new Worker(script);
  if (typeof self.flowshopEngine !== 'function') throw new Error('engine.js did not load');
  const code = self.flowshopWorkers && self.flowshopWorkers[script];
  if (typeof code !== 'function') throw new Error(`${script} did not load`);
  const source = `self.flowshopEngine = ${self.flowshopEngine};\n(${code})();`;
  const address = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
  const worker = new Worker(address);
  // Kept until the worker answers: some browsers fetch a worker's script only after a while.
  worker.addEventListener('message', () => URL.revokeObjectURL(address), {once: true});
  return worker;
}
