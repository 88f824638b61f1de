// Table rows and chart rows as bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_io.h"
#include "report/chart.h"
#include "report/tables.h"
#include "schedule/schedule.h"

namespace flowshop {

namespace {

PArray Numbered(const std::vector<TJob>& Jobs) {
  PArray List;
  List.Items.insert(List.Items.end(), Jobs.begin(), Jobs.end());
  return List;
}

std::string Table(const std::vector<TJob>& Jobs) {
  TMemorySink Memory;
  TTextOut Out = NewTextOut(MemorySink(Memory));
  PrintTable(Out, "INPUT:", Numbered(Jobs));
  FlushOutput(Out);
  return Memory.Bytes;
}

const char* const Head = "INPUT:\r\n # | Ai | Bi | Ci \r\n---+----+----+----\r\n";

TEST(PrintTable, Rows) {
  const TThrowingFailures Failures;
  EXPECT_EQ(Table({}), Head);
  EXPECT_EQ(
      Table({{3, 6, 2, 1}, {120, 7, -5, 12}, {1, 2, 3, 100}, {1000, 6, 2, 3}}),
      std::string(Head) + " 1 |  3 |  6 |  2\r\n12 |120 |  7 | -5\r\n100 |  1 |  2 |  3\r\n 3 |1000 |  6 |  2\r\n");
}

// The rows of the chart for jobs in working order, numbered as given.
std::vector<std::string> ChartRows(const std::vector<TJob>& Ordered) {
  const PArray List = Numbered(Ordered);
  PArray EndTimes;
  BuildEndTimes(List, EndTimes);
  TMemorySink Memory;
  TTextOut Out = NewTextOut(MemorySink(Memory));
  PrintChart(Out, List, EndTimes);
  FlushOutput(Out);
  std::vector<std::string> Lines;
  std::size_t At = 0;
  for (std::size_t End; (End = Memory.Bytes.find("\r\n", At)) != std::string::npos; At = End + 2)
    Lines.push_back(Memory.Bytes.substr(At, End - At));
  Lines.push_back(Memory.Bytes.substr(At));
  // The empty line first, the axis and the unended scale last.
  EXPECT_EQ(Lines.front(), "");
  EXPECT_EQ(Lines[Lines.size() - 2], "  +----+----+----+----+----+----+----+----+----+----+----+----+----+----+----+-");
  EXPECT_EQ(Lines.back(), "  0    5   10   15   20   25   30   35   40   45   50   55   60   65   70   75");
  return {Lines.begin() + 1, Lines.end() - 2};
}

TEST(PrintChart, Rows) {
  const TThrowingFailures Failures;
  EXPECT_EQ(ChartRows({{6, 6, 3, 4}, {3, 6, 2, 1}, {7, 5, 2, 5}, {5, 2, 4, 2}, {1, 2, 7, 3}}),
            (std::vector<std::string>{" 4|AAAAAABBBBBBCCC", " 1|......AAA...BBBBBBCC", " 5|.........AAAAAAA..BBBBBCC",
                                      " 2|................AAAAA..BBCCCC", " 3|.....................A...BB..CCCCCCC"}));
  EXPECT_EQ(ChartRows({{2, 3, 4, 1}}), (std::vector<std::string>{" 1|AABBBCCCC"}));
  EXPECT_EQ(ChartRows({}), (std::vector<std::string>{}));
  EXPECT_EQ(ChartRows({{0, 4, 1, 2}, {2, 0, 3, 1}, {3, 2, 0, 3}}),
            (std::vector<std::string>{" 2|BBBBC", " 1|AA...CCC", " 3|..AAABB."}));
  EXPECT_EQ(ChartRows({{0, 0, 0, 1}}), (std::vector<std::string>{" 1|"}));
  EXPECT_EQ(ChartRows({{1, 1, 1, 1}, {1, 1, 1, 100}}), (std::vector<std::string>{" 1|ABC", "100|.ABC"}));
  const std::vector<std::string> Long = ChartRows({{40, 40, 40, 1}});
  EXPECT_EQ(Long,
            (std::vector<std::string>{" 1|" + std::string(40, 'A') + std::string(40, 'B') + std::string(40, 'C')}));
}

TEST(PrintChart, NegativeTimes) {
  const TThrowingFailures Failures;
  // A first job (-2, 1, 1) ends at -2, -1, 0: no end lies after a cell, so no letters.
  EXPECT_EQ(ChartRows({{-2, 1, 1, 1}}), (std::vector<std::string>{" 1|"}));
  // The second job: A ends at 1 (no dots before it as the first ended at -2), then B waits
  // -1 - 1 < 0 cells, B ends at 2, C waits 0 - 2 < 0 cells and ends at 3.
  EXPECT_EQ(ChartRows({{-2, 1, 1, 1}, {3, 1, 1, 2}}), (std::vector<std::string>{" 1|", " 2|ABC"}));
  // Dots follow the differences, even past the real wait: E[1].B - E[2].A = 10 - (-3).
  // B then ends at 11, before the next cell (13), so no letter follows the dots.
  EXPECT_EQ(ChartRows({{0, 10, 0, 1}, {-3, 1, 0, 2}}),
            (std::vector<std::string>{" 1|BBBBBBBBBB", " 2|" + std::string(13, '.')}));
}

TEST(RowCells, HugeTimesWrapInsteadOfOverflowing) {
  const PArray Ordered = Numbered({{2147483647, 2147483647, 0, 1}, {0, 0, 0, 2}});
  PArray EndTimes;
  BuildEndTimes(Ordered, EndTimes);
  // Row 1: A up to 2^31 - 1; B ends at -2 after the wrap, which lies before the next cell.
  const TRowCells First = RowCells(EndTimes, 1);
  EXPECT_EQ(First.Cells[1], 2147483647u);
  EXPECT_EQ(First.Cells[3], 0u);
  const TRowCells Second = RowCells(EndTimes, 2);
  EXPECT_EQ(Second.Cells[0], 2147483647u);
}

}  // namespace

}  // namespace flowshop
