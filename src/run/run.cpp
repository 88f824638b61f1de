// The run: every phase in its fixed order, each statement checked, the job lists handed from
// phase to phase.
#include "run/run.h"

#include <new>

#include "io/datafile.h"
#include "io/failure.h"
#include "io/platform.h"
#include "io/textout.h"
#include "report/chart.h"
#include "report/tables.h"
#include "run/host.h"
#include "schedule/schedule.h"

namespace flowshop {
namespace {

// A failure's report, then the end of the run, which hands the host what the run shared.
[[noreturn]] void ReportAndEndRun(const TFailure& Failure) {
  WriteReport(Failure);
  EndRun(1);
}

// A job list without jobs; no memory for its element 0 ends the run.
PArray NewList() {
  try {
    return PArray();
  } catch (const std::bad_alloc&) {
    FailOutOfMemory();
  }
}

// Runs one phase that grows a job list. A list that cannot grow ends the run as out of memory,
// here, while the lists shared with the host still live. Never inlined: each phase's failure
// keeps a place of its own.
template <typename TPhase>
[[gnu::noinline]] void Grow(const TPhase& Phase) {
  try {
    Phase();
  } catch (const std::bad_alloc&) {
    FailOutOfMemory();
  }
}

// Reads one line of standard input and discards it: the wait for Enter.
void WaitForEnter() {
  TTextIn Input{};
  OpenStdInput(Input);
  SkipLine(Input);
  Check();
}

}  // namespace

void Run() {
  OnFailure = ReportAndEndRun;
  PrepareProcess();
  // Owned by the run until the process ends; each phase reads the lists of the ones before it.
  PArray Jobs = NewList();
  PArray Ordered = NewList();
  PArray EndTimes = NewList();
  ShareList(TRunList::Jobs, Jobs);
  Grow([&] { ReadDataFile(Jobs, JobNote()); });
  Grow([&] { OrderJobs(Jobs, Ordered); });
  ShareList(TRunList::Ordered, Ordered);
  PrintTable(StdOut, "INPUT:", Jobs);
  PrintTable(StdOut, "RESULT:", Ordered);
  Grow([&] { BuildEndTimes(Ordered, EndTimes); });
  ShareList(TRunList::EndTimes, EndTimes);
  PrintChart(StdOut, Ordered, EndTimes);
  WaitForEnter();
  // The last bytes of a file or pipe go now; losing them is a failure like any other.
  FlushOutput(StdOut);
  Check();
  EndRun(0);
}

}  // namespace flowshop
