// The job tables: a title, a header, a rule and one row per job.
#pragma once

#include <string_view>

#include "io/textout.h"
#include "jobs/jobs.h"

namespace flowshop {

// Prints jobs 1 to n of List under Title, one checked statement per line.
void PrintTable(TTextOut& Out, std::string_view Title, const PArray& List);

}  // namespace flowshop
