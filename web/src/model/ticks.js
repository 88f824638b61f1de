// The chart's round tick steps: presentation, not a figure of the plan.

// A round step (1, 2 or 5 times a power of ten) that puts at most maxTicks steps up to largest.
export function tickStep(largest, maxTicks) {
  let step = 1;
  for (let power = 1; ; power *= 10) {
    for (const factor of [1, 2, 5]) {
      step = factor * power;
      if (largest / step <= maxTicks) return step;
    }
  }
}
