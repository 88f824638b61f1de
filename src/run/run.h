// One run of the tool, from reading data.txt to the wait for Enter.
#pragma once

namespace flowshop {

// Reads, orders, prints and waits, then ends the run through its host with status 0; a failure
// ends it sooner, with its report and status 1. Never returns: the lists it makes are its own
// locals, and the host reads them as the run ends.
[[noreturn]] void Run();

}  // namespace flowshop
