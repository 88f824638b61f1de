// Good orders without a proof: NEH with Taillard's speed-up, improved by iterated greedy.
#pragma once

#include <chrono>
#include <cstdint>

#include "optimum/plan.h"

namespace flowshop {

// NEH: the jobs by total time down (equal totals by index), each put where the partial order
// ends soonest (the first such place). O(n²) for three machines. For a plan that applies.
TSequence NehSequence(const TPlan& Plan);

// What iterated greedy may spend: it stops at Until, after Rounds rounds, or when an order's
// finish reaches Target (a lower bound: nothing can do better). Seed makes it repeatable.
struct TImproveLimits {
  std::chrono::steady_clock::time_point Until;
  std::uint64_t Rounds = 0;
  std::int64_t Target = 0;
  std::uint32_t Seed = 1;
};

// Iterated greedy (Ruiz and Stützle): take a few jobs out at random, put each back where it is
// best, then move every job to its best place while that helps; keep a worse order now and then.
// Best is the order to start from, BestFinish its finish; both come back as the best seen.
void ImproveSequence(const TPlan& Plan, const TImproveLimits& Limits, TSequence& Best, std::int64_t& BestFinish);

}  // namespace flowshop
