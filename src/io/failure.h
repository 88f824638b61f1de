// The check after every statement, and the failure report that ends a run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/iocode.h"

namespace flowshop {

// A failure that ends the run: its name, its I/O code (0 when out of memory) and the place
// of the failing statement as an offset into the executable.
struct TFailure {
  const char* Name;
  std::int32_t Code;
  std::uint32_t Place;
};

// Ends the run. The standard handler writes the report and exits with status 1; the run puts in
// one that ends through its host (run.cpp), and a test or a fuzzer one that throws instead. A
// handler never returns: should one return all the same, the process ends there with status 1,
// so that no run goes on past its failure.
using TFailureHandler = void (*)(const TFailure& Failure);
extern TFailureHandler OnFailure;

// The check after a statement: takes a pending code and ends the run with it. Never inlined,
// so that its return address tells the failing statement from every other.
[[gnu::noinline]] void Check();

// Ends the run because memory ran out. Never inlined, for the same reason as Check.
[[gnu::noinline, noreturn]] void FailOutOfMemory();

// Writes the report text of Failure for the executable Module into Into (at most Size - 1
// bytes and a zero byte); returns its length.
std::size_t FormatReport(const TFailure& Failure, const char* Module, char* Into, std::size_t Size);

// Hands over the buffered standard output and writes the report of Failure to standard error.
void WriteReport(const TFailure& Failure);

// The standard handler: WriteReport, then the process ends with status 1.
[[noreturn]] void ReportAndExit(const TFailure& Failure);

}  // namespace flowshop
