// How good the rule's order is: the search for the best order in a Web Worker of its own, the orders side by side,
// the planner's own order, and the page's address that shares a plan. Every figure comes from the engine.
// It reads the engine from the namespace `flowshop` and draws through flowshop.showOrder (page.js).
'use strict';

(function (flowshop) {
  // The search's whole budget, and the slices it runs in between its reports.
  const searchMilliseconds = 10000;
  const searchNodes = 1e15;
  const sliceMilliseconds = 40;
  // Orders are written out up to this many jobs; the planner's own order has its buttons up to as many as movable.
  const writtenJobs = 20;
  const movableJobs = 200;
  // A plan goes into the page's address up to this much data and this many jobs.
  const linkBytes = 4096;
  const linkJobs = 200;
  const rowNames = {rule: "The rule's", best: 'Best found', neh: "NEH's", own: 'Yours'};

  // The search worker's code, started from its source text as the run's worker is. It runs one search at a time in
  // slices, answering after each, and any order's figures between slices.
  function searchWorker(flowshopEngine, milliseconds, nodes, slice) {
    const ready = flowshopEngine().optimum();
    let optimumFound = null;
    let current = null;
    let timer = 0;
    function end() {
      clearTimeout(timer);
      if (current) current.search.free();
      current = null;
    }
    function step() {
      const result = current.search.step(4294967295, slice);
      // The figures of the best order and NEH's go with the first report of each, saving the page a round trip.
      const figures = {};
      for (const row of ['best', 'neh']) {
        const order = result[row];
        if (order.length === 0 || order[0] === 0 || String(order) === current.sent[row]) continue;
        current.sent[row] = String(order);
        figures[row] = optimumFound.figures(current.times, order);
      }
      current.last = result;
      self.postMessage({id: current.id, result: result, found: figures});
      if (result.status === 'searching') timer = setTimeout(step, 0);
      else end();
    }
    self.onmessage = async message => {
      const asked = message.data;
      const optimum = await ready;
      optimumFound = optimum;
      if (asked.kind === 'figures') {
        self.postMessage({id: asked.id, row: asked.row, figures: optimum.figures(asked.times, asked.order)});
        return;
      }
      // The planner's Stop: the last state, stopped.
      if (current && current.last && asked.kind === 'stop') {
        self.postMessage({
          id: current.id,
          result: Object.assign({}, current.last, {status: 'stopped'}),
          byPlanner: true,
        });
      }
      end();
      if (asked.kind !== 'search') return;
      const search = optimum.search(asked.times, milliseconds, nodes);
      if (!search) {
        self.postMessage({id: asked.id, result: null});
        return;
      }
      current = {id: asked.id, search: search, last: null, times: asked.times, sent: {}};
      step();
    };
  }

  // The page's elements this script reads, by id (checked against index.html by a test).
  const elementIds = [
    'data',
    'orders-section',
    'verdict',
    'progress',
    'search-stop',
    'orders',
    'own-jobs',
    'own-form',
    'own-typed',
    'own-problem',
    'own-hint',
    'share',
    'drawn',
  ];
  const elements = {};
  for (const id of elementIds) elements[id] = document.getElementById(id);

  let worker = null;
  // The plan of the last run: times (A, B, C a job, in file order), count, data (its bytes) and the rule's order.
  let plan = null;
  // Each row of the table: its order and the engine's figures for it (null until they come).
  let rows = {};
  let shown = 'rule';
  let searchId = 0;
  let lastResult = null;
  // An order from the page's address, for the first plan that comes.
  let linkedOrder = null;
  // What is wrong with the page's address, said in place of the link's note after the first plan.
  let linkNote = '';

  function formatCount(value) {
    return value.toLocaleString('en');
  }

  // A share as a percentage: to one decimal below 10, whole above.
  function percent(share) {
    const value = share * 100;
    return (value < 10 ? value.toFixed(1) : String(Math.round(value))) + '%';
  }

  function written(order) {
    const numbers = Array.from(order.subarray(0, writtenJobs));
    return (
      numbers.join(' → ') + (order.length > writtenJobs ? ` → … (${formatCount(order.length - writtenJobs)} more)` : '')
    );
  }

  function startWorker() {
    try {
      // Over HTTP the worker loads engine.js itself and the page never parses it; a page from file:// may load
      // nothing, so its worker starts from the engine's source, which the page loaded for its runs.
      const overHttp = location.protocol.startsWith('http');
      if (!overHttp && typeof flowshop.engine !== 'function') throw new Error('engine.js did not load');
      const budget = `${searchMilliseconds}, ${searchNodes}, ${sliceMilliseconds}`;
      const source = overHttp
        ? `importScripts(${JSON.stringify(new URL('engine.js', location.href).href)});\n` +
          `(${searchWorker})(self.flowshop.engine, ${budget});`
        : `(${searchWorker})(${flowshop.engine}, ${budget});`;
      const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
      worker = new Worker(url);
      worker.onmessage = message => {
        URL.revokeObjectURL(url);
        heard(message.data);
      };
      worker.onerror = error => {
        error.preventDefault();
        worker = null;
        elements.verdict.textContent = 'The search could not start: ' + (error.message || 'the worker failed') + '.';
        showProgress(null);
      };
    } catch (failure) {
      worker = null;
      elements.verdict.textContent = 'The search could not start: ' + failure.message + '.';
    }
  }

  function ask(message) {
    if (!worker) startWorker();
    if (worker) worker.postMessage(message);
  }

  function askFigures(row) {
    ask({kind: 'figures', id: searchId, row: row, times: plan.times, order: rows[row].order});
  }

  function heard(answer) {
    if (answer.id !== searchId || !plan) return;
    if ('figures' in answer) {
      const row = rows[answer.row];
      if (!row || !answer.figures) return;
      row.figures = answer.figures;
      showTable();
      if (shown === answer.row) draw();
      return;
    }
    searched(answer.result, answer.byPlanner, answer.found || {});
  }

  // After a run: the plan's figures (null when there is none) and the data's bytes. A new search starts; the last
  // one stops.
  function planned(figures, data) {
    searchId++;
    lastResult = null;
    if (worker) worker.postMessage({kind: 'stop'});
    // A plan handed over while the run still writes its output has no status yet.
    const planMade = figures && (figures.status === 0 || figures.status === null) && figures.endTimes;
    const count = planMade ? figures.endTimes.length / 3 : 0;
    elements['orders-section'].hidden = count === 0;
    if (count === 0) {
      plan = null;
      rows = {};
      showLink(null);
      return;
    }
    const times = new Int32Array(3 * count);
    const rule = new Int32Array(count);
    for (let at = 0; at < count; at++) {
      const job = figures.ordered[at * 4 + 3];
      rule[at] = job;
      times.set(figures.ordered.subarray(at * 4, at * 4 + 3), (job - 1) * 3);
    }
    plan = {times, count, data, rule};
    rows = {rule: {order: rule, figures: null}, own: {order: rule.slice(), figures: null}};
    if (linkedOrder) {
      const problem = orderProblem(linkedOrder, count);
      if (problem) elements['own-problem'].textContent = "The address's order is not used: " + problem;
      else rows.own.order = Int32Array.from(linkedOrder);
      linkedOrder = null;
    } else elements['own-problem'].textContent = '';
    shown = 'rule';
    elements.verdict.textContent = 'Searching for a better order…';
    elements.verdict.dataset.state = 'searching';
    showProgress('Starting the search…');
    askFigures('rule');
    askFigures('own');
    ask({kind: 'search', id: searchId, times});
    showOwn();
    showTable();
    showDrawn();
    showLink();
  }

  // The data changed: the search of the old data stops at once.
  function changed() {
    if (!plan) return;
    searchId++;
    if (worker) worker.postMessage({kind: 'stop'});
    elements.verdict.textContent = 'The data changed: the search waits for its results.';
    elements.verdict.dataset.state = 'waiting';
    showProgress(null);
  }

  function stopSearch() {
    if (worker) worker.postMessage({kind: 'stop'});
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
        rows[row] = {order, figures: figures[row] || null};
        if (!figures[row]) askFigures(row);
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
    const ruleFinish = rows.rule.figures ? rows.rule.figures.finish : null;
    let said = ruleFinish === null ? '' : `This order is done at ${formatCount(ruleFinish)}. `;
    const better = ruleFinish !== null && result.finish < ruleFinish;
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
      const {order, figures} = rows[row];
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
      const values = figures
        ? [figures.finish, figures.idle[0], figures.idle[1], figures.idle[2]]
            .map(formatCount)
            .concat(figures.meanFlow.toLocaleString('en', {maximumFractionDigits: 2}))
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

  // The chosen order in the chart and the table; the rule's as the run gave it.
  function draw() {
    const row = rows[shown];
    if (!row || !row.figures || !flowshop.showOrder) return;
    const ordered = new Int32Array(4 * plan.count);
    row.order.forEach((job, at) => {
      ordered.set(plan.times.subarray((job - 1) * 3, job * 3), at * 4);
      ordered[at * 4 + 3] = job;
    });
    flowshop.showOrder(ordered, row.figures.ends);
  }

  function showDrawn() {
    elements.drawn.textContent = `The chart and the table below show ${rowNames[shown].toLowerCase()} order${
      shown === 'rule' ? ', as the console tool plans it' : ''
    }.`.replace('yours order', 'your own order');
  }

  // What is wrong with order (job numbers) as an order of count jobs, or '' when nothing is.
  function orderProblem(order, count) {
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

  // A typed order: job numbers apart by spaces, commas or arrows.
  function typed(text) {
    const words = text.split(/[\s,→>-]+/).filter(word => word !== '');
    if (words.length === 0) return {problem: 'type the job numbers in the order you want, such as 3 1 4 5 2.'};
    for (const word of words) if (!/^[0-9]+$/.test(word)) return {problem: `“${word}” is not a whole number.`};
    const order = words.map(Number);
    const problem = orderProblem(order, plan.count);
    return problem ? {problem} : {order: Int32Array.from(order)};
  }

  function useOwn(order, focusJob, focusWhich) {
    rows.own = {order, figures: null};
    shown = 'own';
    askFigures('own');
    showOwn(focusJob, focusWhich);
    showTable();
    showDrawn();
    showLink();
  }

  // The planner's own order as a list with buttons to move each job (and drag it where there is a pointer).
  function showOwn(focusJob, focusWhich) {
    const list = elements['own-jobs'];
    list.textContent = '';
    const order = rows.own.order;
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
      number.textContent = 'Job ' + job;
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

  function moved(from, to, which) {
    const order = rows.own.order.slice();
    const [job] = order.subarray(from, from + 1);
    order.copyWithin(from < to ? from : to + 1, from < to ? from + 1 : to, from < to ? to + 1 : from);
    order[to] = job;
    let focused = which;
    // At the end of the list its button is off: the other one keeps the focus.
    if ((which === 'up' && to === 0) || (which === 'down' && to === order.length - 1))
      focused = which === 'up' ? 'down' : 'up';
    elements['own-problem'].textContent = '';
    useOwn(order, job, focused);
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
    if (!plan) return;
    const {order, problem} = typed(elements['own-typed'].value);
    if (problem) {
      elements['own-problem'].textContent = 'This order is not used: ' + problem;
      elements['own-typed'].setAttribute('aria-invalid', 'true');
      return;
    }
    elements['own-typed'].removeAttribute('aria-invalid');
    elements['own-problem'].textContent = '';
    useOwn(order);
  });
  elements['search-stop'].addEventListener('click', stopSearch);

  // The page's address: #data= the data's bytes in base64url, then &order= the own order's job numbers apart by
  // dots when it is not the rule's. Read strictly; never run.
  function encoded(bytes) {
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function decoded(text) {
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, character => character.charCodeAt(0));
  }

  function showLink() {
    if (!plan) {
      elements.share.textContent = '';
      return;
    }
    if (plan.data.length > linkBytes || plan.count > linkJobs) {
      elements.share.textContent =
        `This plan is too large for a link (over ${formatCount(linkBytes)} bytes of data or ` +
        `${formatCount(linkJobs)} jobs): share its data file instead.`;
      if (location.hash) history.replaceState(null, '', location.pathname + location.search);
      return;
    }
    const own = rows.own.order;
    const ownDiffers = String(own) !== String(plan.rule);
    const hash = '#data=' + encoded(plan.data) + (ownDiffers ? '&order=' + Array.from(own).join('.') : '');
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

  function readLink() {
    if (!location.hash) return;
    const parts = /^#data=([A-Za-z0-9_-]*)(?:&order=([0-9]+(?:\.[0-9]+)*))?$/.exec(location.hash);
    let text = null;
    if (parts && parts[1].length <= Math.ceil((linkBytes * 4) / 3) && parts[1].length % 4 !== 1) {
      try {
        text = new TextDecoder('utf-8', {fatal: true}).decode(decoded(parts[1]));
      } catch {}
    }
    if (text === null) {
      linkNote = "The page's address holds no plan it can read: the example is shown instead.";
      return;
    }
    elements.data.value = text;
    if (parts[2]) linkedOrder = parts[2].split('.').map(Number);
  }

  flowshop.orders = {planned, changed};
  readLink();
  // Over HTTP the search's worker compiles the engine ahead; from file:// it starts with the first search, from the
  // engine the page loads for its runs.
  if (location.protocol.startsWith('http')) startWorker();
})((self.flowshop = self.flowshop || {}));
