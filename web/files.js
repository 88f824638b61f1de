// The start and end table as CSV, from a plan's figures (the chart's files are chart.js's). It joins
// the namespace `flowshop` the page's scripts share.
'use strict';

(function (flowshop) {
  // The start and end table as CSV from the engine's figures (ordered and endTimes, see derive.js):
  // Job, then the start and end on A, B and C, one line a job in working order.
  flowshop.timesCsv = function timesCsv(ordered, endTimes) {
    const {count, starts} = flowshop.derive(ordered, endTimes);
    const lines = ['Job,A start,A end,B start,B end,C start,C end'];
    for (let job = 0; job < count; job++) {
      const fields = [ordered[job * 4 + 3]];
      for (let machine = 0; machine < 3; machine++) fields.push(starts[job * 3 + machine], endTimes[job * 3 + machine]);
      lines.push(fields.join(','));
    }
    return lines.join('\r\n') + '\r\n';
  };
})((self.flowshop = self.flowshop || {}));
