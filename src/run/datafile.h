// Filling the job list from the data file.
#pragma once

#include "run/jobs.h"
#include "run/textin.h"

// Reads records from an open record until the end of data: three integers and the rest of
// the line per job, numbered from 1. Jobs first keeps only its element 0.
void ReadJobs(TTextIn& In, PArray& Jobs);

// Opens data.txt in the current folder, reads all of it into Jobs and closes it.
void ReadDataFile(PArray& Jobs);
