// Drawing the time chart.
#include "report/chart.h"

#include "io/failure.h"
#include "jobs/clock.h"

namespace flowshop {

namespace {

inline constexpr std::uint32_t AxisCells = 76;
inline constexpr std::uint32_t ScaleEnd = 79;

// Waiting: as many cells as the difference says, when it is positive.
std::uint32_t DotCount(std::int32_t Wait) { return Wait > 0 ? static_cast<std::uint32_t>(Wait) : 0; }

// Work: cells up to the end moment, for as long as it lies after the next cell's time.
// The comparison is signed, the count wraps: Time only ever moves forward by whole cells.
std::uint32_t LetterCount(std::int32_t End, std::uint32_t Time) {
  return End > static_cast<std::int32_t>(Time) ? static_cast<std::uint32_t>(End) - Time : 0;
}

}  // namespace

TRowCells RowCells(const PArray& EndTimes, std::size_t I) {
  const TJob& End = EndTimes[I];
  const bool First = I == 1;
  const TJob& Before = First ? End : EndTimes[I - 1];
  TRowCells Row{};
  std::uint32_t Time = 0;  // the time of the next cell
  auto Piece = [&](int At, std::uint32_t Count) {
    Row.Cells[At] = Count;
    Time += Count;
  };
  Piece(0, First ? 0 : DotCount(Before.A));
  Piece(1, LetterCount(End.A, Time));
  Piece(2, First ? 0 : DotCount(Sub(Before.B, End.A)));
  Piece(3, LetterCount(End.B, Time));
  Piece(4, First ? 0 : DotCount(Sub(Before.C, End.B)));
  Piece(5, LetterCount(End.C, Time));
  return Row;
}

void PrintChart(TTextOut& Out, const PArray& Ordered, const PArray& EndTimes) {
  WriteLineEnd(Out);
  EndStatement(Out);
  Check();
  for (std::size_t I = 1; I <= High(EndTimes); ++I) {
    WriteInteger(Out, Ordered[I].Num, 2);
    WriteChar(Out, '|');
    EndStatement(Out);
    Check();
    const TRowCells Row = RowCells(EndTimes, I);
    // Each cell is a statement of its own; a run of them stops at the first failed hand-over.
    // Six calls rather than a loop: each piece keeps a check, and so a place, of its own.
    WriteRun(Out, '.', Row.Cells[0]);
    Check();
    WriteRun(Out, 'A', Row.Cells[1]);
    Check();
    WriteRun(Out, '.', Row.Cells[2]);
    Check();
    WriteRun(Out, 'B', Row.Cells[3]);
    Check();
    WriteRun(Out, '.', Row.Cells[4]);
    Check();
    WriteRun(Out, 'C', Row.Cells[5]);
    Check();
    WriteLineEnd(Out);
    EndStatement(Out);
    Check();
  }
  WriteText(Out, "  +");
  EndStatement(Out);
  Check();
  for (std::uint32_t M = 1; M <= AxisCells; ++M) {
    WriteChar(Out, M % 5 == 0 ? '+' : '-');
    EndStatement(Out);
    Check();
  }
  WriteLineEnd(Out);
  EndStatement(Out);
  Check();
  WriteText(Out, "  0");
  EndStatement(Out);
  Check();
  for (std::uint32_t M = 5; M <= ScaleEnd; M += 5) {
    WriteInteger(Out, static_cast<std::int32_t>(M), 5);
    EndStatement(Out);
    Check();
  }
}

}  // namespace flowshop
