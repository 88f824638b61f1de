// Times whole runs of flowshop's WebAssembly build under node in the engine's memory host, as the
// page's worker runs it: each run a fresh instance, as the page starts one per run.
// Usage: node bench/web_run.mjs ENGINE DATA_FILE RUNS   (prints the median in ms and the bytes)
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

const [enginePath, dataPath, runsText] = process.argv.slice(2);
const flowshopEngine = createRequire(import.meta.url)(path.resolve(enginePath));
const engine = flowshopEngine();
const data = fs.readFileSync(dataPath);

async function once() {
  const host = engine.memoryHost(data);
  const start = process.hrtime.bigint();
  const status = await engine.run(host);
  const took = Number(process.hrtime.bigint() - start) / 1e6;
  if (status !== 0) throw new Error('exit status ' + status);
  return [took, host.output().length];
}

const times = [];
let bytes = 0;
for (let run = 0; run < Number(runsText); ++run) [times[run], bytes] = await once();
times.sort((a, b) => a - b);
console.log(times[times.length >> 1].toFixed(2), bytes);
