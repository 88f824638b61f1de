// One order's figures, from the tool's own end times.
#include "optimum/figures.h"

#include "schedule/schedule.h"

namespace flowshop {

void OrderFigures(const PArray& Order, TFigures& Figures) {
  const std::size_t N = High(Order);
  BuildEndTimes(Order, Figures.Ends);
  SetLength(Figures.Starts, 0);
  SetLength(Figures.Starts, N + 1);
  Figures.Finish = 0;
  Figures.TotalFlow = 0;
  for (std::size_t M = 0; M < 3; ++M) Figures.Busy[M] = 0;
  for (std::size_t I = 1; I <= N; ++I) {
    const TJob& Job = Order[I];
    const TJob& End = Figures.Ends[I];
    Figures.Starts[I] = TJob{Sub(End.A, Job.A), Sub(End.B, Job.B), Sub(End.C, Job.C), Job.Num};
    Figures.Ends[I].Num = Job.Num;
    const std::int32_t Times[3] = {Job.A, Job.B, Job.C};
    const std::int32_t Ends[3] = {End.A, End.B, End.C};
    for (std::size_t M = 0; M < 3; ++M) {
      Figures.Busy[M] += Times[M];
      if (Ends[M] > Figures.Finish) Figures.Finish = Ends[M];
    }
    Figures.TotalFlow += End.C;
  }
  for (std::size_t M = 0; M < 3; ++M) Figures.Idle[M] = Figures.Finish - Figures.Busy[M];
  Figures.MeanFlow = N > 0 ? static_cast<double>(Figures.TotalFlow) / static_cast<double>(N) : 0.0;
}

void WriteTotals(const TFigures& Figures, double* Out) {
  Out[0] = static_cast<double>(Figures.Finish);
  for (std::size_t M = 0; M < 3; ++M) {
    Out[1 + M] = static_cast<double>(Figures.Busy[M]);
    Out[4 + M] = static_cast<double>(Figures.Idle[M]);
  }
  Out[7] = static_cast<double>(Figures.TotalFlow);
  Out[8] = Figures.MeanFlow;
}

}  // namespace flowshop
