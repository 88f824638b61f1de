// The token and line rules of the reader, driven from memory.
#include "io/textin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/datafile.h"
#include "memory_io.h"

namespace flowshop {

namespace {

struct TTokenCase {
  const char* Token;
  bool Valid;
  // Compared only when Valid is true; the 0 of the rejected tokens is a filler.
  std::int32_t Value;
};

// The decimal limits are tried from both sides, one step inside and one outside. Hex tokens cover
// the whole 32-bit pattern instead, so $80000000 is valid although 2147483648 is not.
const TTokenCase TokenCases[] = {
    {"0", true, 0},
    {"7", true, 7},
    {"+6", true, 6},
    {"-5", true, -5},
    {"000000000000000000000000000042", true, 42},
    {"1234567890", true, 1234567890},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, INT32_MIN},
    {"+2147483647", true, 2147483647},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"99999999999999999999", false, 0},
    {"$A", true, 10},
    {"xff", true, 255},
    {"XfF", true, 255},
    {"0x10", true, 16},
    {"0X10", true, 16},
    {"$12345678", true, 0x12345678},
    {"$9ABCDEF0", true, -1698898192},
    {"0xabcdef", true, 0xABCDEF},
    {"-0x10", true, -16},
    {"-$10", true, -16},
    {"+$10", true, 16},
    {"+0x1F", true, 31},
    {"$FFFFFFFF", true, -1},
    {"$7FFFFFFF", true, 2147483647},
    {"$80000000", true, INT32_MIN},
    {"-$80000000", true, INT32_MIN},
    {"-$FFFFFFFF", true, 1},
    {"$0000000000FFFFFFFF", true, -1},
    {"$100000000", false, 0},
    {"$", false, 0},
    {"0x", false, 0},
    {"-x", false, 0},
    {"$G", false, 0},
    {"0$5", false, 0},
    {"00x5", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"+-1", false, 0},
    {"--1", false, 0},
    {"1.5", false, 0},
    {"1,2,3", false, 0},
    {"12a", false, 0},
    {"\xEF\xBB\xBF"
     "1",
     false, 0},
    {"", false, 0},
};

TEST(ParseInteger, TokenTable) {
  for (const TTokenCase& Case : TokenCases) {
    const std::string Token = Case.Token;
    // No case expects 12345, so a parse that returns true without writing Value shows up as a
    // wrong number.
    std::int32_t Value = 12345;
    const bool Valid = ParseInteger(reinterpret_cast<const std::uint8_t*>(Token.data()), Token.size(), Value);
    EXPECT_EQ(Valid, Case.Valid) << "token '" << Token << "'";
    if (Case.Valid && Valid) {
      EXPECT_EQ(Value, Case.Value) << "token '" << Token << "'";
    }
  }
}

struct TJobsCase {
  const char* Name;
  std::string Bytes;
  std::vector<TJob> Expected;  // Num is checked as the position
};

std::vector<TJobsCase> JobsCases() {
  // Byte 26 is joined on as a string of its own. Written inside a literal, \x1a followed by a
  // digit such as 5 would be read as one longer hex escape.
  const std::string Z(1, '\x1a');
  return {
      {"empty file", "", {}},
      {"two lines", "1 2 3\r\n4 5 6\r\n", {{1, 2, 3, 1}, {4, 5, 6, 2}}},
      {"last line unended", "1 2 3\r\n4 5 6", {{1, 2, 3, 1}, {4, 5, 6, 2}}},
      {"one more line end gives one zero job", "1 2 3\r\n4 5 6\r\n\r\n", {{1, 2, 3, 1}, {4, 5, 6, 2}, {0, 0, 0, 3}}},
      {"many blank lines still one zero job", "1 2 3\n\n\n \t\n", {{1, 2, 3, 1}, {0, 0, 0, 2}}},
      {"a NUL after the last line", std::string("1 2 3\n\0", 7), {{1, 2, 3, 1}, {0, 0, 0, 2}}},
      {"record across lines", "1 2\r\n3 4 5\r\n", {{1, 2, 3, 1}}},
      {"rest of line discarded", "1 2 3 9 9\r\n", {{1, 2, 3, 1}}},
      {"words after the numbers", "1 2 3 machines\n4 5 6\n", {{1, 2, 3, 1}, {4, 5, 6, 2}}},
      {"signs and hex", "-5 +6 $A\r\n", {{-5, 6, 10, 1}}},
      {"empty lines before and between", "\r\n\r\n1 2 3\r\n\r\n4 5 6\r\n", {{1, 2, 3, 1}, {4, 5, 6, 2}}},
      {"control bytes are blanks",
       "1\x01"
       "2\x1f"
       "3\n",
       {{1, 2, 3, 1}}},
      {"byte 26 ends the data", "1 2 3\r\n" + Z + "5 6 7\r\n", {{1, 2, 3, 1}}},
      {"byte 26 inside a record", "1 2" + Z + "3 4 5\r\n", {{1, 2, 0, 1}}},
      {"byte 26 after the last line end", "1 2 3\r\n" + Z, {{1, 2, 3, 1}}},
      {"byte 26 alone", Z, {}},
      {"lone CRs do not end lines", "1 2 3\r4 5 6\r", {{1, 2, 3, 1}}},
      {"short last record", "1 2 3\n4", {{1, 2, 3, 1}, {4, 0, 0, 2}}},
      {"token split after 32 bytes", std::string(32, '0') + "5 6 7\n", {{0, 5, 6, 1}}},
      {"a 32-byte token is whole", std::string(30, '0') + "12 3 4\n", {{12, 3, 4, 1}}},
      {"long line is skipped whole", "1 2 3 " + std::string(1000, 'x') + "\n4 5 6\n", {{1, 2, 3, 1}, {4, 5, 6, 2}}},
  };
}

// Runs the data-file reader over Bytes, delivered in blocks of BlockSize. Element 0 of Items is
// left out of the result, so the job numbered N stands at index N - 1.
std::vector<TJob> ReadFrom(const std::string& Bytes, std::uint32_t BlockSize) {
  TMemorySource Memory{Bytes, BlockSize};
  TTextIn In = NewTextIn(MemorySource(Memory));
  PArray Jobs;
  ReadJobs(In, Jobs);
  return {Jobs.Items.begin() + 1, Jobs.Items.end()};
}

TEST(ReadJobs, LineRulesAtEveryBlockSize) {
  const TThrowingFailures Failures;
  for (const TJobsCase& Case : JobsCases()) {
    // Blocks of 1 force a refill before every byte, blocks of 5 cut tokens and CR LF pairs at
    // uneven places, and 128 is the full buffer. The outcome must be the same for all three.
    for (const std::uint32_t BlockSize : {1u, 5u, 128u}) {
      const std::vector<TJob> Jobs = ReadFrom(Case.Bytes, BlockSize);
      // Stops the test on a mismatch, because the loop below indexes Expected by the positions of
      // Jobs.
      ASSERT_EQ(Jobs.size(), Case.Expected.size()) << Case.Name << ", blocks of " << BlockSize;
      for (std::size_t I = 0; I < Jobs.size(); ++I) {
        const TJob& Got = Jobs[I];
        const TJob& Want = Case.Expected[I];
        EXPECT_TRUE(Got.A == Want.A && Got.B == Want.B && Got.C == Want.C && Got.Num == Want.Num)
            << Case.Name << ", blocks of " << BlockSize << ", job " << I + 1 << ": got " << Got.A << ' ' << Got.B << ' '
            << Got.C << " #" << Got.Num;
      }
    }
  }
}

TEST(ReadJobs, BadTokenFailsWithInvalidNumber) {
  const TThrowingFailures Failures;
  // Four ways to a bad token: commas are no blanks, so 1,2,3 is a single token; the byte-order
  // mark sticks to the 1; a lone x is a hex prefix without digits; 2147483648 is one past the
  // largest value.
  for (const char* Bytes : {"1,2,3\n",
                            "\xEF\xBB\xBF"
                            "1 2 3\n",
                            "1 2 3\n4 5 6\n7 x 9\n", "2147483648 1 1\n"}) {
    try {
      ReadFrom(Bytes, 128);
      // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining inputs are still
      // tried.
      ADD_FAILURE() << "no failure for '" << Bytes << "'";
    } catch (const TRunFailure& Failure) {
      EXPECT_EQ(Failure.Failure.Code, 106) << Bytes;
      EXPECT_STREQ(Failure.Failure.Name, "EInOutError");
    }
  }
}

TEST(ReadJobs, ReadFailureEndsWithTheSystemCode) {
  const TThrowingFailures Failures;
  // The text stops in the second job. Finding the end of the 5 takes another block, and that read
  // is the one to fail. Refill then supplies EndMark, so the job still finishes, with 0 as its
  // third number, and 1005 surfaces afterwards.
  TMemorySource Memory{"1 2 3\n4 5", 128, 1005};
  TTextIn In = NewTextIn(MemorySource(Memory));
  try {
    PArray Jobs;
    ReadJobs(In, Jobs);
    FAIL() << "the read failure went unreported";
  } catch (const TRunFailure& Failure) {
    EXPECT_EQ(Failure.Failure.Code, 1005);
  }
}

// ReadInteger, EndOfData and SkipLine all stop in front of byte 26 and leave it in place, so they
// can be called in any order after it and keep finding the end.
TEST(TextIn, EndMarkIsNeverConsumedAndEndsReading) {
  const TThrowingFailures Failures;
  // The literal is split because \x1a8 would be a single escape.
  TMemorySource Memory{
      "7\x1a"
      "8",
      1};
  TTextIn In = NewTextIn(MemorySource(Memory));
  EXPECT_EQ(ReadInteger(In), 7);
  EXPECT_TRUE(EndOfData(In));
  EXPECT_EQ(ReadInteger(In), 0);
  SkipLine(In);
  EXPECT_TRUE(EndOfData(In));
  // With one byte a block, the first read brings the 7 and the second brings byte 26. A third
  // would mean that the reader had stepped past the mark.
  EXPECT_EQ(Memory.Reads, 2u) << "nothing after the byte 26 may be read";
  EXPECT_EQ(PendingIoCode, 0);
}

// Here the data simply runs out, with no byte 26 in it. Refill writes the mark itself, and the
// repeated calls must be served from the buffer.
TEST(TextIn, PhysicalEndIsAskedOnce) {
  const TThrowingFailures Failures;
  TMemorySource Memory{"1"};
  TTextIn In = NewTextIn(MemorySource(Memory));
  EXPECT_EQ(ReadInteger(In), 1);
  for (int I = 0; I < 3; ++I) {
    EXPECT_TRUE(EndOfData(In));
    EXPECT_EQ(ReadInteger(In), 0);
  }
  // One read for the digit and one that finds nothing more; the six calls in the loop add none.
  EXPECT_EQ(Memory.Reads, 2u);
}

// Where each token began. The tokens are words, so that each is a bad token, kept with its
// place; a last read meets the end of data, on EndLine.
struct TPlacesCase {
  const char* Name;
  std::string Bytes;
  std::vector<TTextPlace> Expected;
  std::uint32_t EndLine;
};

// Columns count bytes, not characters or tab stops: in "\t\x01 w" the w is the fourth byte. With
// 32 w's in front, the v is cut off as a token of its own at column 33, and the u after the space
// stands at 35.
std::vector<TPlacesCase> PlacesCases() {
  return {
      {"first token", "w", {{1, 1}}, 1},
      {"after blank lines", "\n\n  w", {{3, 3}}, 3},
      {"CR LF ends a line", "\r\n\r\nw v\r\n", {{3, 1}, {3, 3}}, 4},
      {"LF ends a line", "w\nv\n", {{1, 1}, {2, 1}}, 3},
      {"a lone CR ends no line", "w\rv\ru", {{1, 1}, {1, 3}, {1, 5}}, 1},
      {"token split after 32 bytes", std::string(32, 'w') + "v u\n", {{1, 1}, {1, 33}, {1, 35}}, 2},
      {"control bytes count as columns", "\t\x01 w", {{1, 4}}, 1},
      {"the end of data in a line", "w\n  ", {{1, 1}}, 2},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "1\n",
       {{1, 1}},
       2},
  };
}

std::string PlaceText(const TTextPlace& Place) {
  return std::to_string(Place.Line) + ':' + std::to_string(Place.Column) + ' ';
}

TEST(TextIn, TokenPlacesAtEveryBlockSize) {
  const TThrowingFailures Failures;
  for (const TPlacesCase& Case : PlacesCases()) {
    std::string Wanted;
    for (const TTextPlace& Place : Case.Expected) Wanted += PlaceText(Place);
    for (const std::uint32_t BlockSize : {1u, 5u, 128u}) {
      TMemorySource Memory{Case.Bytes, BlockSize};
      TTextIn In = NewTextIn(MemorySource(Memory));
      std::string Got;
      for (std::size_t I = 0; I < Case.Expected.size(); ++I) {
        // The returned 0 is ignored, since it does not tell a bad token from a real zero; the
        // stored code and BadAt do.
        ReadInteger(In);
        EXPECT_EQ(PendingIoCode, CodeBadNumber) << Case.Name;
        // Cleared by hand so that the next round sees the code of its own token, and so that the
        // check after the last read can expect 0.
        PendingIoCode = 0;
        Got += PlaceText(In.BadAt);
        EXPECT_EQ(In.Line, In.BadAt.Line) << Case.Name << ": the line right after the token";
      }
      EXPECT_EQ(Got, Wanted) << Case.Name << ", blocks of " << BlockSize;
      // One read more than there are tokens: it crosses the trailing blanks, counting their line
      // ends, and must meet the end of data without storing a code.
      ReadInteger(In);
      EXPECT_TRUE(EndOfData(In)) << Case.Name;
      EXPECT_EQ(In.Line, Case.EndLine) << Case.Name << ", blocks of " << BlockSize << ": the end of data";
      EXPECT_EQ(PendingIoCode, 0) << Case.Name;
    }
  }
}

// What the data file's reader tells of each job.
struct TNoted {
  // The lines on which the first and the last number of the job were read, or where the reader met
  // the end of data in place of a number.
  std::uint32_t FirstLine;
  std::uint32_t LastLine;
  // Taken from SkippedText: something other than blanks stood behind the third number.
  bool Dropped;
};

// NoteInto has no parameter for a context, so it leaves its findings in these variables. They
// outlive a run, so a test clears Noted before each ReadJobs.
std::vector<TNoted> Noted;
bool NotedBadNumber = false;
TTextPlace NotedBadAt{};
std::string NotedToken;

void NoteInto(const TTextIn& In, std::uint32_t FirstLine, std::uint32_t LastLine, bool BadNumber) {
  // SkippedText has to be copied during the call, because the SkipLine of the next job overwrites
  // it.
  Noted.push_back(TNoted{FirstLine, LastLine, In.SkippedText});
  NotedBadNumber = BadNumber;
  if (BadNumber) {
    // BadAt and BadToken keep the last bad token of the whole record, so they are taken only when
    // this job is reported as bad.
    NotedBadAt = In.BadAt;
    // BadToken has no terminator; BadLength alone says where it ends.
    NotedToken.assign(reinterpret_cast<const char*>(In.BadToken), In.BadLength);
  }
}

struct TLinesCase {
  const char* Name;
  std::string Bytes;
  std::vector<TNoted> Expected;
};

std::vector<TLinesCase> LinesCases() {
  return {
      {"numbers after the third dropped", "1 2 3 9 9\n", {{1, 1, true}}},
      {"blanks after the third kept", "1 2 3   \n", {{1, 1, false}}},
      {"a word dropped", "1 2 3 machines\n", {{1, 1, true}}},
      {"CR LF lines", "1 2 3\r\n4 5 6\r\n", {{1, 1, false}, {2, 2, false}}},
      {"a job across two lines", "4 9\n7 2 8\n", {{1, 2, true}}},
      {"across a blank line", "4\n\n9 7\n1 1 1\n", {{1, 3, false}, {4, 4, false}}},
      {"lone CRs join lines", "1 2 3\r4 5 6\r\n7 8 9\n", {{1, 1, true}, {2, 2, false}}},
      {"missing numbers end where the data ends", "1 2 3\n4\n\n", {{1, 1, false}, {2, 4, false}}},
      {"the job of a trailing blank line", "1 2 3\n\n", {{1, 1, false}, {3, 3, false}}},
      {"last line unended", "1 2 3\n4 5 6", {{1, 1, false}, {2, 2, false}}},
  };
}

TEST(ReadJobs, JobLinesAtEveryBlockSize) {
  const TThrowingFailures Failures;
  for (const TLinesCase& Case : LinesCases()) {
    for (const std::uint32_t BlockSize : {1u, 5u, 128u}) {
      TMemorySource Memory{Case.Bytes, BlockSize};
      TTextIn In = NewTextIn(MemorySource(Memory));
      PArray Jobs;
      // Entries of the previous block size would otherwise be counted again.
      Noted.clear();
      ReadJobs(In, Jobs, NoteInto);
      // Also shows that the callback runs once for each job; the loop below relies on the equal
      // sizes.
      ASSERT_EQ(Noted.size(), Case.Expected.size()) << Case.Name << ", blocks of " << BlockSize;
      for (std::size_t I = 0; I < Noted.size(); ++I) {
        const TNoted& Got = Noted[I];
        const TNoted& Want = Case.Expected[I];
        EXPECT_TRUE(Got.FirstLine == Want.FirstLine && Got.LastLine == Want.LastLine && Got.Dropped == Want.Dropped)
            << Case.Name << ", blocks of " << BlockSize << ", job " << I + 1 << ": got lines " << Got.FirstLine
            << " to " << Got.LastLine << (Got.Dropped ? ", rest dropped" : "");
      }
      EXPECT_FALSE(NotedBadNumber) << Case.Name;
    }
  }
}

struct TBadCase {
  const char* Name;
  std::string Bytes;
  // Place of the bad token that is reported, counted like BadAt: 1-based, in bytes, with an LF as
  // the only line end.
  TTextPlace At;
  std::string Token;
};

// For "the last of two", the 40 x's start at column 3 and are cut into 32 and 8 bytes, so the
// second token starts at 3 + 32 = 35. In "cut after 32 bytes" the first 32 y's are already the
// third number, and the other 8 fall to the skipping of the line.
std::vector<TBadCase> BadCases() {
  return {
      {"in line 3", "1 2 3\n4 5 6\n7 x 9\n", {3, 3}, "x"},
      {"after CR LF and blank lines", "5 6 7\r\n\r\n 8 9 -\r\n", {3, 6}, "-"},
      {"after a lone CR", "1 2 3\r4 5 6\n7 8 z", {2, 5}, "z"},
      {"commas", "1,2,3\n", {1, 1}, "1,2,3"},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "1 2 3\n",
       {1, 1},
       "\xEF\xBB\xBF"
       "1"},
      {"cut after 32 bytes", "1 2 " + std::string(40, 'y') + "\n", {1, 5}, std::string(32, 'y')},
      // The check reports the code stored last: the last bad token of the job.
      {"the last of two", "1 " + std::string(40, 'x') + "\n", {1, 35}, std::string(8, 'x')},
      {"a first number bad", "9 9 9\n$G 2 3\n", {2, 1}, "$G"},
  };
}

TEST(ReadJobs, BadNumberPlaceAndToken) {
  const TThrowingFailures Failures;
  for (const TBadCase& Case : BadCases()) {
    for (const std::uint32_t BlockSize : {1u, 5u, 128u}) {
      TMemorySource Memory{Case.Bytes, BlockSize};
      TTextIn In = NewTextIn(MemorySource(Memory));
      PArray Jobs;
      Noted.clear();
      // Reset for each run, so that the checks below cannot pass on what an earlier case left
      // behind.
      NotedBadNumber = false;
      NotedToken.clear();
      try {
        ReadJobs(In, Jobs, NoteInto);
        ADD_FAILURE() << Case.Name << ": no failure";
      } catch (const TRunFailure& Failure) {
        EXPECT_EQ(Failure.Failure.Code, CodeBadNumber) << Case.Name;
      }
      // These checks stand after the catch because the callback must have run before the failure
      // was thrown.
      EXPECT_TRUE(NotedBadNumber) << Case.Name;
      EXPECT_EQ(NotedBadAt.Line, Case.At.Line) << Case.Name << ", blocks of " << BlockSize;
      EXPECT_EQ(NotedBadAt.Column, Case.At.Column) << Case.Name << ", blocks of " << BlockSize;
      EXPECT_EQ(NotedToken, Case.Token) << Case.Name << ", blocks of " << BlockSize;
      // The job being read is told of too.
      EXPECT_EQ(Noted.size(), High(Jobs)) << Case.Name;
    }
  }
}

// A read failure after a bad token is what the check reports: no invalid number is told of.
TEST(ReadJobs, ReadFailureAfterABadTokenIsNoBadNumber) {
  const TThrowingFailures Failures;
  // The x stores the bad-number code first. Looking for the end of the 3 then takes another block,
  // whose read fails, so 1005 is stored later and is the code expected below.
  TMemorySource Memory{"1 x 3", 128, 1005};
  TTextIn In = NewTextIn(MemorySource(Memory));
  PArray Jobs;
  Noted.clear();
  // Starts as true, so that the false expected below can only come from a call of NoteInto.
  NotedBadNumber = true;
  try {
    ReadJobs(In, Jobs, NoteInto);
    FAIL() << "the read failure went unreported";
  } catch (const TRunFailure& Failure) {
    EXPECT_EQ(Failure.Failure.Code, 1005);
  }
  // The job in which the read failed is still told of, once. ASSERT stops here if it was not, as
  // NotedBadNumber would then say nothing.
  ASSERT_EQ(Noted.size(), 1u);
  EXPECT_FALSE(NotedBadNumber);
}

TEST(TextIn, ClosingTwiceStoresNotOpen) {
  const TThrowingFailures Failures;
  TMemorySource Memory{"1 2 3"};
  TTextIn In = NewTextIn(MemorySource(Memory));
  // The first close clears IsOpen and passes on the result of the source, here 0. The second finds
  // the record closed and stores CodeNotOpen without calling the source again.
  CloseText(In);
  EXPECT_EQ(PendingIoCode, 0);
  CloseText(In);
  EXPECT_EQ(PendingIoCode, CodeNotOpen);
}

}  // namespace

}  // namespace flowshop
