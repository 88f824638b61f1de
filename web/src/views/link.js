// The page's address as a link to a plan, read: #data= the data's bytes in base64url (or #sheet= a
// spreadsheet's CSV of the jobs' names and times), then &order= the own order's job numbers apart by dots when
// it is not the rule's (views/share.js writes it). Read strictly, once; never run. It reopens the very bytes it
// was made from: as text when the text box holds them, else as a file's.
import {linkBytes} from '../model/link.js';
import {notText} from './input.js';

function decoded(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, character => character.charCodeAt(0));
}

// The bytes as the text box's text, when the text holds them exactly (UTF-8 that comes back byte for
// byte, a byte-order mark included, and no CR, which a text box turns into LF); null otherwise.
export function asText(bytes) {
  let text;
  try {
    text = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true}).decode(bytes);
  } catch {
    return null;
  }
  const again = new TextEncoder().encode(text);
  const same = again.length === bytes.length && again.every((byte, at) => byte === bytes[at]);
  return same && !text.includes('\r') ? text : null;
}

// The plan in the page's address: read() answers it (see below), and note the word on an address that holds
// no plan it can read, for views/share.js to say after the first plan ('' for none).
export function linkView() {
  let linkNote = '';

  // The plan in the page's address as it opened: {text} when the text box holds its bytes exactly,
  // else {bytes}, each with order (job numbers, or null) and sheet (true for a #sheet= link); null
  // for none (and when the address holds none it can read, a note for the first plan shown, as note).
  function read() {
    if (!location.hash) return null;
    const parts = /^#(data|sheet)=([A-Za-z0-9_-]*)(?:&order=([0-9]+(?:\.[0-9]+)*))?$/.exec(location.hash);
    let bytes = null;
    if (parts && parts[2].length <= Math.ceil((linkBytes * 4) / 3) && parts[2].length % 4 !== 1) {
      try {
        bytes = decoded(parts[2]);
      } catch {}
    }
    // Bytes that a file could not bring are no plan either.
    if (bytes !== null && notText(bytes)) bytes = null;
    if (bytes === null) {
      linkNote = "The page's address holds no plan it can read: the example is shown instead.";
      return null;
    }
    const order = parts[3] ? parts[3].split('.').map(Number) : null;
    if (parts[1] === 'sheet') {
      // A spreadsheet's CSV is text the page wrote: UTF-8, or no plan.
      try {
        return {text: new TextDecoder('utf-8', {fatal: true}).decode(bytes), order, sheet: true};
      } catch {
        linkNote = "The page's address holds no plan it can read: the example is shown instead.";
        return null;
      }
    }
    const text = asText(bytes);
    return text === null ? {bytes, order, sheet: false} : {text, order, sheet: false};
  }

  return {read, note: () => linkNote};
}
