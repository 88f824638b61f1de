// The machine bounds and the two-machine bounds of Johnson's rule, with heads and tails.
#include "optimum/bounds.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace flowshop {

namespace {

constexpr std::int64_t Huge = std::numeric_limits<std::int64_t>::max() / 4;

// The pairs of the two-machine bounds, AB, BC and AC: each pair's first and second machine, and
// for AC the machine between, B, whose time is the lag (HasLag; Between means nothing elsewhere).
constexpr std::size_t First[3] = {0, 1, 0};
constexpr std::size_t Second[3] = {1, 2, 2};
constexpr std::size_t Between[3] = {0, 0, 1};
constexpr bool HasLag[3] = {false, false, true};

// Ends of the free jobs, in Johnson's order, on the pair's second machine, the lag taken as a
// machine that every job passes at once: max over K of (its first times up to K, K's lag, its
// second times from K). No Johnson order of the free jobs does better (Johnson; Mitten for lags).
std::int64_t JohnsonSpan(const TPlan& Plan, const TJohnson& Johnson, const TNode& Node, std::size_t P) {
  const std::vector<std::int64_t>& One = Plan.Times[First[P]];
  const std::vector<std::int64_t>& Two = Plan.Times[Second[P]];
  std::int64_t EndOne = 0;
  std::int64_t EndTwo = 0;
  for (const std::int32_t Job : Johnson.Order[P]) {
    const auto J = static_cast<std::size_t>(Job);
    if (Node.Fixed[J] != 0) continue;
    EndOne += One[J];
    const std::int64_t Lag = HasLag[P] ? Plan.Times[Between[P]][J] : 0;
    EndTwo = std::max(EndTwo, EndOne + Lag) + Two[J];
  }
  return EndTwo;
}

// The two least times seen and their jobs.
struct TLeast {
  std::int64_t Time[2] = {Huge, Huge};
  std::size_t Job[2] = {SIZE_MAX, SIZE_MAX};

  void Add(std::int64_t Value, std::size_t Of) {
    if (Value < Time[0]) {
      Time[1] = Time[0];
      Job[1] = Job[0];
      Time[0] = Value;
      Job[0] = Of;
    } else if (Value < Time[1]) {
      Time[1] = Value;
      Job[1] = Of;
    }
  }
};

}  // namespace

TJohnson MakeJohnson(const TPlan& Plan) {
  TJohnson Johnson;
  for (std::size_t P = 0; P < 3; ++P) {
    TSequence& Order = Johnson.Order[P];
    Order.resize(Plan.Count);
    for (std::size_t I = 0; I < Plan.Count; ++I) Order[I] = static_cast<std::int32_t>(I);
    // With a lag L the times are taken as A + L and L + C (Mitten).
    auto Times = [&Plan, P](std::int32_t Job, std::int64_t& One, std::int64_t& Two) {
      const auto J = static_cast<std::size_t>(Job);
      const std::int64_t Lag = HasLag[P] ? Plan.Times[Between[P]][J] : 0;
      One = Plan.Times[First[P]][J] + Lag;
      Two = Lag + Plan.Times[Second[P]][J];
    };
    // Johnson's rule: first the jobs shorter on the first machine, by that time up; then the
    // others by their second time down. Equal jobs by index, so that the order is always the same (and
    // without stable_sort's buffer).
    std::sort(Order.begin(), Order.end(), [&Times](std::int32_t Left, std::int32_t Right) {
      std::int64_t LeftOne = 0, LeftTwo = 0, RightOne = 0, RightTwo = 0;
      Times(Left, LeftOne, LeftTwo);
      Times(Right, RightOne, RightTwo);
      const bool LeftEarly = LeftOne < LeftTwo;
      const bool RightEarly = RightOne < RightTwo;
      if (LeftEarly != RightEarly) return LeftEarly;
      if (LeftEarly && LeftOne != RightOne) return LeftOne < RightOne;
      if (!LeftEarly && LeftTwo != RightTwo) return LeftTwo > RightTwo;
      return Left < Right;
    });
  }
  return Johnson;
}

TNode RootNode(const TPlan& Plan) {
  TNode Node;
  Node.Fixed.assign(Plan.Count, 0);
  Node.FreeCount = Plan.Count;
  for (std::size_t M = 0; M < 3; ++M)
    for (const std::int64_t Time : Plan.Times[M]) Node.Left[M] += Time;
  return Node;
}

void FixAtFront(const TPlan& Plan, std::int32_t Job, TNode& Node) {
  const auto J = static_cast<std::size_t>(Job);
  Node.Front[0] += Plan.Times[0][J];
  Node.Front[1] = std::max(Node.Front[1], Node.Front[0]) + Plan.Times[1][J];
  Node.Front[2] = std::max(Node.Front[2], Node.Front[1]) + Plan.Times[2][J];
  for (std::size_t M = 0; M < 3; ++M) Node.Left[M] -= Plan.Times[M][J];
  Node.Fixed[J] = 1;
  Node.FreeCount -= 1;
}

void FixAtBack(const TPlan& Plan, std::int32_t Job, TNode& Node) {
  const auto J = static_cast<std::size_t>(Job);
  Node.Back[2] += Plan.Times[2][J];
  Node.Back[1] = std::max(Node.Back[1], Node.Back[2]) + Plan.Times[1][J];
  Node.Back[0] = std::max(Node.Back[0], Node.Back[1]) + Plan.Times[0][J];
  for (std::size_t M = 0; M < 3; ++M) Node.Left[M] -= Plan.Times[M][J];
  Node.Fixed[J] = 1;
  Node.FreeCount -= 1;
}

void Free(const TPlan& Plan, std::int32_t Job, TNode& Node) {
  const auto J = static_cast<std::size_t>(Job);
  for (std::size_t M = 0; M < 3; ++M) Node.Left[M] += Plan.Times[M][J];
  Node.Fixed[J] = 0;
  Node.FreeCount += 1;
}

TBound NodeBound(const TPlan& Plan, const TJohnson& Johnson, const TNode& Node) {
  TBound Bound;
  const std::int64_t* F = Node.Front;
  const std::int64_t* R = Node.Back;
  if (Node.FreeCount == 0) {
    // Front and back meet: the finish is the longest way through one machine's meeting point.
    const std::int64_t Finish = std::max({F[0] + R[0], F[1] + R[1], F[2] + R[2]});
    for (std::size_t M = 0; M < 3; ++M) Bound.Machine[M] = Bound.Pair[M] = Finish;
    Bound.Best = Finish;
    return Bound;
  }
  const std::vector<std::int64_t>& A = Plan.Times[0];
  const std::vector<std::int64_t>& B = Plan.Times[1];
  const std::vector<std::int64_t>& C = Plan.Times[2];
  // Heads: when each machine can start its first free job at the earliest; tails: how long each
  // machine's last free job keeps the plan going after it. The free job that goes first is some
  // free job: the least over them holds.
  std::int64_t MinA = Huge, MinC = Huge, HeadC = Huge, TailA = Huge;
  // For B, the two least of A and of C and their jobs: the first free job and the last differ.
  TLeast LeastA, LeastC;
  for (std::size_t J = 0; J < Plan.Count; ++J) {
    if (Node.Fixed[J] != 0) continue;
    MinA = std::min(MinA, A[J]);
    MinC = std::min(MinC, C[J]);
    LeastA.Add(A[J], J);
    LeastC.Add(C[J], J);
    HeadC = std::min(HeadC, std::max(F[1], F[0] + A[J]) + B[J]);
    TailA = std::min(TailA, std::max(R[1], R[2] + C[J]) + B[J]);
  }
  const std::int64_t Head[3] = {F[0], std::max(F[1], F[0] + MinA), std::max(F[2], HeadC)};
  const std::int64_t Tail[3] = {std::max(R[0], TailA), std::max(R[1], R[2] + MinC), R[2]};
  const std::int64_t* S = Node.Left;
  for (std::size_t M = 0; M < 3; ++M) Bound.Machine[M] = Head[M] + S[M] + Tail[M];
  if (Node.FreeCount >= 2 && LeastA.Job[0] == LeastC.Job[0]) {
    // One job has both the least A and the least C, and cannot be both first and last.
    auto HeadB = [F](std::int64_t TimeA) { return std::max(F[1], F[0] + TimeA); };
    auto TailB = [R](std::int64_t TimeC) { return std::max(R[1], R[2] + TimeC); };
    Bound.Machine[1] =
        S[1] + std::min(HeadB(LeastA.Time[0]) + TailB(LeastC.Time[1]), HeadB(LeastA.Time[1]) + TailB(LeastC.Time[0]));
  }
  // The pair's first machine starts the free jobs no sooner than its head, Johnson's span of the
  // pair follows, then the second machine's tail. (The same in the mirrored plan, where heads and
  // tails change places and the span of the reversed pair is the same: nothing more.)
  for (std::size_t P = 0; P < 3; ++P)
    Bound.Pair[P] = Head[First[P]] + JohnsonSpan(Plan, Johnson, Node, P) + Tail[Second[P]];
  Bound.Best =
      std::max({Bound.Machine[0], Bound.Machine[1], Bound.Machine[2], Bound.Pair[0], Bound.Pair[1], Bound.Pair[2]});
  return Bound;
}

TBound LowerBound(const TPlan& Plan) {
  const TJohnson Johnson = MakeJohnson(Plan);
  return NodeBound(Plan, Johnson, RootNode(Plan));
}

}  // namespace flowshop
