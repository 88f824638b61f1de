// The token and line rules of the reader, driven from memory.
#include "run/textin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_io.h"
#include "run/datafile.h"

namespace {

// Checks the reader from the single token up to whole job files. ParseInteger is called directly
// on a table of tokens, while ReadJobs, ReadInteger, EndOfData, SkipLine and CloseText run on a
// TTextIn fed from a TMemorySource, so block size, read failures and the number of reads are under
// the test's control. Each reading test creates a TThrowingFailures first, and the failure tests
// catch the resulting TRunFailure. Softer errors, such as a second close, are looked up in
// PendingIoCode instead.
struct TTokenCase {
  const char* Token;
  bool Valid;
  std::int32_t Value;
};

// Decimal tokens must fit the signed 32-bit range, but hex tokens may use all 32 bits as a
// pattern: $FFFFFFFF is -1, and the minus sign then negates it, so -$FFFFFFFF is 1. Leading zeros
// do not count towards the size, which is why $0000000000FFFFFFFF passes and $100000000 does not.
// A prefix or sign with no digit after it is invalid.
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
    // No row expects 12345, so a parser that accepts a token without storing its value is caught.
    std::int32_t Value = 12345;
    const bool Valid = ParseInteger(reinterpret_cast<const std::uint8_t*>(Token.data()), Token.size(), Value);
    EXPECT_EQ(Valid, Case.Valid) << "token '" << Token << "'";
    // The value is compared only for accepted tokens; what a rejected one leaves in Value is not
    // pinned down.
    if (Case.Valid && Valid) {
      EXPECT_EQ(Value, Case.Value) << "token '" << Token << "'";
    }
  }
}

struct TJobsCase {
  const char* Name;
  // A std::string, because one case holds a NUL byte, which would cut a plain C string short.
  std::string Bytes;
  std::vector<TJob> Expected;  // Num is checked as the position
};

// After a job's third number the rest of its line is dropped, and any byte then left before the
// end starts another job, whose missing numbers are 0. So "1 2 3\n" followed by blank lines gives
// one extra zero job, however many there are. A token stops at 32 bytes: 32 zeros and then 5 read
// as 0 and 5, while 30 zeros and 12 still read as 12.
std::vector<TJobsCase> JobsCases() {
  // Kept as a string of its own: written inside a literal, the escape would swallow a following
  // hex digit, as in \x1a5.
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

std::vector<TJob> ReadFrom(const std::string& Bytes, std::uint32_t BlockSize) {
  TMemorySource Memory{Bytes, BlockSize};
  TTextIn In = NewTextIn(MemorySource(Memory));
  PArray Jobs;
  ReadJobs(In, Jobs);
  // Element 0 of a PArray is no job, so it is left out and the result lines up with Expected from
  // index 0.
  return {Jobs.Items.begin() + 1, Jobs.Items.end()};
}

TEST(ReadJobs, LineRulesAtEveryBlockSize) {
  const TThrowingFailures Failures;
  for (const TJobsCase& Case : JobsCases()) {
    // Blocks of 1 put a refill between any two bytes, blocks of 5 split tokens and line ends at
    // varying places, and 128 holds a short case whole while the line of 1000 letters still spans
    // several.
    for (const std::uint32_t BlockSize : {1u, 5u, 128u}) {
      const std::vector<TJob> Jobs = ReadFrom(Case.Bytes, BlockSize);
      // Stops the test on a wrong count, before the loop below could index past the end of
      // Expected.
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
  // A comma is no blank, so 1,2,3 is one bad token, and a byte order mark sticks to the number
  // after it. The third input fails only in its third job, after two good ones.
  for (const char* Bytes : {"1,2,3\n",
                            "\xEF\xBB\xBF"
                            "1 2 3\n",
                            "1 2 3\n4 5 6\n7 x 9\n", "2147483648 1 1\n"}) {
    try {
      ReadFrom(Bytes, 128);
      // Without this, input that was wrongly accepted would pass unnoticed.
      ADD_FAILURE() << "no failure for '" << Bytes << "'";
    } catch (const TRunFailure& Failure) {
      EXPECT_EQ(Failure.Failure.Code, 106) << Bytes;
      EXPECT_STREQ(Failure.Failure.Name, "EInOutError");
    }
  }
}

TEST(ReadJobs, ReadFailureEndsWithTheSystemCode) {
  const TThrowingFailures Failures;
  // The bytes stop before the second job's third number, so the reader must ask for more. The 1005
  // given here has to come out unchanged, not be taken for the end of the data.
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

TEST(TextIn, EndMarkIsNeverConsumedAndEndsReading) {
  const TThrowingFailures Failures;
  // With one byte per read, the 7 and the byte 26 take exactly two reads; a third would mean the
  // reader went on to the 8.
  TMemorySource Memory{
      "7\x1a"
      "8",
      1};
  TTextIn In = NewTextIn(MemorySource(Memory));
  EXPECT_EQ(ReadInteger(In), 7);
  EXPECT_TRUE(EndOfData(In));
  EXPECT_EQ(ReadInteger(In), 0);
  // Skipping at the mark must not step over it, or the next EndOfData would look at the 8.
  SkipLine(In);
  EXPECT_TRUE(EndOfData(In));
  EXPECT_EQ(Memory.Reads, 2u) << "nothing after the byte 26 may be read";
  EXPECT_EQ(PendingIoCode, 0);
}

TEST(TextIn, PhysicalEndIsAskedOnce) {
  const TThrowingFailures Failures;
  TMemorySource Memory{"1"};
  TTextIn In = NewTextIn(MemorySource(Memory));
  EXPECT_EQ(ReadInteger(In), 1);
  // The first read brings the 1 and the second finds nothing. The reader must remember that end,
  // so these rounds leave the count at 2.
  for (int I = 0; I < 3; ++I) {
    EXPECT_TRUE(EndOfData(In));
    EXPECT_EQ(ReadInteger(In), 0);
  }
  EXPECT_EQ(Memory.Reads, 2u);
}

TEST(TextIn, ClosingTwiceStoresNotOpen) {
  const TThrowingFailures Failures;
  TMemorySource Memory{"1 2 3"};
  TTextIn In = NewTextIn(MemorySource(Memory));
  CloseText(In);
  EXPECT_EQ(PendingIoCode, 0);
  // The second close only stores its code; it does not throw, so the test can go on and look at
  // it.
  CloseText(In);
  EXPECT_EQ(PendingIoCode, CodeNotOpen);
}

}  // namespace
