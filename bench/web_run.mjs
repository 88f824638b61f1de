// Times whole runs of flowshop's WebAssembly build under node in the engine's memory host, as the
// page's worker runs it: each run a fresh instance, as the page starts one per run.
// Usage: node bench/web_run.mjs ENGINE DATA_FILE RUNS   (prints the median in ms and the bytes)
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

const [EnginePath, DataPath, RunsText] = process.argv.slice(2);
const FlowshopEngine = createRequire(import.meta.url)(path.resolve(EnginePath));
const Engine = FlowshopEngine();
const Data = fs.readFileSync(DataPath);

async function Once() {
  const Host = Engine.MemoryHost(Data);
  const Start = process.hrtime.bigint();
  const Status = await Engine.Run(Host);
  const Took = Number(process.hrtime.bigint() - Start) / 1e6;
  if (Status !== 0) throw new Error('exit status ' + Status);
  return [Took, Host.Output().length];
}

const Times = [];
let Bytes = 0;
for (let Run = 0; Run < Number(RunsText); ++Run) [Times[Run], Bytes] = await Once();
Times.sort((A, B) => A - B);
console.log(Times[Times.length >> 1].toFixed(2), Bytes);
