// The page's address as a link to a plan: #data= the data's bytes in base64url, then &order= the own
// order's job numbers apart by dots when it is not the rule's. Read strictly, once; never run.
import {formatCount} from '../model/format.js';
import {elementsById} from './elements.js';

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

export function linkView() {
  const elements = elementsById(elementIds);
  // What is wrong with the page's address, said in place of the link's note after the first plan.
  let linkNote = '';

  // The plan in the page's address as it opened: {text, order (job numbers, or null)}, or null for
  // none (and when the address holds none it can read, a note for the first plan shown).
  function read() {
    if (!location.hash) return null;
    const parts = /^#data=([A-Za-z0-9_-]*)(?:&order=([0-9]+(?:\.[0-9]+)*))?$/.exec(location.hash);
    let text = null;
    if (parts && parts[1].length <= Math.ceil((linkBytes * 4) / 3) && parts[1].length % 4 !== 1) {
      try {
        text = new TextDecoder('utf-8', {fatal: true}).decode(decoded(parts[1]));
      } catch {}
    }
    if (text === null) {
      linkNote = "The page's address holds no plan it can read: the example is shown instead.";
      return null;
    }
    return {text, order: parts[2] ? parts[2].split('.').map(Number) : null};
  }

  // The address of the plan shown: its data's bytes, its count of jobs, the own order and the rule's;
  // null for no plan.
  function show(shown) {
    if (!shown) {
      elements.share.textContent = '';
      return;
    }
    const {data, count, own, rule} = shown;
    if (data.length > linkBytes || count > linkJobs) {
      elements.share.textContent =
        `This plan is too large for a link (over ${formatCount(linkBytes)} bytes of data or ` +
        `${formatCount(linkJobs)} jobs): share its data file instead.`;
      if (location.hash) history.replaceState(null, '', location.pathname + location.search);
      return;
    }
    const ownDiffers = String(own) !== String(rule);
    const hash = '#data=' + encoded(data) + (ownDiffers ? '&order=' + Array.from(own).join('.') : '');
    history.replaceState(null, '', hash);
    if (linkNote) {
      elements.share.textContent = linkNote;
      linkNote = '';
      return;
    }
    elements.share.textContent =
      "This page's address now holds this plan" +
      (ownDiffers ? ' and your order: a link to it reopens them.' : ': a link to it reopens it.') +
      ' The part after # stays in your browser.';
  }

  return {read, show};
}
