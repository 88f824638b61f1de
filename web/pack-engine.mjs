// Packs a minified engine: the WebAssembly emcc carries as base64 travels as one character a byte.
// Gzipped, base64 costs a quarter more than the bytes it holds (its 6-bit groups hide the bytes'
// repeats); a character a byte keeps them. Bytes a JS string cannot hold as they are (controls, the
// quote, the backslash, DEL) are moved up by 256, so that the string needs no escapes: the engine
// takes each character's low byte.
// Usage: node pack-engine.mjs MINIFIED OUTPUT
import {readFileSync, writeFileSync} from 'node:fs';

const [from, to] = process.argv.slice(2);
const source = readFileSync(from, 'utf8');
const dataUri = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/g;
const payloads = [...source.matchAll(dataUri)];
const holder = '"PACKED_WASM_BYTES"';
if (payloads.length !== 1 || source.split(holder).length !== 2) {
  console.error(`${from}: expected one base64 WebAssembly and one ${holder}, found ${payloads.length}`);
  process.exit(1);
}
let packed = '';
for (const byte of Buffer.from(payloads[0][1], 'base64')) {
  const escaped = byte < 0x20 || byte === 0x22 || byte === 0x5c || byte === 0x7f;
  packed += String.fromCharCode(escaped ? byte + 0x100 : byte);
}
// The loader is given the bytes (wasmBinary), so its data URI is left empty rather than removed: it
// still tells the loader that nothing is to be fetched.
const output = source.replace(dataUri, 'data:application/octet-stream;base64,').replace(holder, () => `"${packed}"`);
writeFileSync(to, output);
