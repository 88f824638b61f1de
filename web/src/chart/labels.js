// Labels cut to the room they have: the start of the text and an ellipsis, whole where it fits.
import {formatCount} from '../model/format.js';

// The text, or as much of its start as fits width with an ellipsis after it ('' when not even the
// ellipsis fits); measure answers a text's width.
export function fitLabel(text, width, measure) {
  if (measure(text) <= width) return text;
  const characters = Array.from(text);
  let low = 0;
  // Stryker disable next-line ArithmeticOperator: more than the whole never fits, as the whole does not
  let high = characters.length - 1;
  // The most characters that fit with the ellipsis: the widths grow with the length.
  while (low < high) {
    const middle = (low + high + 1) >>> 1;
    if (measure(characters.slice(0, middle).join('') + '…') <= width) low = middle;
    else high = middle - 1;
  }
  const cut = characters.slice(0, low).join('').trimEnd() + '…';
  return measure(cut) <= width ? cut : '';
}

// What a bar says: its job, machine (by name), start and end.
export function barWords(label, machine, start, end) {
  return `${label} on machine ${machine}: from ${formatCount(start)} to ${formatCount(end)}`;
}
