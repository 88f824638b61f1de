// The run: every phase in its fixed order, each statement checked.
#include "run/run.h"

#include "report/chart.h"
#include "report/tables.h"
#include "run/datafile.h"
#include "run/failure.h"
#include "run/host.h"
#include "run/platform.h"
#include "run/textout.h"
#include "schedule/schedule.h"

namespace {

// Owned by the run and kept until the process ends.
PArray Jobs;
PArray Ordered;
PArray EndTimes;

// A failure's report, then the end of the run, which hands the host what the run shared.
[[noreturn]] void ReportAndEndRun(const TFailure& Failure) {
  WriteReport(Failure);
  EndRun(1);
}

// Reads one line of standard input and discards it: the wait for Enter.
void WaitForEnter() {
  TTextIn Input{};
  OpenStdInput(Input);
  SkipLine(Input);
  Check();
}

}  // namespace

int Run() {
  OnFailure = ReportAndEndRun;
  PrepareProcess();
  ShareList(TRunList::Jobs, Jobs);
  ReadDataFile(Jobs, JobNote());
  OrderJobs(Jobs, Ordered);
  ShareList(TRunList::Ordered, Ordered);
  PrintTable(StdOut, "INPUT:", Jobs);
  PrintTable(StdOut, "RESULT:", Ordered);
  BuildEndTimes(Ordered, EndTimes);
  ShareList(TRunList::EndTimes, EndTimes);
  PrintChart(StdOut, Ordered, EndTimes);
  WaitForEnter();
  // The last bytes of a file or pipe go now; losing them is a failure like any other.
  FlushOutput(StdOut);
  Check();
  return 0;
}
