// One run of the tool, from reading data.txt to the wait for Enter.
#pragma once

// Reads, orders, prints and waits; returns the exit status of a run that did not fail.
int Run();
