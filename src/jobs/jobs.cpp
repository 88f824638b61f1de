// Growing job lists: element 0 always there; running out of memory throws std::bad_alloc.
#include "jobs/jobs.h"

namespace flowshop {

PArray::PArray() { Items.resize(1, TJob{}); }

void SetLength(PArray& List, std::size_t Count) { List.Items.resize(Count > 0 ? Count : 1, TJob{}); }

TJob& Append(PArray& List) {
  List.Items.push_back(TJob{});
  return List.Items.back();
}

}  // namespace flowshop
