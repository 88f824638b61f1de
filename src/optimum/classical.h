// The classical orders a textbook gives for three machines: Johnson's rule on (A+B, B+C), CDS and
// Palmer's slope order.
#pragma once

#include <cstdint>
#include <vector>

#include "jobs/jobs.h"
#include "optimum/figures.h"

namespace flowshop {

// Each rule reads the jobs of Jobs (element 0 unused) and writes them into Order in its order,
// each with its own number; a list without jobs gives one without jobs. Keys are summed in 64
// bits, so no time wraps them; the order's figures are the tool's own (OrderFigures).

// Johnson's two-machine rule on the times First and Second of each job: the jobs with First at
// most Second, by First up, then the others by Second down. Equal keys keep the jobs' order in
// Jobs (a job with First equal to Second belongs to the first group).
// First and Second count from 1, as the jobs (element 0 unused).
void JohnsonOrder(const PArray& Jobs, const std::vector<std::int64_t>& First, const std::vector<std::int64_t>& Second,
                  PArray& Order);

// Johnson's rule on the two machines A+B and B+C.
void JohnsonOrder(const PArray& Jobs, PArray& Order);

// CDS (Campbell, Dudek and Smith) for three machines: Johnson's rule on (A, C) and on (A+B, B+C),
// the order that finishes sooner on the three machines kept; on equal finishes (A, C)'s. Kept is
// 1 or 2, the subproblem kept.
void CdsOrder(const PArray& Jobs, PArray& Order, int& Kept);

// Palmer's slope order: the slope index -2A + 0B + 2C, largest first; equal slopes keep the jobs'
// order in Jobs.
void PalmerOrder(const PArray& Jobs, PArray& Order);

// The three rules' orders and their figures, as the page shows them beside the others.
struct TClassical {
  PArray Johnson;
  PArray Cds;
  PArray Palmer;
  int CdsKept = 1;
  TFigures JohnsonFigures;
  TFigures CdsFigures;
  TFigures PalmerFigures;
};

void ClassicalOrders(const PArray& Jobs, TClassical& Classical);

}  // namespace flowshop
