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

// A job list. Element 0 is there from the list's creation and is never a job: jobs sit at 1 to
// n, so n is the highest index. It is held apart from the jobs so that no change to the jobs can
// remove it, and a list without jobs has the highest index 0, never one below it.
struct PArray {
  TJob Zero{};
  std::vector<TJob> Jobs;  // elements 1 to n

  TJob& operator[](std::size_t I) { return I == 0 ? Zero : Jobs[I - 1]; }
  const TJob& operator[](std::size_t I) const { return I == 0 ? Zero : Jobs[I - 1]; }
};

// The highest index of a list: its number of jobs.
inline std::size_t High(const PArray& List) { return List.Jobs.size(); }

// Gives List Count elements, element 0 included, which always stays (a Count of 0 keeps it alone);
// new ones are all zeros. Running out of memory ends the run.
void SetLength(PArray& List, std::size_t Count);

// Appends one all-zero element and returns it. Running out of memory ends the run.
TJob& Append(PArray& List);
