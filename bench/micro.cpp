// Microbenchmarks: the reader, the ordering, and the tables and chart into a sink that only counts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "io/datafile.h"
#include "memory_io.h"
#include "report/chart.h"
#include "report/tables.h"
#include "schedule/schedule.h"

namespace flowshop {

namespace {

std::string DataFile(std::size_t Jobs) {
  std::mt19937 Random(42);
  std::uniform_int_distribution<int> Time(1, 9);
  std::string Bytes;
  for (std::size_t I = 0; I < Jobs; ++I)
    Bytes +=
        std::to_string(Time(Random)) + ' ' + std::to_string(Time(Random)) + ' ' + std::to_string(Time(Random)) + "\r\n";
  return Bytes;
}

PArray Read(const std::string& Bytes) {
  TMemorySource Memory{Bytes};
  TTextIn In = NewTextIn(MemorySource(Memory));
  PArray Jobs;
  ReadJobs(In, Jobs);
  return Jobs;
}

struct TCounter {
  bool IsConsole = false;
  std::uint64_t Bytes = 0;
  std::uint64_t Writes = 0;
};

TSink CountingSink(TCounter& Counter) {
  return TSink{[](void* Context, bool& IsConsole) {
                 IsConsole = static_cast<TCounter*>(Context)->IsConsole;
                 return std::int32_t{0};
               },
               [](void* Context, const std::uint8_t*, std::uint32_t Size) {
                 auto& Self = *static_cast<TCounter*>(Context);
                 Self.Bytes += Size;
                 ++Self.Writes;
                 return std::int32_t{0};
               },
               &Counter};
}

void Reader(benchmark::State& State) {
  const std::string Bytes = DataFile(100000);
  for (auto _ : State) benchmark::DoNotOptimize(Read(Bytes));
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * static_cast<std::int64_t>(Bytes.size()));
}
BENCHMARK(Reader)->Unit(benchmark::kMillisecond);

void Order(benchmark::State& State) {
  const PArray Jobs = Read(DataFile(static_cast<std::size_t>(State.range(0))));
  PArray Ordered;
  for (auto _ : State) {
    OrderJobs(Jobs, Ordered);
    benchmark::DoNotOptimize(Ordered.Items.data());
  }
}
BENCHMARK(Order)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// The cost of one output statement: the chart is almost all single-cell statements.
void Chart(benchmark::State& State) {
  const PArray Jobs = Read(DataFile(static_cast<std::size_t>(State.range(0))));
  PArray Ordered, EndTimes;
  OrderJobs(Jobs, Ordered);
  BuildEndTimes(Ordered, EndTimes);
  // On a console every statement is one hand-over: one run there counts them.
  TCounter Console{.IsConsole = true};
  TTextOut ConsoleOut = NewTextOut(CountingSink(Console));
  PrintChart(ConsoleOut, Ordered, EndTimes);
  const std::uint64_t Statements = Console.Writes;
  TCounter Counter;
  for (auto _ : State) {
    TTextOut Out = NewTextOut(CountingSink(Counter));
    PrintChart(Out, Ordered, EndTimes);
    FlushOutput(Out);
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(Counter.Bytes));
  State.counters["statement"] =
      benchmark::Counter(static_cast<double>(Statements) * static_cast<double>(State.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Chart)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

void Tables(benchmark::State& State) {
  const PArray Jobs = Read(DataFile(3000));
  TCounter Counter;
  for (auto _ : State) {
    TTextOut Out = NewTextOut(CountingSink(Counter));
    PrintTable(Out, "INPUT:", Jobs);
    FlushOutput(Out);
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(Counter.Bytes));
}
BENCHMARK(Tables)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace flowshop

BENCHMARK_MAIN();
