// The planner's own order: a numbered list of the jobs with Up and Down buttons, dragged by mouse,
// pen or touch, and the order typed (job numbers or names), refused with the first thing wrong.
import {nameIndex, typedOrder as parsedOrder} from '../plan/order.js';
import {formatCount} from '../model/format.js';
import {orderProblem} from '../state/orders.js';
import {elementsById} from './elements.js';

const elementIds = ['own-jobs', 'own-form', 'own-typed', 'own-problem', 'own-hint'];
// The own order has its buttons up to this many jobs.
const movableJobs = 200;
// A typed order longer than this many characters is put in its box only when the box takes the focus:
// laying out 10,000 jobs' numbers in a box for the first time held the page's thread for over 100 ms,
// in the frame that showed the results.
const typedAtOnce = 2000;

// A typed order of count jobs: job numbers or names (names in file order, or null), apart by spaces,
// commas or arrows (→, -> or >). A minus sign belongs to its number, so that -1 is no job rather than a
// separator and a 1.
export function typedOrder(text, count, names = null) {
  const made = parsedOrder(text, nameIndex(names));
  if (made.problem) return made;
  const problem = orderProblem(made.order, count, names ? job => `“${names[job - 1] || 'Job ' + job}”` : null);
  return problem ? {problem} : {order: Int32Array.from(made.order)};
}

// onOrder(order, focusJob, focusWhich): the planner made an order (moved a job, with the button that
// keeps the focus, or dragged, or typed). labels: {jobLabel(number), names()}: how a job is named, and the
// names of the plan's jobs (null for none), by which an order may be typed.
export function ownOrderView(onOrder, {jobLabel, names = () => null}) {
  const elements = elementsById(elementIds);
  let order = null;
  // Off while the orders are for data since changed: a move would build on the old times.
  let on = true;
  // The typed order still to be put in its box (null for none), and the box's word until then.
  let typedLater = null;
  function type(text, count) {
    const box = elements['own-typed'];
    // A box that has the focus already takes the order at once: no focus comes to put it in.
    typedLater = text.length > typedAtOnce && document.activeElement !== box ? text : null;
    box.value = typedLater === null ? text : '';
    box.placeholder = typedLater === null ? '' : `Click or tab here for the order of ${formatCount(count)} jobs`;
  }
  function typeNow() {
    if (typedLater === null) return;
    elements['own-typed'].value = typedLater;
    elements['own-typed'].placeholder = '';
    typedLater = null;
  }
  elements['own-typed'].addEventListener('focus', typeNow);

  // The own order (job numbers), with the focus on a job's button ('up' or 'down') when given.
  function show(shown, focusJob, focusWhich) {
    order = shown;
    const list = elements['own-jobs'];
    list.textContent = '';
    type(Array.from(order).join(' '), order.length);
    const movable = order.length <= movableJobs;
    list.hidden = !movable;
    elements['own-hint'].textContent = movable
      ? 'Move a job with its buttons, or drag it by its name, or type the order.'
      : `With over ${movableJobs} jobs, type the order.`;
    if (!movable) return;
    order.forEach((job, at) => {
      const item = document.createElement('li');
      item.dataset.job = job;
      const number = document.createElement('span');
      number.className = 'job';
      number.textContent = jobLabel(job);
      // A long name is cut where the list is narrow: whole in its tip.
      number.title = jobLabel(job);
      item.append(number);
      for (const [which, step, word] of [
        ['up', -1, 'Up'],
        ['down', 1, 'Down'],
      ]) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = which;
        button.textContent = word;
        // Named as the planner knows the job: by its name, or by its number where the jobs have none.
        button.setAttribute('aria-label', `Move ${names() ? jobLabel(job) : 'job ' + job} ${which}`);
        // At an end of the list the button does nothing, but stays focusable: the focus stays on the
        // button pressed, so that pressing it again cannot move the job back.
        if (at + step < 0 || at + step >= order.length) button.setAttribute('aria-disabled', 'true');
        button.addEventListener('click', () => {
          if (on && at + step >= 0 && at + step < order.length) moved(at, at + step, which);
        });
        item.append(button);
        if (job === focusJob && which === focusWhich) requestAnimationFrame(() => button.focus());
      }
      list.append(item);
    });
    enable(on);
  }

  // The editor on or off (its buttons, the typed order and its button).
  function enable(enabled) {
    on = enabled;
    for (const control of elements['own-form'].elements) control.disabled = !on;
    for (const button of elements['own-jobs'].querySelectorAll('button')) button.disabled = !on;
    elements['own-jobs'].classList.toggle('off', !on);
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
    problem('');
    onOrder(next, job, which);
  }

  // Dragging a job by its name (mouse, pen or touch) onto another puts it there. The name takes no
  // touch gesture of the browser's (touch-action: none), so that the list still scrolls elsewhere.
  let dragged = null;
  const items = () => [...elements['own-jobs'].children];
  function itemAt(x, y) {
    const under = document.elementFromPoint(x, y);
    const item = under && under.closest('#own-jobs li');
    return item ? items().indexOf(item) : -1;
  }
  function mark(to) {
    items().forEach((item, at) => item.classList.toggle('drop-here', at === to && to !== dragged.from));
  }
  elements['own-jobs'].addEventListener('pointerdown', pressed => {
    const handle = pressed.target.closest && pressed.target.closest('.job');
    if (!on || !handle || !pressed.isPrimary) return;
    pressed.preventDefault();
    const item = handle.closest('li');
    dragged = {from: items().indexOf(item), pointer: pressed.pointerId, item};
    item.classList.add('dragged');
    handle.setPointerCapture(pressed.pointerId);
  });
  elements['own-jobs'].addEventListener('pointermove', moving => {
    if (!dragged || moving.pointerId !== dragged.pointer) return;
    mark(itemAt(moving.clientX, moving.clientY));
  });
  function dropped(ended) {
    if (!dragged || ended.pointerId !== dragged.pointer) return;
    const {from, item} = dragged;
    dragged = null;
    item.classList.remove('dragged');
    for (const each of items()) each.classList.remove('drop-here');
    const to = ended.type === 'pointerup' ? itemAt(ended.clientX, ended.clientY) : -1;
    if (on && to >= 0 && to !== from) moved(from, to, null);
  }
  elements['own-jobs'].addEventListener('pointerup', dropped);
  elements['own-jobs'].addEventListener('pointercancel', dropped);

  elements['own-form'].addEventListener('submit', submitted => {
    submitted.preventDefault();
    if (!order || !on) return;
    typeNow();
    const made = typedOrder(elements['own-typed'].value, order.length, names());
    if (made.problem) {
      problem('This order is not used: ' + made.problem);
      elements['own-typed'].setAttribute('aria-invalid', 'true');
      return;
    }
    elements['own-typed'].removeAttribute('aria-invalid');
    problem('');
    onOrder(made.order);
  });

  return {show, problem, enable};
}
