// Ordering the jobs and timing their work.
#include "schedule/schedule.h"

namespace flowshop {

void OrderJobs(const PArray& Jobs, PArray& Ordered) {
  const std::size_t N = High(Jobs);
  SetLength(Ordered, 0);
  SetLength(Ordered, N + 1);
  for (std::size_t I = 1; I <= N; ++I) Ordered[I] = Jobs[I];
  for (std::size_t I = 1; I < N; ++I) {
    // The key of element I only changes when it is exchanged, so it is kept at hand.
    std::int32_t KeyI = Key(Ordered[I]);
    for (std::size_t J = I + 1; J <= N; ++J) {
      if (KeyI < Key(Ordered[J])) {
        Swap(I, J, Ordered);
        KeyI = Key(Ordered[I]);
      }
    }
  }
}

void BuildEndTimes(const PArray& Ordered, PArray& EndTimes) {
  const std::size_t N = High(Ordered);
  SetLength(EndTimes, 0);
  SetLength(EndTimes, N + 1);
  for (std::size_t I = 1; I <= N; ++I) {
    const TJob& Job = Ordered[I];
    TJob& End = EndTimes[I];
    if (I == 1) {
      End.A = Job.A;
      End.B = Add(End.A, Job.B);
      End.C = Add(End.B, Job.C);
      continue;
    }
    const TJob& Before = EndTimes[I - 1];
    End.A = Add(Before.A, Job.A);
    End.B = Add(Before.B < End.A ? End.A : Before.B, Job.B);
    End.C = Add(Before.C < End.B ? End.B : Before.C, Job.C);
  }
}

}  // namespace flowshop
