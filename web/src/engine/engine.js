// The engine in a worker: engine.js (emscripten's build in one function, see web/engine.js.in) sets
// the global flowshopEngine. A worker started over HTTP(S) loads it beside its own script; one
// started from file:// has it already, put before its own code by start.js.

// A fresh engine: {run, memoryHost, optimum}.
export function loadEngine() {
  if (typeof self.flowshopEngine !== 'function') importScripts('engine.js');
  return self.flowshopEngine();
}
