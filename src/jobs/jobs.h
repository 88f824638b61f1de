// The job record and the job lists that every part of the tool shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flowshop {

// One job: its times on machines A, B and C and its number. End-time lists reuse the record
// for the moments at which the work on each machine ends.
struct TJob {
  std::int32_t A;
  std::int32_t B;
  std::int32_t C;
  std::int32_t Num;
};

// A job list. Element 0 is there from the list's creation and is never a job: jobs sit at 1 to
// n, so n is the highest index, and a list without jobs has the highest index 0, never one below.
// Lists are copied, never moved: a move would leave its source without element 0.
struct PArray {
  std::vector<TJob> Items;

  PArray();  // throws std::bad_alloc when there is no memory for element 0
  PArray(const PArray&) = default;
  PArray& operator=(const PArray&) = default;
  ~PArray() = default;

  TJob& operator[](std::size_t I) { return Items[I]; }
  const TJob& operator[](std::size_t I) const { return Items[I]; }
};

// The highest index of a list: its number of jobs.
inline std::size_t High(const PArray& List) { return List.Items.size() - 1; }

// Gives List Count elements, element 0 included, which always stays (a Count of 0 keeps it
// alone); new ones are all zeros. Throws std::bad_alloc when memory runs out, List unchanged:
// the run decides what that means (the console tool ends with its out-of-memory report).
void SetLength(PArray& List, std::size_t Count);

// Appends one all-zero element and returns it. Throws std::bad_alloc as SetLength does.
TJob& Append(PArray& List);

}  // namespace flowshop
