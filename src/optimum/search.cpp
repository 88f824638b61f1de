// Depth-first branch and bound that fixes jobs at either end of the order, cut by the bounds
// and by partial orders no better than one already seen on the same jobs.
#include "optimum/search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <random>

#include "optimum/heuristic.h"

namespace flowshop {

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::int64_t Huge = std::numeric_limits<std::int64_t>::max() / 4;

// Up to this many free jobs, each child gets its full bound (O(n) each) rather than the machine
// bounds with its parent's heads and tails (O(1) each).
constexpr std::size_t StrongBelow = 200;

// One entry of the table of partial orders seen: which jobs are at the front and at the back (two
// independent 64-bit hashes of the two sets), and the ends of both on A, B and C.
struct TMemoEntry {
  std::uint64_t Key[2] = {0, 0};
  std::int32_t Ends[6] = {0, 0, 0, 0, 0, 0};
  bool Used = false;
};

// A node on the search's path: the ends before its move, the move (Job at the back or the
// front; -1 for the whole plan), and its children still to try, Children[Next] to
// Children[ChildEnd - 1], all at the front or all at the back.
struct TFrame {
  std::int64_t Front[3] = {0, 0, 0};
  std::int64_t Back[3] = {0, 0, 0};
  std::int32_t Job = -1;
  bool AtBack = false;
  bool ChildrenAtBack = false;
  std::size_t ChildBegin = 0;
  std::size_t Next = 0;
  std::size_t ChildEnd = 0;
};

// A child still to try: its job and its bound.
struct TChild {
  std::int64_t Bound;
  std::int32_t Job;
};

}  // namespace

// Everything a search needs to go on with the next slice; Result is its TSearch's.
struct TSearchState {
  explicit TSearchState(TSearchResult& Of) : Result(Of) {}

  TSearchResult& Result;
  TPlan Plan;
  TSearchLimits Limits;
  TJohnson Johnson;
  TNode Node;
  TSequence FrontJobs;  // the order's first jobs, in order
  TSequence BackJobs;   // its last jobs, the very last first
  std::vector<TFrame> Stack;
  std::vector<TChild> Children;
  std::array<std::vector<std::uint64_t>, 4> Hash;  // per job: front key 0, front key 1, back key 0, back key 1
  std::uint64_t Key[2] = {0, 0};
  std::vector<TMemoEntry> Memo;
};

namespace {

double SecondsFrom(TClock::time_point Start) { return std::chrono::duration<double>(TClock::now() - Start).count(); }

TClock::time_point After(TClock::time_point Start, double Seconds) {
  // Far enough for any search, and short of the clock's overflow.
  const double Capped = std::min(std::max(Seconds, 0.0), 1e7);
  return Start + std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(Capped));
}

// The bucket of four entries of the memo that a key falls in.
std::size_t BucketOf(const TSearchState& Search) {
  const std::size_t Buckets = Search.Memo.size() / 4;
  return static_cast<std::size_t>(Search.Key[0] & (Buckets - 1)) * 4;
}

void EndsOf(const TNode& Node, std::int32_t (&Ends)[6]) {
  // Every end is at most the plan's total, which fits (the plan applies).
  for (std::size_t M = 0; M < 3; ++M) {
    Ends[M] = static_cast<std::int32_t>(Node.Front[M]);
    Ends[3 + M] = static_cast<std::int32_t>(Node.Back[M]);
  }
}

bool NoLater(const std::int32_t (&Left)[6], const std::int32_t (&Right)[6]) {
  for (int I = 0; I < 6; ++I)
    if (Left[I] > Right[I]) return false;
  return true;
}

// True when a partial order with the same jobs at the front and at the back, ending no later on
// any machine at either end, was seen before: its subtree was searched in full, so every order
// below this one is matched by one below it.
bool Dominated(const TSearchState& Search) {
  if (Search.Memo.empty()) return false;
  std::int32_t Ends[6];
  EndsOf(Search.Node, Ends);
  const std::size_t Bucket = BucketOf(Search);
  for (std::size_t I = Bucket; I < Bucket + 4; ++I) {
    const TMemoEntry& Entry = Search.Memo[I];
    if (Entry.Used && Entry.Key[0] == Search.Key[0] && Entry.Key[1] == Search.Key[1] && NoLater(Entry.Ends, Ends))
      return true;
  }
  return false;
}

// Keeps the node's ends: over an entry of the same jobs that they dominate, or an empty one, or
// one picked by the key.
void Remember(TSearchState& Search) {
  if (Search.Memo.empty()) return;
  TMemoEntry Entry;
  Entry.Key[0] = Search.Key[0];
  Entry.Key[1] = Search.Key[1];
  Entry.Used = true;
  EndsOf(Search.Node, Entry.Ends);
  const std::size_t Bucket = BucketOf(Search);
  std::size_t Into = Bucket + static_cast<std::size_t>(Search.Key[1] & 3);
  for (std::size_t I = Bucket; I < Bucket + 4; ++I) {
    const TMemoEntry& Old = Search.Memo[I];
    if (!Old.Used || (Old.Key[0] == Entry.Key[0] && Old.Key[1] == Entry.Key[1] && NoLater(Entry.Ends, Old.Ends))) {
      Into = I;
      break;
    }
  }
  Search.Memo[Into] = Entry;
}

void Rekey(TSearchState& Search, std::int32_t Job, bool AtBack) {
  const auto J = static_cast<std::size_t>(Job);
  const std::size_t Side = AtBack ? 2 : 0;
  Search.Key[0] ^= Search.Hash[Side][J];
  Search.Key[1] ^= Search.Hash[Side + 1][J];
}

// Leaves the node on top of the path: frees its job and drops its children.
void Leave(TSearchState& Search) {
  const TFrame& Top = Search.Stack.back();
  if (Top.Job >= 0) {
    Free(Search.Plan, Top.Job, Search.Node);
    std::copy(Top.Front, Top.Front + 3, Search.Node.Front);
    std::copy(Top.Back, Top.Back + 3, Search.Node.Back);
    (Top.AtBack ? Search.BackJobs : Search.FrontJobs).pop_back();
    Rekey(Search, Top.Job, Top.AtBack);
  }
  Search.Children.resize(Top.ChildBegin);
  Search.Stack.pop_back();
}

// The children of the node on top of the path, at the front or at the back, whichever leaves
// fewer below the best finish so far (then whichever has the larger bounds in all), by bound up.
// A child's bound is the machine bounds with the heads and tails of its parent's free jobs.
void Expand(TSearchState& Search) {
  const TPlan& Plan = Search.Plan;
  const TNode& Node = Search.Node;
  // The node's own ends, kept apart: a child is fixed on the node for its full bound and freed.
  const std::int64_t Front[3] = {Node.Front[0], Node.Front[1], Node.Front[2]};
  const std::int64_t Back[3] = {Node.Back[0], Node.Back[1], Node.Back[2]};
  const std::int64_t Left[3] = {Node.Left[0], Node.Left[1], Node.Left[2]};
  const std::int64_t* F = Front;
  const std::int64_t* R = Back;
  const std::int64_t* S = Left;
  std::int64_t MinA = Huge, MinB = Huge, MinC = Huge, MinAB = Huge, MinBC = Huge;
  for (std::size_t J = 0; J < Plan.Count; ++J) {
    if (Node.Fixed[J] != 0) continue;
    MinA = std::min(MinA, Plan.Times[0][J]);
    MinB = std::min(MinB, Plan.Times[1][J]);
    MinC = std::min(MinC, Plan.Times[2][J]);
    MinAB = std::min(MinAB, Plan.Times[0][J] + Plan.Times[1][J]);
    MinBC = std::min(MinBC, Plan.Times[1][J] + Plan.Times[2][J]);
  }
  const std::int64_t Head[3] = {F[0], std::max(F[1], F[0] + MinA), std::max({F[2], F[1] + MinB, F[0] + MinAB})};
  const std::int64_t Tail[3] = {std::max({R[0], R[1] + MinB, R[2] + MinBC}), std::max(R[1], R[2] + MinC), R[2]};
  const std::size_t FreeCount = Node.FreeCount;
  const bool Last = FreeCount == 1;
  const bool Strong = FreeCount <= StrongBelow;
  TFrame& Top = Search.Stack.back();
  const std::size_t Begin = Search.Children.size();
  // Front children first, then back children, each side's kept ones counted.
  std::size_t Kept[2] = {0, 0};
  std::int64_t Sum[2] = {0, 0};
  const std::int64_t Best = Search.Result.Finish;
  for (int Side = 0; Side < 2; ++Side) {
    for (std::size_t J = 0; J < Plan.Count; ++J) {
      if (Node.Fixed[J] != 0) continue;
      const std::int64_t P[3] = {Plan.Times[0][J], Plan.Times[1][J], Plan.Times[2][J]};
      std::int64_t Bound = 0;
      if (Side == 0) {
        const std::int64_t EndA = F[0] + P[0];
        const std::int64_t EndB = std::max(F[1], EndA) + P[1];
        const std::int64_t EndC = std::max(F[2], EndB) + P[2];
        if (Last) {
          Bound = std::max({EndA + R[0], EndB + R[1], EndC + R[2]});
        } else {
          const std::int64_t ChildHead[3] = {EndA, std::max(EndB, EndA + MinA),
                                             std::max({EndC, EndB + MinB, EndA + MinAB})};
          for (std::size_t M = 0; M < 3; ++M) Bound = std::max(Bound, ChildHead[M] + S[M] - P[M] + Tail[M]);
        }
      } else {
        const std::int64_t EndC = R[2] + P[2];
        const std::int64_t EndB = std::max(R[1], EndC) + P[1];
        const std::int64_t EndA = std::max(R[0], EndB) + P[0];
        if (Last) {
          Bound = std::max({F[0] + EndA, F[1] + EndB, F[2] + EndC});
        } else {
          const std::int64_t ChildTail[3] = {std::max({EndA, EndB + MinB, EndC + MinBC}), std::max(EndB, EndC + MinC),
                                             EndC};
          for (std::size_t M = 0; M < 3; ++M) Bound = std::max(Bound, Head[M] + S[M] - P[M] + ChildTail[M]);
        }
      }
      if (Bound < Best && !Last && Strong) {
        // Few jobs free: the child's own bounds, Johnson's spans included, cut far more.
        TNode& Child = Search.Node;
        TFrame Saved;
        std::copy(F, F + 3, Saved.Front);
        std::copy(R, R + 3, Saved.Back);
        if (Side == 0)
          FixAtFront(Plan, static_cast<std::int32_t>(J), Child);
        else
          FixAtBack(Plan, static_cast<std::int32_t>(J), Child);
        Bound = std::max(Bound, NodeBound(Plan, Search.Johnson, Child).Best);
        Free(Plan, static_cast<std::int32_t>(J), Child);
        std::copy(Saved.Front, Saved.Front + 3, Child.Front);
        std::copy(Saved.Back, Saved.Back + 3, Child.Back);
      }
      Sum[Side] += Bound;
      if (Bound >= Best) continue;
      ++Kept[Side];
      Search.Children.push_back(TChild{Bound, static_cast<std::int32_t>(J)});
    }
  }
  // With one job left both sides give the same orders: the front alone.
  const bool AtBack = !Last && (Kept[1] < Kept[0] || (Kept[1] == Kept[0] && Sum[1] > Sum[0]));
  const auto From = Search.Children.begin() + static_cast<std::ptrdiff_t>(Begin);
  const auto Middle = From + static_cast<std::ptrdiff_t>(Kept[0]);
  if (AtBack) {
    std::copy(Middle, Search.Children.end(), From);
    Search.Children.resize(Begin + Kept[1]);
  } else {
    Search.Children.resize(Begin + Kept[0]);
  }
  // Equal bounds by job: the same order every time, without stable_sort's buffer.
  std::sort(From, Search.Children.end(), [](const TChild& One, const TChild& Two) {
    return One.Bound != Two.Bound ? One.Bound < Two.Bound : One.Job < Two.Job;
  });
  Top.ChildrenAtBack = AtBack;
  Top.ChildBegin = Begin;
  Top.Next = Begin;
  Top.ChildEnd = Search.Children.size();
}

// Visits a node: the child of the node on top that fixes Job at the back or the front (the
// whole plan when Job is -1). It stays on the path only when it may lead to a better order.
void Visit(TSearchState& Search, std::int32_t Job, bool AtBack) {
  ++Search.Result.Nodes;
  TFrame Frame;
  std::copy(Search.Node.Front, Search.Node.Front + 3, Frame.Front);
  std::copy(Search.Node.Back, Search.Node.Back + 3, Frame.Back);
  Frame.Job = Job;
  Frame.AtBack = AtBack;
  Frame.ChildBegin = Frame.Next = Frame.ChildEnd = Search.Children.size();
  Search.Stack.push_back(Frame);
  if (Job >= 0) {
    if (AtBack) {
      FixAtBack(Search.Plan, Job, Search.Node);
      Search.BackJobs.push_back(Job);
    } else {
      FixAtFront(Search.Plan, Job, Search.Node);
      Search.FrontJobs.push_back(Job);
    }
    Rekey(Search, Job, AtBack);
  }
  if (Search.Node.FreeCount == 0) {
    const TBound Whole = NodeBound(Search.Plan, Search.Johnson, Search.Node);
    if (Whole.Best < Search.Result.Finish) {
      Search.Result.Finish = Whole.Best;
      Search.Result.Best = Search.FrontJobs;
      Search.Result.Best.insert(Search.Result.Best.end(), Search.BackJobs.rbegin(), Search.BackJobs.rend());
    }
    Leave(Search);
    return;
  }
  if (Dominated(Search) || NodeBound(Search.Plan, Search.Johnson, Search.Node).Best >= Search.Result.Finish) {
    Leave(Search);
    return;
  }
  Remember(Search);
  Expand(Search);
}

}  // namespace

TSearch::TSearch() = default;
TSearch::~TSearch() = default;

TSearchStatus StartSearch(const TPlan& Plan, const TSearchLimits& Limits, TSearch& Search) {
  const TClock::time_point Start = TClock::now();
  Search.Result = TSearchResult{};
  Search.State = std::make_unique<TSearchState>(Search.Result);
  TSearchState& State = *Search.State;
  State.Plan = Plan;
  State.Limits = Limits;
  TSearchResult& Result = Search.Result;
  if (!Plan.Applies) return Result.Status = TSearchStatus::DoesNotApply;
  State.Johnson = MakeJohnson(Plan);
  State.Node = RootNode(Plan);
  Result.RootBound = NodeBound(Plan, State.Johnson, State.Node);
  Result.BoundSeconds = SecondsFrom(Start);
  Result.Neh = NehSequence(Plan);
  Result.NehFinish = Makespan(Plan, Result.Neh);
  Result.NehSeconds = SecondsFrom(Start);
  Result.Best = Result.Neh;
  if (!Limits.StartFromNeh) std::sort(Result.Best.begin(), Result.Best.end());
  Result.Finish = Makespan(Plan, Result.Best);
  Result.Bound = Result.RootBound.Best;
  std::mt19937_64 Random(Limits.Seed);
  for (std::vector<std::uint64_t>& Hash : State.Hash) {
    Hash.resize(Plan.Count);
    for (std::uint64_t& Value : Hash) Value = Random();
  }
  std::size_t Entries = 4;
  while (Entries < Limits.MemoEntries) Entries *= 2;
  if (Limits.MemoEntries > 0) State.Memo.resize(Entries);
  Result.Seconds = SecondsFrom(Start);
  if (Result.Finish <= Result.Bound) {
    Result.Bound = Result.Finish;
    return Result.Status = TSearchStatus::Proven;
  }
  Visit(State, -1, false);
  // A short exact search first: most small plans end there, before greedy takes its share.
  const TSearchStatus Status = StepSearch(Search, Limits.ProbeNodes, Limits.Seconds * Limits.ImproveShare / 4);
  if (Status != TSearchStatus::Searching || !Limits.StartFromNeh) return Status;
  const TClock::time_point Greedy = TClock::now();
  TImproveLimits Improve;
  Improve.Until = After(Greedy, std::min(Limits.Seconds * Limits.ImproveShare, Limits.Seconds - Result.Seconds));
  Improve.Rounds = Limits.ImproveRounds;
  Improve.Target = Result.Bound;
  Improve.Seed = Limits.Seed;
  ImproveSequence(Plan, Improve, Result.Best, Result.Finish);
  Result.Seconds += SecondsFrom(Greedy);
  if (Result.Finish <= Result.Bound) {
    Result.Bound = Result.Finish;
    return Result.Status = TSearchStatus::Proven;
  }
  // A slice of no node: only the bound again, from the children left below greedy's finish (or the
  // proof, when greedy's finish leaves none).
  return StepSearch(Search, 0, 0);
}

TSearchStatus StepSearch(TSearch& Search, std::uint64_t Nodes, double Seconds) {
  TSearchResult& Result = Search.Result;
  if (Search.State == nullptr || Result.Status != TSearchStatus::Searching) return Result.Status;
  TSearchState& State = *Search.State;
  const TClock::time_point Start = TClock::now();
  const double Used = Result.Seconds;
  // The slice ends at the search's own deadline when that comes first.
  const bool WholeTimeEnds = State.Limits.Seconds - Used <= Seconds;
  const TClock::time_point Until = After(Start, std::min(Seconds, State.Limits.Seconds - Used));
  const std::uint64_t SliceEnd = Result.Nodes + std::min(Nodes, UINT64_MAX - Result.Nodes);
  std::uint64_t Looked = 0;
  while (!State.Stack.empty()) {
    TFrame& Top = State.Stack.back();
    if (Top.Next == Top.ChildEnd) {
      Leave(State);
      continue;
    }
    const TChild Child = State.Children[Top.Next];
    if (Child.Bound >= Result.Finish) {
      ++Top.Next;
      continue;
    }
    // Only a node about to be visited spends the budget: with nodes left to visit, none is lost.
    // The clock is read every 64 nodes: reading it costs more than a small node.
    const bool OutOfTime = (++Looked & 63) == 0 && TClock::now() >= Until;
    const bool NodesSpent = Result.Nodes >= State.Limits.Nodes;
    if (NodesSpent || Result.Nodes >= SliceEnd || OutOfTime) {
      Result.Seconds = Used + SecondsFrom(Start);
      const bool Spent = NodesSpent || (OutOfTime && WholeTimeEnds);
      // What is left is below the children not yet tried: no order beats the least of their bounds.
      std::int64_t Least = Result.Finish;
      for (const TFrame& Frame : State.Stack)
        for (std::size_t I = Frame.Next; I < Frame.ChildEnd; ++I) Least = std::min(Least, State.Children[I].Bound);
      Result.Bound = std::max(Result.RootBound.Best, Least);
      if (Spent) Result.Status = TSearchStatus::Stopped;
      return Result.Status;
    }
    ++Top.Next;
    Visit(State, Child.Job, Top.ChildrenAtBack);
  }
  Result.Seconds = Used + SecondsFrom(Start);
  Result.Bound = Result.Finish;
  return Result.Status = TSearchStatus::Proven;
}

TSearchResult SearchBest(const TPlan& Plan, const TSearchLimits& Limits) {
  TSearch Search;
  TSearchStatus Status = StartSearch(Plan, Limits, Search);
  while (Status == TSearchStatus::Searching) Status = StepSearch(Search, UINT64_MAX, Limits.Seconds);
  return Search.Result;
}

TSearchResult SearchBest(const PArray& Jobs, const TSearchLimits& Limits) { return SearchBest(MakePlan(Jobs), Limits); }

}  // namespace flowshop
