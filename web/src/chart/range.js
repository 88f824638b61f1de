// The range of time the chart shows: the whole plan's, and a range kept within it when zoomed or moved.

// The times the plan covers: from 0 (or the earliest start or end, when a time is negative) to the
// finish (or the latest start or end), at least one unit. Walks the plan once, when it is shown.
export function wholeRange(plan) {
  let low = 0;
  let high = plan.finish;
  const {starts, ends} = plan;
  for (let at = 0; at < plan.machineCount * plan.count; at++) {
    low = Math.min(low, starts[at], ends[at]);
    high = Math.max(high, starts[at], ends[at]);
  }
  return {from: low, to: Math.max(high, low + 1)};
}

// The narrowest range shown: ten units, or the whole plan when it is shorter.
export function narrowestSpan(whole) {
  return Math.min(10, whole.to - whole.from);
}

// The range from to to, kept within whole and no narrower than narrowest.
export function clampRange(from, to, whole, narrowest = narrowestSpan(whole)) {
  const wholeSpan = whole.to - whole.from;
  let span = Math.min(Math.max(to - from, narrowest), wholeSpan);
  if (!(span > 0)) span = wholeSpan;
  const start = Math.min(Math.max(Number.isFinite(from) ? from : whole.from, whole.from), whole.to - span);
  return {from: start, to: start + span};
}

// Zoomed by factor (below 1 closer), the time at pivot staying where it is.
export function zoomRange(range, factor, pivot, whole) {
  const span = range.to - range.from;
  const share = (pivot - range.from) / span;
  const wanted = span * factor;
  return clampRange(pivot - share * wanted, pivot - share * wanted + wanted, whole);
}

// Moved by time (later when positive).
export function panRange(range, time, whole) {
  return clampRange(range.from + time, range.to + time, whole);
}
