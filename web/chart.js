// flowshop's Gantt chart: one plan drawn as one row a job, with its tip, arrow keys and saved SVG and PNG.
// It joins the namespace `flowshop` the page's scripts share, after derive.js.
'use strict';

(function (flowshop) {
  // The machines every job passes, in order; the page's summary names them too.
  const machines = ['A', 'B', 'C'];
  flowshop.machines = machines;

  // The chart of one plan, drawn into gantt (emptied first) with its tip shown in tip: ordered and
  // endTimes are the engine's figures, derived what derive.js makes of them. The page calls draw,
  // passes on the events of gantt and the window, and saves the files it gets.
  flowshop.ganttChart = function ganttChart(gantt, tip, ordered, endTimes, derived) {
    // One row a job, drawn in blocks as they scroll into view.
    const rowHeight = 20;
    const blockRows = 100;
    const svgSpace = 'http://www.w3.org/2000/svg';
    // What the last drawing holds: its scale and width, the rows' element and blocks drawn, and the
    // bar that takes the focus (job and machine), kept across drawings.
    const chart = {current: [0, 0]};

    // The chart's scale: a time's x in a chart width wide, with the job labels on the left.
    function scaleFor(width) {
      let widest = 0;
      for (let job = 0; job < derived.count; job++) widest = Math.max(widest, ordered[job * 4 + 3]);
      const left = 8 * (String(widest).length + 4) + 8;
      const plot = Math.max(width - left - 24, 40);
      const step = flowshop.tickStep(derived.makespan, Math.max(1, Math.floor(plot / 60)));
      const unit = plot / Math.max(derived.makespan, 1);
      return {left, width, step, unit, x: time => left + time * unit};
    }

    function axisMarkup(scale, height) {
      let marks = '';
      for (let tick = 0; tick <= derived.makespan; tick += scale.step) {
        const x = scale.x(tick);
        marks +=
          `<line x1="${x}" x2="${x}" y1="${height - 6}" y2="${height}"/>` +
          `<text x="${x}" y="${height - 9}" text-anchor="middle">${tick}</text>`;
      }
      return (
        `<line x1="${scale.left}" x2="${scale.x(derived.makespan)}" y1="${height}" y2="${height}"/>` +
        `<text x="4" y="${height - 9}">time</text>` +
        marks
      );
    }

    // Rows from to to (working positions, 0 the first) at height each, offset down; focusable for the page.
    function rowsMarkup(scale, from, to, height, offset, focusable) {
      const bar = Math.max(height - 6, 1);
      let markup = '';
      for (let job = from; job < to; job++) {
        const y = offset + job * height;
        const number = ordered[job * 4 + 3];
        if (height >= 12) markup += `<text x="4" y="${y + height / 2 + 4}" class="label">Job ${number}</text>`;
        for (let machine = 0; machine < 3; machine++) {
          const start = derived.starts[job * 3 + machine];
          const end = endTimes[job * 3 + machine];
          const x = scale.x(Math.min(start, end));
          const width = Math.abs(end - start) * scale.unit;
          const letter = machines[machine];
          markup += `<rect class="bar ${letter.toLowerCase()}" x="${x}" y="${y + 3}" width="${width}" height="${bar}"`;
          if (focusable)
            markup +=
              ` id="bar-${job}-${machine}" tabindex="-1" role="img" data-job="${number}" data-machine="${letter}"` +
              ` aria-label="Job ${number} on machine ${letter}: from ${start} to ${end}"`;
          markup += '/>';
          if (width >= 12 && height >= 12)
            markup +=
              `<text x="${x + width / 2}" y="${y + height / 2 + 4}" text-anchor="middle" ` +
              `class="on-${letter.toLowerCase()}" aria-hidden="true">${letter}</text>`;
        }
      }
      return markup;
    }

    function drawChart() {
      gantt.textContent = '';
      const width = gantt.clientWidth;
      chart.scale = scaleFor(width);
      chart.width = width;
      chart.blocks = [];
      const axis = document.createElementNS(svgSpace, 'svg');
      axis.setAttribute('class', 'axis');
      axis.setAttribute('width', width);
      axis.setAttribute('height', 28);
      axis.setAttribute('aria-hidden', 'true');
      axis.innerHTML = axisMarkup(chart.scale, 27);
      const rows = document.createElementNS(svgSpace, 'svg');
      rows.setAttribute('class', 'rows');
      rows.setAttribute('width', width);
      rows.setAttribute('height', derived.count * rowHeight);
      rows.setAttribute('role', 'group');
      rows.setAttribute(
        'aria-label',
        `Gantt chart of ${derived.count.toLocaleString('en')} jobs, all done at ` +
          derived.makespan.toLocaleString('en'),
      );
      gantt.append(axis, rows);
      chart.rows = rows;
      drawVisible();
    }

    // Draws the blocks of rows in view (and one more each side) that are not drawn yet.
    function drawVisible() {
      if (!chart.rows) return;
      const scrolled = Math.max(0, gantt.scrollTop - 28);
      const first = Math.floor(scrolled / rowHeight / blockRows) - 1;
      const last = Math.floor((scrolled + Math.max(gantt.clientHeight, 600)) / rowHeight / blockRows) + 1;
      for (let block = Math.max(first, 0); block <= last && block * blockRows < derived.count; block++)
        drawBlock(block);
    }

    function drawBlock(block) {
      if (chart.blocks[block]) return;
      const group = document.createElementNS(svgSpace, 'g');
      group.innerHTML = rowsMarkup(
        chart.scale,
        block * blockRows,
        Math.min((block + 1) * blockRows, derived.count),
        rowHeight,
        0,
        true,
      );
      chart.rows.append(group);
      chart.blocks[block] = group;
      const [job, machine] = chart.current;
      const current = document.getElementById(`bar-${job}-${machine}`);
      if (current) current.setAttribute('tabindex', '0');
    }

    function showTip(bar) {
      tip.textContent = bar.getAttribute('aria-label') + '.';
      tip.hidden = false;
      const box = bar.getBoundingClientRect();
      const around = tip.offsetParent.getBoundingClientRect();
      tip.style.left = Math.max(0, Math.min(box.left - around.left, around.width - tip.offsetWidth)) + 'px';
      tip.style.top = box.top - around.top - tip.offsetHeight - 4 + 'px';
    }

    // Arrow keys move between a job's bars (left, right) and between jobs (up, down).
    function moveFocus(keyEvent) {
      const moves = {
        ArrowLeft: [0, -1],
        ArrowRight: [0, 1],
        ArrowUp: [-1, 0],
        ArrowDown: [1, 0],
        Home: [-Infinity, 0],
        End: [Infinity, 0],
      };
      if (!(keyEvent.key in moves) || !keyEvent.target.id.startsWith('bar-')) return;
      keyEvent.preventDefault();
      const [rows, steps] = moves[keyEvent.key];
      const job = Math.min(Math.max(chart.current[0] + rows, 0), derived.count - 1);
      const machine = Math.min(Math.max(chart.current[1] + steps, 0), 2);
      keyEvent.target.setAttribute('tabindex', '-1');
      chart.current = [job, machine];
      drawBlock(Math.floor(job / blockRows));
      const next = document.getElementById(`bar-${job}-${machine}`);
      next.setAttribute('tabindex', '0');
      next.focus();
    }

    // The whole chart as a file of its own, its rows thin enough to stay under 16,000 pixels.
    function chartFile() {
      const width = 1000;
      const height = Math.max(2, Math.min(rowHeight, Math.floor(16000 / derived.count)));
      const scale = scaleFor(width);
      const total = 32 + derived.count * height + 4;
      const markup =
        `<svg xmlns="${svgSpace}" width="${width}" height="${total}" viewBox="0 0 ${width} ${total}" ` +
        'font-family="sans-serif" font-size="12"><style>' +
        'text{fill:#222}line{stroke:#555}.a{fill:#0072b2}.b{fill:#e69f00}.c{fill:#009e73}' +
        'text.on-a{fill:#fff}text.on-b,text.on-c{fill:#000}</style>' +
        `<rect width="${width}" height="${total}" fill="#fff"/>` +
        axisMarkup(scale, 28) +
        rowsMarkup(scale, 0, derived.count, height, 32, false) +
        '</svg>';
      return {markup, width, height: total};
    }

    // The chart as an SVG file, and (to then, once drawn) as a PNG file.
    function svgFile() {
      return new Blob([chartFile().markup], {type: 'image/svg+xml'});
    }

    function pngFile(then) {
      const file = chartFile();
      const picture = new Image();
      const url = URL.createObjectURL(new Blob([file.markup], {type: 'image/svg+xml'}));
      picture.onload = () => {
        const canvas = document.createElement('canvas');
        canvas.width = file.width;
        canvas.height = file.height;
        canvas.getContext('2d').drawImage(picture, 0, 0);
        URL.revokeObjectURL(url);
        canvas.toBlob(then, 'image/png');
      };
      picture.src = url;
    }

    // After a resize: drawn again when the width changed.
    function resized() {
      if (gantt.clientWidth !== chart.width) drawChart();
    }

    return {ordered, endTimes, derived, draw: drawChart, resized, drawVisible, showTip, moveFocus, svgFile, pngFile};
  };
})((self.flowshop = self.flowshop || {}));
