// Each step that may be long goes in a task of its own, after the screen has shown the last one.
export function later(step) {
  if (document.hidden) setTimeout(step);
  else requestAnimationFrame(() => setTimeout(step));
}
