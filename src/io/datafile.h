// Filling the job list from the data file.
#pragma once

#include <cstdint>

#include "io/textin.h"
#include "jobs/jobs.h"

namespace flowshop {

// Told of each job right after its numbers and its line skip, before their check: the lines its
// first and last numbers began on (or where a missing one met the end of data), and In, the data
// file's record, for SkippedText and, when BadNumber says that the check ends the run with an
// invalid number, the token at fault.
using TJobNote = void (*)(const TTextIn& In, std::uint32_t FirstLine, std::uint32_t LastLine, bool BadNumber);

// Reads records from an open record until the end of data: three integers and the rest of
// the line per job, numbered from 1. Jobs first keeps only its element 0. Note may be nullptr.
// When Jobs cannot grow, std::bad_alloc leaves with the jobs read so far: the run reports it.
void ReadJobs(TTextIn& In, PArray& Jobs, TJobNote Note = nullptr);

// Opens data.txt in the current folder, reads all of it into Jobs and closes it.
void ReadDataFile(PArray& Jobs, TJobNote Note = nullptr);

}  // namespace flowshop
