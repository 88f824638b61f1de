// Filling the job list from the data file.
#pragma once

#include "run/jobs.h"
#include "run/platform.h"
#include "run/textin.h"

// Reads records from an open record until the end of data: three integers and the rest of
// the line per job, numbered from 1. Jobs first keeps only its element 0. Note (TJobNote, in
// platform.h) may be nullptr.
void ReadJobs(TTextIn& In, PArray& Jobs, TJobNote Note = nullptr);

// Opens data.txt in the current folder, reads all of it into Jobs and closes it.
void ReadDataFile(PArray& Jobs, TJobNote Note = nullptr);
