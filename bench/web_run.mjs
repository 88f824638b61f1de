// Times whole runs of flowshop's WebAssembly build under node with its output kept in memory, as
// the page keeps it: each run a fresh instance, as the page starts one per run.
// Usage: node bench/web_run.mjs ENGINE DATA_FILE RUNS   (prints the median in ms and the bytes)
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const [EnginePath, DataPath, RunsText] = process.argv.slice(2);
const FlowshopEngine = createRequire(import.meta.url)(path.resolve(EnginePath));
const Engine = FlowshopEngine();
const Data = fs.readFileSync(DataPath);

async function Once() {
  let Pos = 0;
  let Out = new Uint8Array(1 << 16);
  let OutSize = 0;
  const Host = {
    isConsole: () => false,
    open: Name => (Name === 'data.txt' ? 3 : -2),
    read(Handle, Into) {
      if (Handle !== 3) return 0;
      const Count = Math.min(Into.length, Data.length - Pos);
      Into.set(Data.subarray(Pos, Pos + Count));
      Pos += Count;
      return Count;
    },
    close: () => 0,
    write(Handle, Bytes) {
      if (OutSize + Bytes.length > Out.length) {
        const Larger = new Uint8Array(Math.max(Out.length * 2, OutSize + Bytes.length));
        Larger.set(Out.subarray(0, OutSize));
        Out = Larger;
      }
      Out.set(Bytes, OutSize);
      OutSize += Bytes.length;
      return 0;
    },
  };
  const Start = process.hrtime.bigint();
  const Status = await Engine.Run(Host);
  const Took = Number(process.hrtime.bigint() - Start) / 1e6;
  if (Status !== 0) throw new Error('exit status ' + Status);
  return [Took, OutSize];
}

const Times = [];
let Bytes = 0;
for (let Run = 0; Run < Number(RunsText); ++Run) [Times[Run], Bytes] = await Once();
Times.sort((A, B) => A - B);
console.log(Times[Times.length >> 1].toFixed(2), Bytes);
