// A global operator new for the test binary that can be made to fail once, at a chosen allocation.
#pragma once

#include <cstddef>

namespace flowshop {

// The Count-th allocation from now throws std::bad_alloc; the ones after it succeed again.
void FailAllocation(std::size_t Count);

// Whether the armed allocation has not come yet (and so never will, once this is called): the
// code under test made fewer allocations than the count. Disarms in any case.
bool AllocationStillArmed();

}  // namespace flowshop
