// The page's address as a link to a plan: #data= the data's bytes in base64url (or #sheet= a spreadsheet's CSV
// of the jobs' names and times, while it fits), then &order= the own order's job numbers apart by dots when it
// is not the rule's. Read strictly, once; never run. It reopens the very bytes it was made from: as text when
// the text box holds them, else as a file's.
import {formatCount} from '../model/format.js';
import {elementsById} from './elements.js';
import {notText} from './input.js';

const elementIds = ['share'];
// A plan goes into the page's address up to this much data and this many jobs.
const linkBytes = 4096;
const linkJobs = 200;

function encoded(bytes) {
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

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

export function linkView() {
  const elements = elementsById(elementIds);
  // What is wrong with the page's address, said in place of the link's note after the first plan.
  let linkNote = '';

  // The plan in the page's address as it opened: {text} when the text box holds its bytes exactly,
  // else {bytes}, each with order (job numbers, or null) and sheet (true for a #sheet= link); null
  // for none (and when the address holds none it can read, a note for the first plan shown).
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

  // The address of the plan shown: its data's bytes, its count of jobs, the own order and the rule's, and
  // for jobs with names the CSV of their names and times (null for none); null for no plan.
  function show(shown) {
    if (!shown) {
      // No plan, no link: the address must not go on holding the last plan's.
      elements.share.textContent = '';
      if (location.hash) history.replaceState(null, '', location.pathname + location.search);
      return;
    }
    const {data, count, own, rule, sheet} = shown;
    // Names go into the link while it stays within its size.
    const named = Boolean(sheet) && sheet.length <= linkBytes && count <= linkJobs;
    if (data.length > linkBytes || count > linkJobs) {
      elements.share.textContent =
        `This plan is too large for a link (over ${formatCount(linkBytes)} bytes of data or ` +
        `${formatCount(linkJobs)} jobs): share its data file instead.`;
      if (location.hash) history.replaceState(null, '', location.pathname + location.search);
      return;
    }
    const ownDiffers = String(own) !== String(rule);
    const hash =
      (named ? '#sheet=' + encoded(sheet) : '#data=' + encoded(data)) +
      (ownDiffers ? '&order=' + Array.from(own).join('.') : '');
    history.replaceState(null, '', hash);
    if (linkNote) {
      elements.share.textContent = linkNote;
      linkNote = '';
      return;
    }
    elements.share.textContent =
      "This page's address now holds this plan" +
      (ownDiffers ? ' and your order: a link to it reopens them' : ': a link to it reopens it') +
      (sheet && !named ? ", without the jobs' names, which would make it too long." : '.') +
      ' The part after # stays in your browser.';
  }

  return {read, show};
}
