// NEH's insertion with Taillard's heads and tails, and iterated greedy around it.
#include "optimum/heuristic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>

namespace flowshop {

namespace {

// Heads and tails of a partial order, kept between insertions so that nothing is allocated.
struct TInsertion {
  std::array<std::vector<std::int64_t>, 3> Head;
  std::array<std::vector<std::int64_t>, 3> Tail;
};

// The place (0 to the order's length) where Job makes Order end soonest, and that finish:
// Taillard's heads (ends of the jobs before), tails (from each job's start to the end) and the
// job's own ends at each place. The first best place wins.
std::size_t BestPlace(const TPlan& Plan, const TSequence& Order, std::int32_t Job, TInsertion& Work,
                      std::int64_t& Finish) {
  const std::size_t K = Order.size();
  for (std::size_t M = 0; M < 3; ++M) {
    Work.Head[M].resize(K + 1);
    Work.Tail[M].resize(K + 1);
  }
  // Head[M][I]: the end on M of the I-th job (1-based; 0 for none). Tail[M][I]: from the start on
  // M of job I (0-based) to the end of the order; Tail[M][K] is 0.
  for (std::size_t M = 0; M < 3; ++M) Work.Head[M][0] = Work.Tail[M][K] = 0;
  for (std::size_t I = 1; I <= K; ++I) {
    const auto J = static_cast<std::size_t>(Order[I - 1]);
    Work.Head[0][I] = Work.Head[0][I - 1] + Plan.Times[0][J];
    Work.Head[1][I] = std::max(Work.Head[1][I - 1], Work.Head[0][I]) + Plan.Times[1][J];
    Work.Head[2][I] = std::max(Work.Head[2][I - 1], Work.Head[1][I]) + Plan.Times[2][J];
  }
  for (std::size_t I = K; I-- > 0;) {
    const auto J = static_cast<std::size_t>(Order[I]);
    Work.Tail[2][I] = Work.Tail[2][I + 1] + Plan.Times[2][J];
    Work.Tail[1][I] = std::max(Work.Tail[1][I + 1], Work.Tail[2][I]) + Plan.Times[1][J];
    Work.Tail[0][I] = std::max(Work.Tail[0][I + 1], Work.Tail[1][I]) + Plan.Times[0][J];
  }
  const auto X = static_cast<std::size_t>(Job);
  std::size_t Place = 0;
  Finish = -1;
  for (std::size_t I = 0; I <= K; ++I) {
    const std::int64_t EndA = Work.Head[0][I] + Plan.Times[0][X];
    const std::int64_t EndB = std::max(Work.Head[1][I], EndA) + Plan.Times[1][X];
    const std::int64_t EndC = std::max(Work.Head[2][I], EndB) + Plan.Times[2][X];
    const std::int64_t Here = std::max({EndA + Work.Tail[0][I], EndB + Work.Tail[1][I], EndC + Work.Tail[2][I]});
    if (Finish < 0 || Here < Finish) {
      Finish = Here;
      Place = I;
    }
  }
  return Place;
}

void Insert(TSequence& Order, std::size_t Place, std::int32_t Job) {
  Order.insert(Order.begin() + static_cast<std::ptrdiff_t>(Place), Job);
}

// Moves each job, in a random order, to its best place; again while any move shortened the order.
// Stops early at the deadline. Returns the finish.
std::int64_t LocalSearch(const TPlan& Plan, const TImproveLimits& Limits, std::mt19937& Random, TInsertion& Work,
                         TSequence& Order, std::int64_t Finish) {
  TSequence Jobs = Order;
  bool Better = true;
  while (Better) {
    Better = false;
    std::shuffle(Jobs.begin(), Jobs.end(), Random);
    for (const std::int32_t Job : Jobs) {
      if (std::chrono::steady_clock::now() >= Limits.Until) return Finish;
      Order.erase(std::find(Order.begin(), Order.end(), Job));
      std::int64_t Here = 0;
      Insert(Order, BestPlace(Plan, Order, Job, Work, Here), Job);
      if (Here < Finish) {
        Finish = Here;
        Better = true;
      }
    }
  }
  return Finish;
}

}  // namespace

TSequence NehSequence(const TPlan& Plan) {
  TSequence ByTotal(Plan.Count);
  std::iota(ByTotal.begin(), ByTotal.end(), 0);
  auto Total = [&Plan](std::int32_t Job) {
    const auto J = static_cast<std::size_t>(Job);
    return Plan.Times[0][J] + Plan.Times[1][J] + Plan.Times[2][J];
  };
  std::sort(ByTotal.begin(), ByTotal.end(), [&Total](std::int32_t Left, std::int32_t Right) {
    return Total(Left) != Total(Right) ? Total(Left) > Total(Right) : Left < Right;
  });
  TSequence Order;
  Order.reserve(Plan.Count);
  TInsertion Work;
  for (const std::int32_t Job : ByTotal) {
    std::int64_t Finish = 0;
    Insert(Order, BestPlace(Plan, Order, Job, Work, Finish), Job);
  }
  return Order;
}

void ImproveSequence(const TPlan& Plan, const TImproveLimits& Limits, TSequence& Best, std::int64_t& BestFinish) {
  const std::size_t N = Plan.Count;
  if (N < 2) return;
  std::mt19937 Random(Limits.Seed);
  TInsertion Work;
  std::int64_t Total = 0;
  for (std::size_t M = 0; M < 3; ++M) Total = std::accumulate(Plan.Times[M].begin(), Plan.Times[M].end(), Total);
  // Ruiz and Stützle's temperature: 0.4 of the mean time, over 10.
  const double Temperature = 0.4 * static_cast<double>(Total) / static_cast<double>(N * 3 * 10);
  const std::size_t Destroy = std::min<std::size_t>(4, N - 1);
  TSequence Current = Best;
  std::int64_t CurrentFinish = LocalSearch(Plan, Limits, Random, Work, Current, BestFinish);
  if (CurrentFinish < BestFinish) {
    Best = Current;
    BestFinish = CurrentFinish;
  }
  std::uniform_real_distribution<double> Chance(0.0, 1.0);
  TSequence Taken;
  for (std::uint64_t Round = 0; Round < Limits.Rounds && BestFinish > Limits.Target; ++Round) {
    if (std::chrono::steady_clock::now() >= Limits.Until) return;
    TSequence Trial = Current;
    Taken.clear();
    for (std::size_t I = 0; I < Destroy; ++I) {
      std::uniform_int_distribution<std::size_t> At(0, Trial.size() - 1);
      const std::size_t Place = At(Random);
      Taken.push_back(Trial[Place]);
      Trial.erase(Trial.begin() + static_cast<std::ptrdiff_t>(Place));
    }
    std::int64_t TrialFinish = 0;
    for (const std::int32_t Job : Taken) Insert(Trial, BestPlace(Plan, Trial, Job, Work, TrialFinish), Job);
    TrialFinish = LocalSearch(Plan, Limits, Random, Work, Trial, TrialFinish);
    if (TrialFinish < CurrentFinish ||
        Chance(Random) <= std::exp(-static_cast<double>(TrialFinish - CurrentFinish) / std::max(Temperature, 1e-9))) {
      Current = std::move(Trial);
      CurrentFinish = TrialFinish;
      if (CurrentFinish < BestFinish) {
        Best = Current;
        BestFinish = CurrentFinish;
      }
    }
  }
}

}  // namespace flowshop
