// A plan's times as the bounds, the good orders and the search read them, and whether they hold.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "jobs/jobs.h"

namespace flowshop {

// A sequence of jobs by their index in the plan, from 0: the first job of a list is index 0.
using TSequence = std::vector<std::int32_t>;

// The times of a plan, job I (from 0) on machine M (0 A, 1 B, 2 C) at Times[M][I]. Applies is
// true when no time is negative and the total of all times is at most INT32_MAX: then no end time
// of any order wraps around, the tool's 32-bit ends are the true ones, and every bound holds.
// Otherwise nothing here may claim anything about the plan.
struct TPlan {
  std::size_t Count = 0;
  std::array<std::vector<std::int64_t>, 3> Times;
  bool Applies = false;
};

// The plan of a job list (element 0 unused, as every list).
TPlan MakePlan(const PArray& Jobs);

// The plan of Count jobs given as A, B, C per job.
TPlan MakePlan(const std::int32_t* Times, std::size_t Count);

// The finish of a whole sequence on a plan that applies: the end of its last job on C.
std::int64_t Makespan(const TPlan& Plan, const TSequence& Sequence);

// The list of the jobs of Jobs in the order of Sequence (element 0 unused).
void ListInOrder(const PArray& Jobs, const TSequence& Sequence, PArray& Order);

}  // namespace flowshop
