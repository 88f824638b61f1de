// "How good is this order?": the search for the best order (in its worker), its verdict and progress,
// and the orders side by side (the rule's, the best found, NEH's and the planner's own), each with
// the engine's figures and a choice of the one drawn in the chart and the table.
import {formatCount, formatMean, percent} from '../model/format.js';
import {planOf} from '../model/plan.js';
import {elementsById} from './elements.js';
import {orderProblem} from './own-order.js';

const elementIds = ['orders-section', 'verdict', 'progress', 'search-stop', 'orders', 'drawn'];
// Orders are written out up to this many jobs.
const writtenJobs = 20;
const rowNames = {rule: "The rule's", best: 'Best found', neh: "NEH's", own: 'Yours'};

function written(order) {
  const numbers = Array.from(order.subarray(0, writtenJobs));
  return (
    numbers.join(' → ') + (order.length > writtenJobs ? ` → … (${formatCount(order.length - writtenJobs)} more)` : '')
  );
}

// searchWorker(on, onFailure): the search's worker (engine/search.js); own: the own order's view,
// link: the address's; show(plan) draws a plan model in the chart and the table; linkedOrder: an
// order from the page's address for the first plan (null for none).
export function ordersView({searchWorker, own, link, show, linkedOrder}) {
  const elements = elementsById(elementIds);
  // The plan of the last run: times (A, B, C a job, in file order), count, data (its bytes) and the rule's order.
  let plan = null;
  // Each row of the table: its order and its plan model (null until the engine's figures come).
  let rows = {};
  let shown = 'rule';
  let searchId = 0;
  let lastResult = null;
  let linked = linkedOrder;

  const worker = searchWorker(heard, failure => {
    elements.verdict.textContent = 'The search could not start: ' + failure + '.';
    showProgress(null);
  });

  function askFigures(row) {
    worker.ask({kind: 'figures', id: searchId, row, times: plan.times, order: rows[row].order});
  }

  function heard(answer) {
    if (answer.id !== searchId || !plan) return;
    if ('figures' in answer) {
      const row = rows[answer.row];
      if (!row || !answer.figures) return;
      modelOf(row, answer.figures);
      showTable();
      if (shown === answer.row) draw();
      return;
    }
    searched(answer.result, answer.byPlanner, answer.found || {});
  }

  // A row's plan model from the engine's figures of its order; none when memory ran out for them.
  function modelOf(row, figures) {
    row.outOfMemory = Boolean(figures.outOfMemory);
    row.plan = row.outOfMemory ? null : planOf(plan.times, row.order, figures);
  }

  // After a run: the rule's plan model (null when there is none) and the data's bytes. A new search
  // starts; the last one stops.
  function planned(rulePlan, data) {
    searchId++;
    lastResult = null;
    worker.tell({kind: 'stop'});
    const count = rulePlan ? rulePlan.count : 0;
    elements['orders-section'].hidden = count === 0;
    if (count === 0) {
      plan = null;
      rows = {};
      link.show(null);
      return;
    }
    plan = {times: rulePlan.times, count, data, rule: rulePlan.order};
    rows = {rule: {order: rulePlan.order, plan: rulePlan}, own: {order: rulePlan.order.slice(), plan: rulePlan}};
    if (linked) {
      const problem = orderProblem(linked, count);
      if (problem) own.problem("The address's order is not used: " + problem);
      else rows.own = {order: Int32Array.from(linked), plan: null};
      linked = null;
    } else own.problem('');
    shown = 'rule';
    elements.verdict.textContent = 'Searching for a better order…';
    elements.verdict.dataset.state = 'searching';
    showProgress('Starting the search…');
    if (!rows.own.plan) askFigures('own');
    worker.ask({kind: 'search', id: searchId, times: plan.times});
    own.show(rows.own.order);
    showTable();
    showDrawn();
    showLink();
  }

  // The data changed: the search of the old data stops at once.
  function changed() {
    if (!plan) return;
    searchId++;
    worker.tell({kind: 'stop'});
    elements.verdict.textContent = 'The data changed: the search waits for its results.';
    elements.verdict.dataset.state = 'waiting';
    showProgress(null);
  }

  function showProgress(said) {
    elements.progress.textContent = said || '';
    elements['search-stop'].hidden = !said;
  }

  function searched(result, byPlanner, figures) {
    if (!result) {
      elements.verdict.textContent = 'The search ran out of memory before it began.';
      elements.verdict.dataset.state = 'out of memory';
      showProgress(null);
      return;
    }
    lastResult = result;
    if (result.status === 'does not apply') {
      elements.verdict.textContent =
        'The search does not apply to this plan: a time is negative, or the times add up to more than the ' +
        "engine's sums hold. It claims nothing about other orders.";
      elements.verdict.dataset.state = 'does not apply';
      showProgress(null);
      delete rows.best;
      delete rows.neh;
      showTable();
      return;
    }
    for (const [row, order] of [
      ['best', result.best],
      ['neh', result.neh],
    ]) {
      const known = rows[row];
      if (order.length === plan.count && order[0] !== 0 && (!known || String(known.order) !== String(order))) {
        rows[row] = {order, plan: null};
        if (figures[row]) modelOf(rows[row], figures[row]);
        else askFigures(row);
      }
    }
    const seconds = (result.microseconds / 1e6).toFixed(2) + ' s';
    const tried = result.nodes > 0 ? `, ${formatCount(result.nodes)} nodes` : '';
    if (result.status === 'searching') {
      showProgress(
        `Searching: ${seconds}${tried} so far. Best so far done at ${formatCount(result.finish)}; ` +
          `no order can be done before ${formatCount(result.bound)}.`,
      );
      showTable();
      return;
    }
    showProgress(null);
    const ruleFinish = rows.rule.plan.finish;
    let said = `This order is done at ${formatCount(ruleFinish)}. `;
    const better = result.finish < ruleFinish;
    const sooner = better ? percent((ruleFinish - result.finish) / ruleFinish) + ' sooner' : '';
    const listed = plan.count <= writtenJobs ? ': ' + written(result.best) : '';
    if (result.status === 'proven') {
      said += better
        ? `The best possible is ${formatCount(result.finish)}, proven${listed}, ${sooner}.`
        : 'No order is done sooner: that is proven.';
    } else {
      said += better
        ? `A better order is done at ${formatCount(result.finish)}${listed}, ${sooner}. `
        : 'No better order was found. ';
      const within = result.bound > 0 ? ` (within ${percent((result.finish - result.bound) / result.bound)})` : '';
      said += `No order can be done before ${formatCount(result.bound)}${within}.`;
    }
    const why =
      result.status === 'out of memory' ? ', until memory ran out' : byPlanner ? ', until you stopped it' : '';
    said += ` Searched for ${seconds}${why}${tried}.`;
    elements.verdict.textContent = said;
    elements.verdict.dataset.state = result.status;
    showTable();
  }

  // The comparison: each order's finish, idle time per machine and mean flow time, and a choice of the one drawn.
  function showTable() {
    const body = elements.orders.tBodies[0];
    body.textContent = '';
    for (const row of ['rule', 'best', 'neh', 'own']) {
      if (!rows[row]) continue;
      const {order, plan: figures} = rows[row];
      const line = document.createElement('tr');
      line.dataset.row = row;
      const heading = document.createElement('th');
      heading.scope = 'row';
      heading.textContent =
        rowNames[row] + (row === 'best' && lastResult && lastResult.status === 'proven' ? ' (best possible)' : '');
      const orderCell = document.createElement('td');
      orderCell.className = 'order';
      orderCell.textContent = written(order);
      line.append(heading, orderCell);
      // Memory that ran out for an order's figures is said in their place.
      const values = figures
        ? [figures.finish, figures.idle[0], figures.idle[1], figures.idle[2]]
            .map(formatCount)
            .concat(formatMean(figures.meanFlow))
        : rows[row].outOfMemory
          ? ['Out of memory', '', '', '', '']
          : ['…', '…', '…', '…', '…'];
      for (const value of values) {
        const cell = document.createElement('td');
        cell.textContent = value;
        line.append(cell);
      }
      const choice = document.createElement('td');
      const label = document.createElement('label');
      const radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = 'shown-order';
      radio.value = row;
      radio.checked = shown === row;
      radio.disabled = !figures;
      radio.addEventListener('change', () => {
        shown = row;
        draw();
        showDrawn();
      });
      label.append(radio, ' Show this order');
      choice.append(label);
      line.append(choice);
      body.append(line);
    }
  }

  // The chosen order in the chart and the table.
  function draw() {
    const row = rows[shown];
    if (row && row.plan) show(row.plan);
  }

  function showDrawn() {
    elements.drawn.textContent = `The chart and the table below show ${rowNames[shown].toLowerCase()} order${
      shown === 'rule' ? ', as the console tool plans it' : ''
    }.`.replace('yours order', 'your own order');
  }

  function showLink() {
    link.show(plan && {data: plan.data, count: plan.count, own: rows.own.order, rule: plan.rule});
  }

  // The planner's own order (job numbers), with the focus on a job's button when given.
  function useOwn(order, focusJob, focusWhich) {
    if (!plan) return;
    rows.own = {order, plan: null};
    shown = 'own';
    askFigures('own');
    own.show(order, focusJob, focusWhich);
    showTable();
    showDrawn();
    showLink();
  }

  // The search's worker, and its engine, load with the first search: the first result needs neither.
  elements['search-stop'].addEventListener('click', () => worker.tell({kind: 'stop'}));

  return {planned, changed, useOwn};
}
