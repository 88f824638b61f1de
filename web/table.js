// flowshop's table of starts and ends: a real table that holds only the rows in view and a margin,
// with the whole row count for assistive technology. It joins the namespace `flowshop`.
'use strict';

(function (flowshop) {
  // Rows drawn beyond the view on each side, and how near its edge the view may come before the
  // window moves.
  const marginRows = 60;
  const headRows = 2;

  // The table of one plan (ordered, endTimes and derived as the chart takes them) in table, whose
  // parent box scrolls. The page calls draw, then drawVisible as the box scrolls or resizes.
  flowshop.timesTable = function timesTable(table, ordered, endTimes, derived) {
    const box = table.parentElement;
    const body = table.tBodies[0];
    const count = derived.count;
    // The window drawn ([first, last) in working order) and the height of a row, measured once
    // a row is laid out.
    let first = 0;
    let last = 0;
    let rowHeight = 0;

    function rowMarkup(job) {
      let row = `<tr aria-rowindex="${job + headRows + 1}"><th scope="row">${ordered[job * 4 + 3]}</th>`;
      for (let machine = 0; machine < 3; machine++)
        row += `<td>${derived.starts[job * 3 + machine]}</td><td>${endTimes[job * 3 + machine]}</td>`;
      return row + '</tr>';
    }

    // A row that only holds the place of the rows not drawn, hidden from assistive technology.
    function spacer(rows) {
      return rows > 0
        ? `<tr class="spacer" aria-hidden="true"><td colspan="7" style="height: ${rows * rowHeight}px"></td></tr>`
        : '';
    }

    function drawRows(from, to) {
      first = from;
      last = to;
      let markup = spacer(from);
      for (let job = from; job < to; job++) markup += rowMarkup(job);
      body.innerHTML = markup + spacer(count - to);
    }

    // The rows in the box's view, and the margin each side; nothing when they are drawn already.
    // The first call measures a row, and then draws the spacers to its height; so does a call
    // with again, which draws the window anew (after every row was drawn for paper).
    function drawVisible(again) {
      const measured = rowHeight > 0;
      if (!measured) {
        // Over all the rows drawn: with collapsed borders, one row alone is half a border off.
        const rows = body.querySelectorAll('tr:not(.spacer)');
        if (rows.length === 0) return;
        const span = rows[rows.length - 1].getBoundingClientRect().bottom - rows[0].getBoundingClientRect().top;
        rowHeight = span / rows.length;
        if (!rowHeight) return;
      }
      const head = table.tHead ? table.tHead.offsetHeight : 0;
      const inView = Math.ceil(Math.max(box.clientHeight, 400) / rowHeight);
      const topRow = Math.floor(Math.max(0, box.scrollTop - head) / rowHeight);
      if (
        measured &&
        !again &&
        topRow >= first + (first > 0 ? marginRows / 2 : 0) &&
        topRow + inView <= last - (last < count ? marginRows / 2 : 0)
      )
        return;
      const from = Math.max(0, topRow - marginRows);
      drawRows(from, Math.min(count, topRow + inView + marginRows));
    }

    function draw() {
      table.setAttribute('aria-rowcount', String(count + headRows));
      rowHeight = 0;
      // The first rows at once; their height sets the spacers' as soon as they are laid out.
      drawRows(0, Math.min(count, 2 * marginRows));
      if (count > last) requestAnimationFrame(drawVisible);
    }

    // Every row, for paper.
    function drawAll() {
      drawRows(0, count);
    }

    return {draw, drawVisible, drawAll};
  };
})((self.flowshop = self.flowshop || {}));
