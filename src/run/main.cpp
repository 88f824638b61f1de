// The entry point: the command line is ignored.
#include "run/host.h"
#include "run/run.h"

int main() { EndRun(Run()); }
