// Ordering (ties included) and end times of job sets.
#include "schedule/schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failing_new.h"
#include "job_list.h"
#include "memory_io.h"

namespace flowshop {

namespace {

// Checks the two scheduling steps apart from each other, against results worked out by hand, and
// then with their allocations failing. NumbersOf reduces an ordered list to its job numbers,
// skipping element 0, so an expected order can be written as the jobs' original positions. The
// timing table is given jobs already in working order, so a fault in OrderJobs cannot disturb it.
// FailEachAllocation takes either step as a function pointer and serves both out-of-memory tests.
std::vector<std::int32_t> NumbersOf(const PArray& List) {
  std::vector<std::int32_t> Numbers;
  for (std::size_t I = 1; I <= High(List); ++I) Numbers.push_back(List[I].Num);
  return Numbers;
}

struct TOrderCase {
  const char* Name;
  std::vector<TTimes> Jobs;
  std::vector<std::int32_t> Order;
};

TEST(OrderJobs, ExchangeOrderTable) {
  const TThrowingFailures Failures;
  // The key is the smaller of A + B and B + C, largest first. The five jobs have keys 8, 6, 3, 9
  // and 7, hence 4 1 5 2 3. Equal keys land where the exchanges leave them: with keys 2 2 3, job 3
  // changes places with job 1, giving 3 2 1 where a stable sort would give 3 1 2. In the wrapping
  // case 2147483647 + 1 becomes INT32_MIN, so that job goes last.
  const TOrderCase Cases[] = {
      {"five-job example", {{3, 6, 2}, {5, 2, 4}, {1, 2, 7}, {6, 6, 3}, {7, 5, 2}}, {4, 1, 5, 2, 3}},
      {"keys 2 2 3 change the order of the equal keys", {{1, 1, 9}, {9, 1, 1}, {1, 2, 9}}, {3, 2, 1}},
      {"keys 3 2 2 stay", {{1, 2, 9}, {1, 1, 9}, {9, 1, 1}}, {1, 2, 3}},
      {"keys 1 2 2 3", {{1, 0, 1}, {2, 0, 2}, {1, 1, 5}, {3, 0, 3}}, {4, 3, 2, 1}},
      {"zero key goes last", {{0, 0, 0}, {1, 1, 1}}, {2, 1}},
      {"negative key after zero", {{-5, 1, 1}, {0, 0, 0}}, {2, 1}},
      {"sums wrap around", {{2147483647, 1, 0}, {1, 1, 1}}, {2, 1}},
      {"one job", {{4, 4, 4}}, {1}},
      {"no jobs", {}, {}},
  };
  for (const TOrderCase& Case : Cases) {
    const PArray Jobs = ListOf(Case.Jobs);
    PArray Ordered;
    OrderJobs(Jobs, Ordered);
    EXPECT_EQ(NumbersOf(Ordered), Case.Order) << Case.Name;
    ASSERT_EQ(High(Ordered), High(Jobs)) << Case.Name;
    for (std::size_t I = 1; I <= High(Ordered); ++I) {
      // Num leads back to the job's place in the input, which shows that the exchanges moved whole
      // jobs and not just their numbers.
      const TJob& Original = Jobs[static_cast<std::size_t>(Ordered[I].Num)];
      EXPECT_TRUE(Ordered[I].A == Original.A && Ordered[I].B == Original.B && Ordered[I].C == Original.C)
          << Case.Name << ": job " << Ordered[I].Num << " lost its times";
    }
  }
}

// Which of two equal values comes back cannot be seen in an integer: only the value is checked.
TEST(Min, IsTheSmallerInEitherOrder) {
  EXPECT_EQ(Min(3, 4), 3);
  EXPECT_EQ(Min(4, 3), 3);
  EXPECT_EQ(Min(-1, INT32_MIN), INT32_MIN);
  // The far ends of the range would expose a comparison made by subtracting, since their
  // difference does not fit in 32 bits.
  EXPECT_EQ(Min(INT32_MIN, INT32_MAX), INT32_MIN);
  EXPECT_EQ(Min(INT32_MAX, INT32_MIN), INT32_MIN);
}

struct TTimingCase {
  const char* Name;
  std::vector<TTimes> Ordered;
  std::vector<TTimes> Ends;
};

TEST(BuildEndTimes, Table) {
  const TThrowingFailures Failures;
  // Work on a machine starts once both the job and the machine are free. In the first case job 2
  // ends on A at 6 + 3 = 9, waits for B until 12 and ends there at 18, then ends on C at 18 + 2 =
  // 20, as C was free from 15.
  const TTimingCase Cases[] = {
      {"five-job example",
       {{6, 6, 3}, {3, 6, 2}, {7, 5, 2}, {5, 2, 4}, {1, 2, 7}},
       {{6, 12, 15}, {9, 18, 20}, {16, 23, 25}, {21, 25, 29}, {22, 27, 36}}},
      {"single job", {{2, 3, 4}}, {{2, 5, 9}}},
      {"zeros", {{0, 0, 0}}, {{0, 0, 0}}},
      {"negative first job", {{-2, 1, 1}}, {{-2, -1, 0}}},
      {"machine waits for the job", {{1, 1, 1}, {5, 1, 1}}, {{1, 2, 3}, {6, 7, 8}}},
      {"end times wrap around", {{2147483647, 1, 0}}, {{2147483647, INT32_MIN, INT32_MIN}}},
      {"no jobs", {}, {}},
  };
  for (const TTimingCase& Case : Cases) {
    PArray EndTimes;
    BuildEndTimes(ListOf(Case.Ordered), EndTimes);
    ASSERT_EQ(High(EndTimes), Case.Ends.size()) << Case.Name;
    for (std::size_t I = 1; I <= High(EndTimes); ++I) {
      const TJob& Got = EndTimes[I];
      const TTimes& Want = Case.Ends[I - 1];
      // End times carry no job number: Num must stay 0, and a job is matched by position alone.
      EXPECT_TRUE(Got.A == Want.A && Got.B == Want.B && Got.C == Want.C && Got.Num == 0)
          << Case.Name << ", job " << I << ": got " << Got.A << ' ' << Got.B << ' ' << Got.C;
    }
  }
}

// Fails each allocation of Step in turn, up to the first count that Step no longer reaches: every
// failure must come out as std::bad_alloc (the run turns it into its report), leaving Into a job
// list with its element 0. Returns how many allocations failed so.
std::size_t FailEachAllocation(const char* Name, void (*Step)(const PArray& From, PArray& Into)) {
  const PArray Jobs = ListOf({{3, 6, 2}, {5, 2, 4}, {1, 2, 7}});
  for (std::size_t Count = 1;; ++Count) {
    PArray Into;
    // Armed only after Into exists, so that the count starts with the allocations of Step itself.
    FailAllocation(Count);
    try {
      Step(Jobs, Into);
    } catch (const std::bad_alloc&) {
      AllocationStillArmed();
      // The steps first shrink the list to its element 0 and then grow it, so a failed growth must
      // leave just that one.
      EXPECT_EQ(Into.Items.size(), 1u) << Name << ", allocation " << Count << ": the list lost its element 0";
      continue;
    }
    // Step finished without reaching allocation Count, so it makes Count - 1, and each of those
    // has already failed properly. A step with one allocation throws at 1, is still armed at 2 and
    // gives 1.
    if (AllocationStillArmed()) return Count - 1;
    ADD_FAILURE() << Name << ": allocation " << Count << " failed and the step went on";
    return Count - 1;
  }
}

TEST(OrderJobs, OutOfMemoryThrowsBadAlloc) {
  // At least one, because a step that allocated nothing would otherwise pass without testing any
  // failure.
  EXPECT_GE(FailEachAllocation("ordering", OrderJobs), 1u) << "ordering allocated nothing to fail";
}

TEST(BuildEndTimes, OutOfMemoryThrowsBadAlloc) {
  EXPECT_GE(FailEachAllocation("end times", BuildEndTimes), 1u) << "building the end times allocated nothing to fail";
}

}  // namespace

}  // namespace flowshop
