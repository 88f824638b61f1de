// The output buffer: 128-byte hand-overs to files, a hand-over per statement on a console.
#include "io/textout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_io.h"

namespace flowshop {

namespace {

std::string Repeat(char Char, std::size_t Count) { return std::string(Count, Char); }

TEST(TextOut, FileGetsWholeBlocksAndTheRestAtTheEnd) {
  const TThrowingFailures Failures;
  TMemorySink Memory;
  TTextOut Out = NewTextOut(MemorySink(Memory));
  std::string Expected;
  // Statements of 50 bytes cross the boundary in their middle; the last one lands exactly on it.
  for (int I = 0; I < 5; ++I) {
    const std::string Text = Repeat(static_cast<char>('a' + I), 50);
    WriteText(Out, Text.data(), Text.size());
    EndStatement(Out);
    Expected += Text;
  }
  WriteText(Out, Repeat('z', 6).data(), 6);
  EndStatement(Out);
  Expected += Repeat('z', 6);
  EXPECT_EQ(Memory.Writes, (std::vector<std::uint32_t>{128, 128}));
  EXPECT_EQ(Memory.Bytes, Expected.substr(0, 256));
  WriteLineEnd(Out);
  EndStatement(Out);
  EXPECT_EQ(Memory.Writes.size(), 2u) << "a line end flushes only a console";
  FlushOutput(Out);
  EXPECT_EQ(Memory.Writes, (std::vector<std::uint32_t>{128, 128, 2}));
  EXPECT_EQ(Memory.Bytes, Expected + "\r\n");
  EXPECT_EQ(PendingIoCode, 0);
}

TEST(TextOut, ConsoleGetsOneWritePerStatement) {
  const TThrowingFailures Failures;
  TMemorySink Memory;
  Memory.IsConsole = true;
  TTextOut Out = NewTextOut(MemorySink(Memory));
  WriteInteger(Out, 12, 2);
  WriteText(Out, " |");
  WriteLineEnd(Out);
  EndStatement(Out);
  WriteRun(Out, '.', 3);
  const std::string Long = Repeat('x', 200);
  WriteText(Out, Long.data(), Long.size());
  EndStatement(Out);
  EXPECT_EQ(Memory.Writes, (std::vector<std::uint32_t>{6, 1, 1, 1, 128, 72}));
  EXPECT_EQ(Memory.Bytes, "12 |\r\n..." + Long);
}

TEST(TextOut, RunsMatchSingleCharactersAcrossBlocks) {
  const TThrowingFailures Failures;
  for (const std::uint32_t Lead : {0u, 1u, 127u}) {
    TMemorySink Memory;
    TTextOut Out = NewTextOut(MemorySink(Memory));
    WriteText(Out, Repeat('#', Lead).data(), Lead);
    WriteRun(Out, 'A', 300);
    WriteRun(Out, 'B', 0);
    WriteRun(Out, 'C', 128);
    FlushOutput(Out);
    EXPECT_EQ(Memory.Bytes, Repeat('#', Lead) + Repeat('A', 300) + Repeat('C', 128)) << Lead;
    for (std::size_t I = 0; I + 1 < Memory.Writes.size(); ++I) EXPECT_EQ(Memory.Writes[I], 128u) << Lead;
  }
}

TEST(TextOut, IntegerFields) {
  const TThrowingFailures Failures;
  struct {
    std::int32_t Value;
    std::uint32_t Width;
    const char* Text;
  } const Cases[] = {
      {3, 3, "  3"},
      {-5, 3, " -5"},
      {120, 3, "120"},
      {1000, 3, "1000"},
      {0, 1, "0"},
      {100, 2, "100"},
      {75, 5, "   75"},
      {INT32_MIN, 2, "-2147483648"},
      {2147483647, 0, "2147483647"},
  };
  for (const auto& Case : Cases) {
    TMemorySink Memory;
    TTextOut Out = NewTextOut(MemorySink(Memory));
    WriteInteger(Out, Case.Value, Case.Width);
    FlushOutput(Out);
    EXPECT_EQ(Memory.Bytes, Case.Text) << Case.Value << " in " << Case.Width;
  }
}

TEST(TextOut, FailedHandOverDropsTheBlockAndStopsARun) {
  const TThrowingFailures Failures;
  TMemorySink Memory;
  Memory.FailAt = 127;  // the first hand-over fails
  TTextOut Out = NewTextOut(MemorySink(Memory));
  WriteRun(Out, 'A', 100);
  EXPECT_EQ(PendingIoCode, 0);
  WriteRun(Out, 'B', 1000);
  EXPECT_EQ(PendingIoCode, 112);
  EXPECT_EQ(Out.Fill, 0u) << "the failed block is dropped and the rest of the run is not attempted";
  EXPECT_TRUE(Memory.Bytes.empty());
}

TEST(TextOut, UnusableOutputStores105AndIsTriedAgain) {
  const TThrowingFailures Failures;
  TMemorySink Memory;
  Memory.OpenCode = CodeNoOutput;
  TTextOut Out = NewTextOut(MemorySink(Memory));
  WriteText(Out, "lost");
  EXPECT_EQ(PendingIoCode, CodeNoOutput);
  EXPECT_EQ(Out.Fill, 0u);
  PendingIoCode = 0;
  Memory.OpenCode = 0;
  WriteText(Out, "kept");
  FlushOutput(Out);
  EXPECT_EQ(PendingIoCode, 0);
  EXPECT_EQ(Memory.Bytes, "kept");
}

}  // namespace

}  // namespace flowshop
