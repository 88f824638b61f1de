// The entry point: the command line is ignored.
#include "run/run.h"

int main() { flowshop::Run(); }
