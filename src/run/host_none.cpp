// The host of the builds whose figures no host shows (POSIX and Windows): nothing is kept.
#include "run/host.h"

#include "io/platform.h"

namespace flowshop {

void ShareList(TRunList /*Which*/, const PArray& /*List*/) {}

TJobNote JobNote() { return nullptr; }

void EndRun(int Status) { EndProcess(Status); }

}  // namespace flowshop
