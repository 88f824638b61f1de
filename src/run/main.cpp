// The entry point: the command line is ignored.
#include "run/platform.h"
#include "run/run.h"

int main() { EndProcess(Run()); }
