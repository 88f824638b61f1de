// The working order of the jobs and the moments at which their work on each machine ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "jobs/clock.h"
#include "jobs/jobs.h"

namespace flowshop {

inline std::int32_t Min(std::int32_t A, std::int32_t B) { return B > A ? A : B; }

// The ordering key: the smaller of A + B and B + C.
inline std::int32_t Key(const TJob& Job) { return Min(Add(Job.A, Job.B), Add(Job.B, Job.C)); }

inline void Swap(std::size_t I, std::size_t J, PArray& List) {
  const TJob Held = List[I];
  List[I] = List[J];
  List[J] = Held;
}

// Copies Jobs into Ordered and orders it by non-increasing key with the plain exchange method,
// which decides the order of equal keys. Throws std::bad_alloc when Ordered cannot grow: the run
// reports it.
void OrderJobs(const PArray& Jobs, PArray& Ordered);

// The end moments on A, B and C of each job of Ordered, in the same positions. Throws
// std::bad_alloc as OrderJobs does.
void BuildEndTimes(const PArray& Ordered, PArray& EndTimes);

}  // namespace flowshop
