// Johnson's rule, CDS and Palmer's slope order, each with the tool's own figures.
#include "optimum/classical.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace flowshop {

namespace {

// The list of the jobs at the positions of Positions (from 1), in that order.
void ListAt(const PArray& Jobs, const std::vector<std::size_t>& Positions, PArray& Order) {
  SetLength(Order, 0);
  SetLength(Order, Positions.size() + 1);
  for (std::size_t I = 0; I < Positions.size(); ++I) Order[I + 1] = Jobs[Positions[I]];
}

std::vector<std::size_t> AllPositions(const PArray& Jobs) {
  std::vector<std::size_t> Positions(High(Jobs));
  std::iota(Positions.begin(), Positions.end(), std::size_t{1});
  return Positions;
}

// The two machines of a Johnson subproblem, per job from 1 (element 0 unused): A and C, or with
// WithB the sums A+B and B+C.
struct TTwoMachines {
  std::vector<std::int64_t> First;
  std::vector<std::int64_t> Second;
};

TTwoMachines TwoMachines(const PArray& Jobs, bool WithB) {
  TTwoMachines Two{std::vector<std::int64_t>(High(Jobs) + 1, 0), std::vector<std::int64_t>(High(Jobs) + 1, 0)};
  for (std::size_t I = 1; I <= High(Jobs); ++I) {
    const std::int64_t B = WithB ? Jobs[I].B : 0;
    Two.First[I] = Jobs[I].A + B;
    Two.Second[I] = B + Jobs[I].C;
  }
  return Two;
}

std::int64_t FinishOf(const PArray& Order) {
  TFigures Figures;
  OrderFigures(Order, Figures);
  return Figures.Finish;
}

}  // namespace

void JohnsonOrder(const PArray& Jobs, const std::vector<std::int64_t>& First, const std::vector<std::int64_t>& Second,
                  PArray& Order) {
  std::vector<std::size_t> Positions = AllPositions(Jobs);
  // The first group (First at most Second) before the second; within the first, by First up; within
  // the second, by Second down. A stable sort keeps equal keys in the jobs' order.
  std::stable_sort(Positions.begin(), Positions.end(), [&](std::size_t Left, std::size_t Right) {
    const bool LeftFirst = First[Left] <= Second[Left];
    const bool RightFirst = First[Right] <= Second[Right];
    if (LeftFirst != RightFirst) return LeftFirst;
    return LeftFirst ? First[Left] < First[Right] : Second[Left] > Second[Right];
  });
  ListAt(Jobs, Positions, Order);
}

void JohnsonOrder(const PArray& Jobs, PArray& Order) {
  const TTwoMachines Two = TwoMachines(Jobs, true);
  JohnsonOrder(Jobs, Two.First, Two.Second, Order);
}

void CdsOrder(const PArray& Jobs, PArray& Order, int& Kept) {
  const TTwoMachines Outer = TwoMachines(Jobs, false);
  JohnsonOrder(Jobs, Outer.First, Outer.Second, Order);
  PArray Second;
  JohnsonOrder(Jobs, Second);
  Kept = 1;
  if (FinishOf(Second) < FinishOf(Order)) {
    Order = Second;
    Kept = 2;
  }
}

void PalmerOrder(const PArray& Jobs, PArray& Order) {
  std::vector<std::int64_t> Slope(High(Jobs) + 1, 0);
  for (std::size_t I = 1; I <= High(Jobs); ++I) {
    // The weights of three machines: -2 on A, 0 on B, 2 on C.
    const std::int64_t A = Jobs[I].A;
    const std::int64_t C = Jobs[I].C;
    Slope[I] = -2 * A + 2 * C;
  }
  std::vector<std::size_t> Positions = AllPositions(Jobs);
  std::stable_sort(Positions.begin(), Positions.end(),
                   [&](std::size_t Left, std::size_t Right) { return Slope[Left] > Slope[Right]; });
  ListAt(Jobs, Positions, Order);
}

void ClassicalOrders(const PArray& Jobs, TClassical& Classical) {
  JohnsonOrder(Jobs, Classical.Johnson);
  CdsOrder(Jobs, Classical.Cds, Classical.CdsKept);
  PalmerOrder(Jobs, Classical.Palmer);
  OrderFigures(Classical.Johnson, Classical.JohnsonFigures);
  OrderFigures(Classical.Cds, Classical.CdsFigures);
  OrderFigures(Classical.Palmer, Classical.PalmerFigures);
}

}  // namespace flowshop
