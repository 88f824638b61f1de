// The time chart: one row of dots and letters per job, then the time axis and its scale.
#pragma once

#include <cstdint>

#include "io/textout.h"
#include "jobs/jobs.h"

namespace flowshop {

// The number of cells of each piece of a row: waiting before A, work on A, and so on.
// Times wrap around in 32 bits, so a piece may be up to 2^32 - 1 cells long.
struct TRowCells {
  std::uint32_t Cells[6];
};

// The pieces of row I (from 1) of the chart of EndTimes.
TRowCells RowCells(const PArray& EndTimes, std::size_t I);

// Prints the empty line, the rows of Ordered with EndTimes, the axis and the unended scale line.
// Every piece is a checked statement of its own; the rows are written as they are drawn.
void PrintChart(TTextOut& Out, const PArray& Ordered, const PArray& EndTimes);

}  // namespace flowshop
