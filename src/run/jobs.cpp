// Growing job lists, where running out of memory ends the run.
#include "run/jobs.h"

#include <new>

#include "run/failure.h"

void SetLength(PArray& List, std::size_t Count) {
  try {
    List.Jobs.resize(Count > 0 ? Count - 1 : 0, TJob{});
  } catch (const std::bad_alloc&) {
    FailOutOfMemory();
  }
}

TJob& Append(PArray& List) {
  try {
    List.Jobs.push_back(TJob{});
  } catch (const std::bad_alloc&) {
    FailOutOfMemory();
  }
  return List.Jobs.back();
}
