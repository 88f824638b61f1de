// The exact search on seeded random plans: how many it proves within 0.1 s and 1 s, its times,
// the gap where it does not prove, and the time to the first bound and to NEH's order.
// Usage: optimum [PLANS [SIZE...]]   (default: 20 plans of each size and family; sizes 10 20 50
// 100 500 3000, the two largest with a quarter of the plans)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "optimum/search.h"

namespace flowshop {

namespace {

// Uniform: every time 1 to 99. Correlated: each job's three times within 5 of its base.
TPlan RandomPlan(std::size_t Count, bool Correlated, std::uint32_t Seed) {
  std::mt19937 Random(Seed);
  std::uniform_int_distribution<std::int32_t> Uniform(1, 99);
  std::uniform_int_distribution<std::int32_t> Base(6, 94);
  std::uniform_int_distribution<std::int32_t> Spread(-5, 5);
  std::vector<std::int32_t> Times(3 * Count);
  for (std::size_t J = 0; J < Count; ++J) {
    const std::int32_t Job = Base(Random);
    for (std::size_t M = 0; M < 3; ++M) Times[3 * J + M] = Correlated ? Job + Spread(Random) : Uniform(Random);
  }
  return MakePlan(Times.data(), Count);
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values.empty() ? 0 : Values[Values.size() / 2];
}

double Percent(std::int64_t Finish, std::int64_t Bound) {
  return Bound > 0 ? 100.0 * static_cast<double>(Finish - Bound) / static_cast<double>(Bound) : 0;
}

}  // namespace
}  // namespace flowshop

int main(int Count, char** Arguments) {
  using namespace flowshop;  // the engine's names
  const int Plans = Count > 1 ? std::atoi(Arguments[1]) : 20;
  std::vector<std::size_t> Sizes;
  for (int I = 2; I < Count; ++I) Sizes.push_back(static_cast<std::size_t>(std::atol(Arguments[I])));
  if (Sizes.empty()) Sizes = {10, 20, 50, 100, 500, 3000};
  std::printf("%-6s %-10s %5s %9s %9s %9s %9s %9s %9s %9s %9s\n", "jobs", "plans", "count", "<=0.1 s", "<=1 s",
              "median", "worst", "max gap", "mean gap", "bound", "NEH");
  for (const std::size_t Size : Sizes) {
    for (const bool Correlated : {false, true}) {
      const int Here = Size >= 500 ? std::max(1, Plans / 4) : Plans;
      int Quick = 0, Proven = 0, Open = 0;
      double WorstGap = 0, GapSum = 0;
      std::vector<double> Seconds, BoundSeconds, NehSeconds;
      for (int Index = 0; Index < Here; ++Index) {
        const TPlan Plan = RandomPlan(
            Size, Correlated,
            static_cast<std::uint32_t>(1000 * Size + 2 * static_cast<std::size_t>(Index) + (Correlated ? 1 : 0)));
        TSearchLimits Limits;
        Limits.Seconds = 0.1;
        Quick += SearchBest(Plan, Limits).Status == TSearchStatus::Proven ? 1 : 0;
        Limits.Seconds = 1.0;
        const TSearchResult Result = SearchBest(Plan, Limits);
        Seconds.push_back(Result.Seconds);
        BoundSeconds.push_back(Result.BoundSeconds);
        NehSeconds.push_back(Result.NehSeconds);
        if (Result.Status == TSearchStatus::Proven) {
          ++Proven;
        } else {
          ++Open;
          const double Gap = Percent(Result.Finish, Result.Bound);
          WorstGap = std::max(WorstGap, Gap);
          GapSum += Gap;
        }
      }
      std::printf("%-6zu %-10s %5d %8.0f%% %8.0f%% %7.1fms %7.1fms %8.2f%% %8.2f%% %7.2fms %7.2fms\n", Size,
                  Correlated ? "correlated" : "uniform", Here, 100.0 * Quick / Here, 100.0 * Proven / Here,
                  1000 * Median(Seconds), 1000 * *std::max_element(Seconds.begin(), Seconds.end()), WorstGap,
                  Open > 0 ? GapSum / Open : 0.0, 1000 * Median(BoundSeconds), 1000 * Median(NehSeconds));
      std::fflush(stdout);
    }
  }
  return 0;
}
