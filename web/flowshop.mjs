// flowshop under node: the WebAssembly build run as the native tool runs, in the current folder.
// It reads data.txt and standard input and writes standard output and error byte for byte.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import tty from 'node:tty';

const requireScript = createRequire(import.meta.url);
const flowshopEngine = requireScript('./site/engine.js');

// Node's error names become the codes a Windows build reports, as on POSIX.
const codes = {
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
const codeNoInput = 104;
const stdInput = 0;

function codeOf(failure) {
  // Node gives minus errno; an unnamed one stays recognisable as on POSIX.
  return codes[failure.code] ?? 1000 + Math.abs(failure.errno ?? 0);
}

// A call cut short by a signal is simply made again. A stream node opened without blocking
// answers EAGAIN: wait a moment and try again.
const pause = new Int32Array(new SharedArrayBuffer(4));
function retried(call) {
  for (;;) {
    try {
      return call();
    } catch (failure) {
      if (failure.code === 'EAGAIN') Atomics.wait(pause, 0, 0, 5);
      else if (failure.code !== 'EINTR') throw failure;
    }
  }
}

// Its own host, not the engine's memoryHost: the files and streams here are the process's.
const host = {
  isConsole: () => tty.isatty(1),
  open(fileName) {
    let fd;
    try {
      fd = retried(() => fs.openSync(fileName, 'r'));
    } catch (failure) {
      return -codeOf(failure);
    }
    // A folder opens too, but is no data file. As on POSIX, a failed fstat gives its own code, and
    // the close that follows either is not examined.
    let code;
    try {
      code = fs.fstatSync(fd).isDirectory() ? 5 : 0;
    } catch (failure) {
      code = codeOf(failure);
    }
    if (code === 0) return fd;
    try {
      fs.closeSync(fd);
    } catch {}
    return -code;
  },
  read(handle, into) {
    try {
      return retried(() => fs.readSync(handle, into, 0, into.length, null));
    } catch (failure) {
      if (failure.code === 'EOF') return 0;
      // Standard input that cannot be read from at all, as the native tool reports it.
      if (handle === stdInput && failure.code === 'EBADF') return -codeNoInput;
      return -codeOf(failure);
    }
  },
  close(handle) {
    try {
      fs.closeSync(handle);
      return 0;
    } catch (failure) {
      // As on POSIX: after EINTR the descriptor is gone, so the close is done, and making it again
      // could close another file. (libuv already answers 0 there; this keeps it so.)
      return failure.code === 'EINTR' ? 0 : codeOf(failure);
    }
  },
  write(handle, bytes) {
    try {
      for (let done = 0; done < bytes.length;)
        done += retried(() => fs.writeSync(handle, bytes, done, bytes.length - done));
      return 0;
    } catch (failure) {
      return codeOf(failure);
    }
  },
};

process.exitCode = await flowshopEngine().run(host);
