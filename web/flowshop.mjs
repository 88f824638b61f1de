// flowshop under node: the WebAssembly build run as the native tool runs, in the current folder.
// It reads data.txt and standard input and writes standard output and error byte for byte.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import tty from 'node:tty';

const require = createRequire(import.meta.url);
const FlowshopEngine = require('./site/engine.js');

// Node's error names become the codes a Windows build reports, as on POSIX.
const Codes = {
  ENOENT: 2,
  ENOTDIR: 3,
  ENAMETOOLONG: 3,
  EMFILE: 4,
  ENFILE: 4,
  EACCES: 5,
  EPERM: 5,
  EISDIR: 5,
  EBADF: 6,
  ENOSPC: 112,
  EDQUOT: 112,
  EPIPE: 232,
};
const CodeNoInput = 104;
const StdInput = 0;

function CodeOf(Failure) {
  // Node gives minus errno; an unnamed one stays recognisable as on POSIX.
  return Codes[Failure.code] ?? 1000 + Math.abs(Failure.errno ?? 0);
}

// A call cut short by a signal is simply made again. A stream node opened without blocking
// answers EAGAIN: wait a moment and try again.
const Pause = new Int32Array(new SharedArrayBuffer(4));
function Retried(Call) {
  for (;;) {
    try {
      return Call();
    } catch (Failure) {
      if (Failure.code === 'EAGAIN') Atomics.wait(Pause, 0, 0, 5);
      else if (Failure.code !== 'EINTR') throw Failure;
    }
  }
}

// Its own host, not the engine's MemoryHost: the files and streams here are the process's.
const Host = {
  isConsole: () => tty.isatty(1),
  open(Name) {
    let Fd;
    try {
      Fd = Retried(() => fs.openSync(Name, 'r'));
    } catch (Failure) {
      return -CodeOf(Failure);
    }
    // A folder opens too, but is no data file. As on POSIX, a failed fstat gives its own code, and
    // the close that follows either is not examined.
    let Code;
    try {
      Code = fs.fstatSync(Fd).isDirectory() ? 5 : 0;
    } catch (Failure) {
      Code = CodeOf(Failure);
    }
    if (Code === 0) return Fd;
    try {
      fs.closeSync(Fd);
    } catch {}
    return -Code;
  },
  read(Handle, Into) {
    try {
      return Retried(() => fs.readSync(Handle, Into, 0, Into.length, null));
    } catch (Failure) {
      if (Failure.code === 'EOF') return 0;
      // Standard input that cannot be read from at all, as the native tool reports it.
      if (Handle === StdInput && Failure.code === 'EBADF') return -CodeNoInput;
      return -CodeOf(Failure);
    }
  },
  close(Handle) {
    try {
      fs.closeSync(Handle);
      return 0;
    } catch (Failure) {
      // As on POSIX: after EINTR the descriptor is gone, so the close is done, and making it again
      // could close another file. (libuv already answers 0 there; this keeps it so.)
      return Failure.code === 'EINTR' ? 0 : CodeOf(Failure);
    }
  },
  write(Handle, Bytes) {
    try {
      for (let Done = 0; Done < Bytes.length;)
        Done += Retried(() => fs.writeSync(Handle, Bytes, Done, Bytes.length - Done));
      return 0;
    } catch (Failure) {
      return CodeOf(Failure);
    }
  },
};

process.exitCode = await FlowshopEngine().Run(Host);
