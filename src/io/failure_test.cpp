// The failure report text and the places of failing statements.
#include "io/failure.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "memory_io.h"

namespace flowshop {

namespace {

// Codes 232 and 105 have no text of their own, so they take the default branch, which formats the
// number into a local buffer. Each expected text also shows the full stop that FormatReport adds
// when the message doesn't end in one.
TEST(FormatReport, MessagesByCode) {
  struct {
    const char* Name;
    std::int32_t Code;
    const char* Text;
  } const Cases[] = {
      {"EInOutError", 2, "Exception EInOutError in module flowshop at 0040A1B2.\r\nFile not found.\r\n"},
      {"EInOutError", 3, "Exception EInOutError in module flowshop at 0040A1B2.\r\nInvalid filename.\r\n"},
      {"EInOutError", 4, "Exception EInOutError in module flowshop at 0040A1B2.\r\nToo many open files.\r\n"},
      {"EInOutError", 5, "Exception EInOutError in module flowshop at 0040A1B2.\r\nFile access denied.\r\n"},
      {"EInOutError", 100, "Exception EInOutError in module flowshop at 0040A1B2.\r\nRead beyond end of file.\r\n"},
      {"EInOutError", 101, "Exception EInOutError in module flowshop at 0040A1B2.\r\nDisk full.\r\n"},
      {"EInOutError", 106, "Exception EInOutError in module flowshop at 0040A1B2.\r\nInvalid numeric input.\r\n"},
      {"EInOutError", 232, "Exception EInOutError in module flowshop at 0040A1B2.\r\nI/O error 232.\r\n"},
      {"EInOutError", 105, "Exception EInOutError in module flowshop at 0040A1B2.\r\nI/O error 105.\r\n"},
      {"EOutOfMemory", 0, "Exception EOutOfMemory in module flowshop at 0040A1B2.\r\nOut of memory.\r\n"},
  };
  for (const auto& Case : Cases) {
    char Text[1024];
    const std::size_t Length = FormatReport(TFailure{Case.Name, Case.Code, 0x0040A1B2}, "flowshop", Text, sizeof Text);
    // Building the string from Length checks the returned length along with the bytes; the code
    // names the failing row.
    EXPECT_EQ(std::string(Text, Length), Case.Text) << Case.Code;
  }
}

TEST(FormatReport, PlaceHasEightDigitsAndTextStaysWithin1023Bytes) {
  char Text[1024];
  std::size_t Length = FormatReport(TFailure{"EInOutError", 2, 0xAB}, "flowshop.exe", Text, sizeof Text);
  EXPECT_EQ(std::string(Text, Length),
            "Exception EInOutError in module flowshop.exe at 000000AB.\r\nFile not found.\r\n");
  // The 2000-byte name overflows the 1024-byte buffer: snprintf returns the length it would have
  // needed, and FormatReport cuts that to Size - 1 = 1023, leaving the last byte for the zero.
  const std::string Module(2000, 'm');
  Length = FormatReport(TFailure{"EInOutError", 2, 1}, Module.c_str(), Text, sizeof Text);
  EXPECT_EQ(Length, 1023u);
  EXPECT_EQ(Text[1023], '\0');
}

// Runs two statements, the first failing in round 0, the second in round 1.
std::uint32_t PlaceOfFailure(int Round) {
  // Needs a throwing handler in place, since the standard one would end the test process at the
  // first failed check.
  try {
    // Round 1 stores 0 here, so the first check returns and the second, with its own return
    // address, fails.
    PendingIoCode = Round == 0 ? 5 : 0;
    Check();
    PendingIoCode = 5;
    Check();
  } catch (const TRunFailure& Failure) {
    EXPECT_EQ(Failure.Failure.Code, 5);
    // Check clears the code before it calls the handler, so it is 0 even when the handler leaves
    // by a throw.
    EXPECT_EQ(PendingIoCode, 0) << "the check takes the code";
    return Failure.Failure.Place;
  }
  ADD_FAILURE() << "the check let a pending code pass";
  return 0;
}

TEST(Check, DifferentStatementsGiveDifferentPlaces) {
  const TThrowingFailures Failures;
  const std::uint32_t First = PlaceOfFailure(0);
  const std::uint32_t Second = PlaceOfFailure(1);
  EXPECT_NE(First, Second);
  EXPECT_EQ(PlaceOfFailure(0), First) << "the same statement keeps its place";
}

// A handler that returns must not let the run go on: the process ends with status 1 there.
TEST(FailureHandler, ReturningEndsTheProcess) {
  const TFailureHandler Saved = OnFailure;
  OnFailure = [](const TFailure&) {};
  // The statement runs in a child process, so neither the exit nor the pending code reaches this
  // one.
  EXPECT_EXIT(
      {
        PendingIoCode = 5;
        Check();
      },
      testing::ExitedWithCode(1), "")
      << "a failed check";
  EXPECT_EXIT(FailOutOfMemory(), testing::ExitedWithCode(1), "") << "out of memory";
  // OnFailure is global: left in place, the empty handler would serve later tests too.
  OnFailure = Saved;
  PendingIoCode = 0;
}

}  // namespace

}  // namespace flowshop
