// The planner's own order: a list of the jobs with Up and Down buttons (dragged where there is a
// pointer), and the order typed, refused with the first thing wrong.
import {elementsById} from './elements.js';

const elementIds = ['own-jobs', 'own-form', 'own-typed', 'own-problem', 'own-hint'];
// The own order has its buttons up to this many jobs.
const movableJobs = 200;

// What is wrong with order (job numbers) as an order of count jobs, or '' when nothing is.
export function orderProblem(order, count) {
  const seen = new Uint8Array(count + 1);
  for (const job of order) {
    if (job < 1 || job > count) return `there is no job ${job}: the jobs are 1 to ${count}.`;
    if (seen[job]) return `job ${job} comes more than once.`;
    seen[job] = 1;
  }
  const missing = [];
  for (let job = 1; job <= count; job++) if (!seen[job]) missing.push(job);
  if (missing.length === 1) return `job ${missing[0]} is missing.`;
  if (missing.length > 1)
    return `jobs ${missing.slice(0, 5).join(', ')}${missing.length > 5 ? ' and ' + (missing.length - 5) + ' more' : ''} are missing.`;
  return '';
}

// A typed order of count jobs: job numbers apart by spaces, commas or arrows.
function typed(text, count) {
  const words = text.split(/[\s,→>-]+/).filter(word => word !== '');
  if (words.length === 0) return {problem: 'type the job numbers in the order you want, such as 3 1 4 5 2.'};
  for (const word of words) if (!/^[0-9]+$/.test(word)) return {problem: `“${word}” is not a whole number.`};
  const order = words.map(Number);
  const problem = orderProblem(order, count);
  return problem ? {problem} : {order: Int32Array.from(order)};
}

// onOrder(order, focusJob, focusWhich): the planner made an order (moved a job, with the button that
// keeps the focus, or dragged, or typed). jobLabel(number) names a job.
export function ownOrderView(onOrder, jobLabel) {
  const elements = elementsById(elementIds);
  let order = null;

  // The own order (job numbers), with the focus on a job's button ('up' or 'down') when given.
  function show(shown, focusJob, focusWhich) {
    order = shown;
    const list = elements['own-jobs'];
    list.textContent = '';
    elements['own-typed'].value = Array.from(order).join(' ');
    const movable = order.length <= movableJobs;
    list.hidden = !movable;
    elements['own-hint'].textContent = movable
      ? 'Move a job with its buttons, or drag it, or type the order.'
      : `With over ${movableJobs} jobs, type the order.`;
    if (!movable) return;
    order.forEach((job, at) => {
      const item = document.createElement('li');
      item.dataset.job = job;
      item.draggable = true;
      const number = document.createElement('span');
      number.className = 'job';
      number.textContent = jobLabel(job);
      item.append(number);
      for (const [which, step, word] of [
        ['up', -1, 'Up'],
        ['down', 1, 'Down'],
      ]) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = which;
        button.textContent = word;
        button.setAttribute('aria-label', `Move job ${job} ${which}`);
        button.disabled = at + step < 0 || at + step >= order.length;
        button.addEventListener('click', () => moved(at, at + step, which));
        item.append(button);
        if (job === focusJob && which === focusWhich) requestAnimationFrame(() => button.focus());
      }
      list.append(item);
    });
  }

  // A word on the own order ('' for none).
  function problem(said) {
    elements['own-problem'].textContent = said;
  }

  function moved(from, to, which) {
    const next = order.slice();
    const [job] = next.subarray(from, from + 1);
    next.copyWithin(from < to ? from : to + 1, from < to ? from + 1 : to, from < to ? to + 1 : from);
    next[to] = job;
    let focused = which;
    // At the end of the list its button is off: the other one keeps the focus.
    if ((which === 'up' && to === 0) || (which === 'down' && to === next.length - 1))
      focused = which === 'up' ? 'down' : 'up';
    problem('');
    onOrder(next, job, focused);
  }

  // Dragging a job of the list onto another puts it there.
  let dragged = -1;
  elements['own-jobs'].addEventListener('dragstart', dragEvent => {
    const item = dragEvent.target.closest && dragEvent.target.closest('li');
    if (!item) return;
    dragged = [...elements['own-jobs'].children].indexOf(item);
    dragEvent.dataTransfer.effectAllowed = 'move';
    dragEvent.dataTransfer.setData('text/plain', item.dataset.job);
    dragEvent.stopPropagation();
  });
  elements['own-jobs'].addEventListener('dragover', dragEvent => {
    if (dragged < 0) return;
    dragEvent.preventDefault();
    dragEvent.stopPropagation();
  });
  elements['own-jobs'].addEventListener('drop', dragEvent => {
    const item = dragEvent.target.closest && dragEvent.target.closest('li');
    dragEvent.preventDefault();
    dragEvent.stopPropagation();
    const to = item ? [...elements['own-jobs'].children].indexOf(item) : -1;
    if (dragged >= 0 && to >= 0 && to !== dragged) moved(dragged, to, null);
    dragged = -1;
  });
  elements['own-jobs'].addEventListener('dragend', () => (dragged = -1));

  elements['own-form'].addEventListener('submit', submitted => {
    submitted.preventDefault();
    if (!order) return;
    const made = typed(elements['own-typed'].value, order.length);
    if (made.problem) {
      problem('This order is not used: ' + made.problem);
      elements['own-typed'].setAttribute('aria-invalid', 'true');
      return;
    }
    elements['own-typed'].removeAttribute('aria-invalid');
    problem('');
    onOrder(made.order);
  });

  return {show, problem};
}
