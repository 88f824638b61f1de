// An engine in a worker: engine.js (the run's, see web/engine.js.in) sets the global flowshopEngine,
// search-engine.js (the search's, web/search-engine.js.in) flowshopSearchEngine. A worker started
// over HTTP(S) loads its engine beside its own script; one started from file:// has it already, put
// before its own code by start.js.

// A fresh engine from file, which sets the global of that name.
export function loadEngine(file, global) {
  if (typeof self[global] !== 'function') importScripts(file);
  return self[global]();
}
