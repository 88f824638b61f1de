// The chart's scales: a range of time onto a plot's pixels and back, and its round ticks.

// From and to (times) onto the plot that starts left and is plot pixels wide.
export function timeScale(from, to, left, plot) {
  const unit = plot / Math.max(to - from, 1e-9);
  return {
    from,
    to,
    left,
    plot,
    unit,
    x: time => left + (time - from) * unit,
    time: x => from + (x - left) / unit,
  };
}

// A round step (1, 2 or 5 times a power of ten) that puts at most maxTicks steps up to largest.
export function tickStep(largest, maxTicks) {
  const most = Math.max(1, Math.floor(maxTicks));
  // A span that is not finite has one step: the plot has nothing to divide (one of zero or less gets the first
  // step, 1, below).
  if (!Number.isFinite(largest)) return 1;
  for (let power = 1; ; power *= 10)
    for (const factor of [1, 2, 5]) if (largest / (factor * power) <= most) return factor * power;
}

// The ticks of a scale, about spacing pixels apart or more: their step and their times.
export function ticks(scale, spacing = 60) {
  const step = tickStep(scale.to - scale.from, scale.plot / spacing);
  const times = [];
  for (let tick = Math.ceil(scale.from / step) * step; tick <= scale.to; tick += step) times.push(tick);
  return {step, times};
}
