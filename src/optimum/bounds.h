// Lower bounds on the finish of every order of a plan, for the whole plan and below a fixed
// front and back of the order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "optimum/plan.h"

namespace flowshop {

// The bounds, each valid alone; Best is the largest. Machine[M]: the jobs' work on M, after the
// least head before it and before the least tail after it. Pair[P], for the pairs A-B, B-C and
// A-C in that order: Johnson's two-machine order of the pair, with the machine between as a lag,
// and the heads and tails of the other machines.
struct TBound {
  std::int64_t Machine[3] = {0, 0, 0};
  std::int64_t Pair[3] = {0, 0, 0};
  std::int64_t Best = 0;
};

// Johnson's orders of all jobs for each pair, made once per plan: a node reads them past its
// fixed jobs, which leaves Johnson's order of the jobs still free.
struct TJohnson {
  std::array<TSequence, 3> Order;
};

TJohnson MakeJohnson(const TPlan& Plan);

// A node of the search: the jobs fixed at the front and at the back of the order, and what they
// leave. Front[M]: when the front's last job ends on machine M. Back[M]: from when the back's
// first job may start on M to the end of the back, in the mirrored plan (jobs reversed, machines
// C, B, A) the back's ends. Left[M]: the free jobs' total on M.
struct TNode {
  std::int64_t Front[3] = {0, 0, 0};
  std::int64_t Back[3] = {0, 0, 0};
  std::int64_t Left[3] = {0, 0, 0};
  std::vector<char> Fixed;
  std::size_t FreeCount = 0;
};

// The node with nothing fixed.
TNode RootNode(const TPlan& Plan);

// Fixes Job at the front (or at the back) of Node, or frees it again (the last one fixed there,
// with the ends it had before, which the caller keeps).
void FixAtFront(const TPlan& Plan, std::int32_t Job, TNode& Node);
void FixAtBack(const TPlan& Plan, std::int32_t Job, TNode& Node);
void Free(const TPlan& Plan, std::int32_t Job, TNode& Node);

// The bounds on the finish of every order that keeps Node's front and back. With no job free, the
// finish itself. For a plan that applies only.
TBound NodeBound(const TPlan& Plan, const TJohnson& Johnson, const TNode& Node);

// The bounds for the whole plan.
TBound LowerBound(const TPlan& Plan);

}  // namespace flowshop
