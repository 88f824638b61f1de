// The clock's wrap-around arithmetic, and job lists that keep their element 0 whatever happens.
#include "jobs/jobs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "failing_new.h"
#include "jobs/clock.h"

namespace flowshop {
namespace {

// Sums and differences wrap around in 32 bits, in both directions, as two's complement does.
TEST(Clock, AddAndSubWrapAround) {
  constexpr std::int32_t Most = 2147483647;
  constexpr std::int32_t Least = -Most - 1;
  struct {
    std::int32_t Left;
    std::int32_t Right;
    std::int32_t Sum;
    std::int32_t Difference;
  } const Cases[] = {
      {5, 3, 8, 2},        {3, 5, 8, -2},        {Most, 1, Least, Most - 1}, {Least, 1, Least + 1, Most},
      {Most, Most, -2, 0}, {Least, Least, 0, 0}, {-1, Least, Most, Most},    {0, Least, Least, Least},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(Add(Case.Left, Case.Right), Case.Sum) << Case.Left << " + " << Case.Right;
    EXPECT_EQ(Sub(Case.Left, Case.Right), Case.Difference) << Case.Left << " - " << Case.Right;
  }
}

// A list without jobs still has its element 0; growing and shrinking keep it, new elements are zeros.
TEST(JobList, ElementZeroStaysAndNewElementsAreZero) {
  PArray List;
  EXPECT_EQ(High(List), 0u);
  Append(List).A = 7;
  SetLength(List, 4);
  ASSERT_EQ(High(List), 3u);
  EXPECT_EQ(List[1].A, 7);
  EXPECT_TRUE(List[3].A == 0 && List[3].B == 0 && List[3].C == 0 && List[3].Num == 0);
  SetLength(List, 0);
  EXPECT_EQ(High(List), 0u);
}

// Out of memory, growing throws std::bad_alloc and leaves the list as it was: the job list knows
// nothing of how the run reports it.
TEST(JobList, OutOfMemoryThrowsAndKeepsTheList) {
  PArray List;
  Append(List).A = 5;
  FailAllocation(1);
  EXPECT_THROW(SetLength(List, 1000), std::bad_alloc);
  EXPECT_FALSE(AllocationStillArmed()) << "growing to 1000 elements allocated nothing";
  ASSERT_EQ(High(List), 1u);
  EXPECT_EQ(List[1].A, 5);
  // A list at its capacity must allocate to take one more.
  List.Items.shrink_to_fit();
  FailAllocation(1);
  EXPECT_THROW(Append(List), std::bad_alloc);
  EXPECT_FALSE(AllocationStillArmed()) << "appending allocated nothing";
  EXPECT_EQ(High(List), 1u);
  // Room for one more list first, so that the failing allocation is the new list's own.
  std::vector<PArray> Lists;
  Lists.reserve(1);
  FailAllocation(1);
  EXPECT_THROW(Lists.emplace_back(), std::bad_alloc);
  EXPECT_FALSE(AllocationStillArmed()) << "a new list allocated nothing";
  EXPECT_TRUE(Lists.empty());
}

}  // namespace
}  // namespace flowshop
