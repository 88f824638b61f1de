// A plan's times in 64 bits, and the check that the bounds hold for them.
#include "optimum/plan.h"

#include <algorithm>

namespace flowshop {

namespace {

TPlan PlanOf(std::size_t Count, std::int32_t (*TimeOf)(const void*, std::size_t, std::size_t), const void* Context) {
  TPlan Plan;
  Plan.Count = Count;
  std::int64_t Total = 0;
  bool NoneNegative = true;
  for (std::size_t M = 0; M < 3; ++M) {
    Plan.Times[M].resize(Count);
    for (std::size_t I = 0; I < Count; ++I) {
      const std::int64_t Time = TimeOf(Context, I, M);
      Plan.Times[M][I] = Time;
      NoneNegative = NoneNegative && Time >= 0;
      // Each time is at most INT32_MAX, so the total cannot leave 64 bits on the way.
      Total += Time;
    }
  }
  Plan.Applies = NoneNegative && Total <= INT32_MAX;
  return Plan;
}

}  // namespace

TPlan MakePlan(const PArray& Jobs) {
  return PlanOf(
      High(Jobs),
      [](const void* Context, std::size_t I, std::size_t M) {
        const TJob& Job = (*static_cast<const PArray*>(Context))[I + 1];
        return M == 0 ? Job.A : M == 1 ? Job.B : Job.C;
      },
      &Jobs);
}

TPlan MakePlan(const std::int32_t* Times, std::size_t Count) {
  return PlanOf(
      Count,
      [](const void* Context, std::size_t I, std::size_t M) {
        return static_cast<const std::int32_t*>(Context)[3 * I + M];
      },
      Times);
}

std::int64_t Makespan(const TPlan& Plan, const TSequence& Sequence) {
  std::int64_t End[3] = {0, 0, 0};
  for (const std::int32_t Job : Sequence) {
    const auto J = static_cast<std::size_t>(Job);
    End[0] += Plan.Times[0][J];
    End[1] = std::max(End[1], End[0]) + Plan.Times[1][J];
    End[2] = std::max(End[2], End[1]) + Plan.Times[2][J];
  }
  return End[2];
}

void ListInOrder(const PArray& Jobs, const TSequence& Sequence, PArray& Order) {
  SetLength(Order, 0);
  SetLength(Order, Sequence.size() + 1);
  for (std::size_t I = 0; I < Sequence.size(); ++I) Order[I + 1] = Jobs[static_cast<std::size_t>(Sequence[I]) + 1];
}

}  // namespace flowshop
