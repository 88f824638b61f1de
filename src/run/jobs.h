// The job record and the job lists of a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One job: its times on machines A, B and C and its number. End-time lists reuse the record
// for the moments at which the work on each machine ends.
struct TJob {
  std::int32_t A;
  std::int32_t B;
  std::int32_t C;
  std::int32_t Num;
};

// A job list. Element 0 is present but never a job: jobs sit at 1 to n, so n is the highest index.
using PArray = std::vector<TJob>;

// The highest index of a list: its number of jobs.
inline std::size_t High(const PArray& List) { return List.size() - 1; }

// Gives List Count elements; new ones are all zeros. Running out of memory ends the run.
void SetLength(PArray& List, std::size_t Count);

// Appends one all-zero element and returns it. Running out of memory ends the run.
TJob& Append(PArray& List);
