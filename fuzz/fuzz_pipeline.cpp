// Feeds arbitrary bytes as the data file through the whole pipeline: read, order, time, render.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "io/datafile.h"
#include "memory_io.h"
#include "report/chart.h"
#include "report/tables.h"
#include "schedule/schedule.h"

namespace flowshop {

namespace {

// Charts beyond this are not drawn: legal huge times make legal charts of many gigabytes.
constexpr std::uint64_t ChartLimit = 1 << 22;

std::uint64_t Digits(std::int32_t Value) {
  std::uint64_t Count = Value < 0 ? 2 : 1;
  for (std::uint32_t Rest = Value < 0 ? 0u - static_cast<std::uint32_t>(Value) : static_cast<std::uint32_t>(Value);
       Rest >= 10; Rest /= 10)
    ++Count;
  return Count;
}

// The bytes the chart must take: the empty line, the rows, the axis and the scale.
std::uint64_t ChartSize(const PArray& Ordered, const PArray& EndTimes) {
  std::uint64_t Size = 2 + 3 + 76 + 2 + 3 + 15 * 5;
  for (std::size_t I = 1; I <= High(EndTimes); ++I) {
    const std::uint64_t Number = Digits(Ordered[I].Num);
    Size += (Number < 2 ? 2 : Number) + 1 + 2;
    for (const std::uint32_t Cells : RowCells(EndTimes, I).Cells) Size += Cells;
  }
  return Size;
}

void Require(bool Condition) {
  if (!Condition) std::abort();
}

}  // namespace
}  // namespace flowshop

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace flowshop;  // the engine's names
  const TThrowingFailures Failures;
  TMemorySource Memory{std::string_view(reinterpret_cast<const char*>(Data), Size),
                       static_cast<std::uint32_t>(1 + Size % 128)};
  TTextIn In = NewTextIn(MemorySource(Memory));
  PArray Jobs;
  try {
    ReadJobs(In, Jobs);
    CloseText(In);
    Check();
  } catch (const TRunFailure& Failure) {
    Require(Failure.Failure.Code == CodeBadNumber);
    return 0;
  }
  PArray Ordered;
  OrderJobs(Jobs, Ordered);
  Require(High(Ordered) == High(Jobs));
  for (std::size_t I = 2; I <= High(Ordered); ++I) Require(Key(Ordered[I - 1]) >= Key(Ordered[I]));
  PArray EndTimes;
  BuildEndTimes(Ordered, EndTimes);

  TMemorySink Sink;
  TTextOut Out = NewTextOut(MemorySink(Sink));
  PrintTable(Out, "INPUT:", Jobs);
  PrintTable(Out, "RESULT:", Ordered);
  FlushOutput(Out);
  const std::size_t Tables = Sink.Bytes.size();
  const std::uint64_t Chart = ChartSize(Ordered, EndTimes);
  if (Chart <= ChartLimit) {
    PrintChart(Out, Ordered, EndTimes);
    FlushOutput(Out);
    Require(Sink.Bytes.size() - Tables == Chart);
  }
  Require(PendingIoCode == 0);
  return 0;
}
