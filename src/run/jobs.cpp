// Growing job lists, where running out of memory ends the run.
#include "run/jobs.h"

#include <new>

#include "run/failure.h"

PArray::PArray() {
  try {
    Items.resize(1, TJob{});
  } catch (const std::bad_alloc&) {
    FailOutOfMemory();
  }
}

void SetLength(PArray& List, std::size_t Count) {
  try {
    List.Items.resize(Count > 0 ? Count : 1, TJob{});
  } catch (const std::bad_alloc&) {
    FailOutOfMemory();
  }
}

TJob& Append(PArray& List) {
  try {
    List.Items.push_back(TJob{});
  } catch (const std::bad_alloc&) {
    FailOutOfMemory();
  }
  return List.Items.back();
}
