// The figures of one order: each job's start and end, the finish, each machine's busy and idle
// time, and the flow time.
#pragma once

#include <cstdint>

#include "jobs/jobs.h"

namespace flowshop {

// Ends are the tool's own (BuildEndTimes, 32-bit, wrapping around); each start is its end less
// its time, in 32 bits. Finish is the latest end (0 at the least), as the page's makespan; each
// machine is busy for its jobs' times and idle for the rest of Finish. The flow time is the sum
// of the ends on C, and its mean over the jobs (0 with none).
struct TFigures {
  PArray Starts;
  PArray Ends;
  std::int64_t Finish = 0;
  std::int64_t Busy[3] = {0, 0, 0};
  std::int64_t Idle[3] = {0, 0, 0};
  std::int64_t TotalFlow = 0;
  double MeanFlow = 0;
};

// The figures of the jobs of Order in that order (element 0 unused).
void OrderFigures(const PArray& Order, TFigures& Figures);

// The figures' totals as the page takes them (doubles hold every one exactly): the finish, the busy
// time on A, B and C, the idle time on A, B and C, the total and the mean flow time.
constexpr int TotalCount = 9;
void WriteTotals(const TFigures& Figures, double* Out);

}  // namespace flowshop
