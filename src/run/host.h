// What the run hands a host that shows its figures (the browser build's page and node command
// line): its lists, a note per job read, and its end. host_web.cpp keeps them for that host;
// host_none.cpp, for the builds that have no such host, keeps nothing.
#pragma once

#include "io/datafile.h"
#include "jobs/jobs.h"

namespace flowshop {

// The lists of a run, shared as each becomes complete; Jobs before the reading, so that a failed
// read shows the jobs read so far. A list stays valid until the process ends.
enum class TRunList { Jobs, Ordered, EndTimes };
void ShareList(TRunList Which, const PArray& List);

// What the data file's reader is to tell of each job, or nullptr. Only the browser build keeps
// it: elsewhere nothing of it costs memory or time.
TJobNote JobNote();

// Ends the run with Status: the host first takes what the run shared, then the process ends.
[[noreturn]] void EndRun(int Status);

}  // namespace flowshop
