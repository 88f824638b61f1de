// Reading text records: opening, blocks, tokens and lines.
#include "io/textin.h"

#include <cstring>

#include "io/iocode.h"

namespace flowshop {

namespace {

// Fits a system file to the function pointers of TSource; an in-memory source can supply its own
// pair, and the reader below does not notice the difference.
std::int32_t ReadSystem(const TSource& Source, std::uint8_t* Into, std::uint32_t Size, std::uint32_t& Got) {
  return ReadBlock(Source.Handle, Into, Size, Got);
}

std::int32_t CloseSystem(const TSource& Source) { return CloseFile(Source.Handle); }

int HexDigit(std::uint8_t Byte) {
  if (Byte >= '0' && Byte <= '9') return Byte - '0';
  if (Byte >= 'a' && Byte <= 'f') return Byte - 'a' + 10;
  if (Byte >= 'A' && Byte <= 'F') return Byte - 'A' + 10;
  return -1;
}

// Called with Pos on an LF about to be consumed: the next line starts after it.
inline void StartLine(TTextIn& In) {
  ++In.Line;
  In.LineStart = In.BufferStart + In.Pos + 1;
}

// Needs At < Length, since Token[At] is read unchecked. A zero counts only with an x right behind
// it: 00x5 is taken as decimal and then fails at its x.
bool IsHexPrefix(const std::uint8_t* Token, std::size_t Length, std::size_t At) {
  const std::uint8_t First = Token[At];
  if (First == '$' || First == 'x' || First == 'X') return true;
  return First == '0' && At + 1 < Length && (Token[At + 1] == 'x' || Token[At + 1] == 'X');
}

}  // namespace

TTextIn NewTextIn(const TSource& Source) {
  // Zeroing leaves Pos equal to Fill, so the first PeekByte fetches a block.
  TTextIn In{};
  In.Source = Source;
  In.IsOpen = true;
  In.Line = 1;
  In.BadAt = TTextPlace{1, 1};
  return In;
}

void OpenText(TTextIn& In, const char* Name) {
  In = NewTextIn(TSource{ReadSystem, CloseSystem, NoHandle, nullptr});
  // Closed until the system has opened the file. After a failure Refill does not call Read and
  // supplies EndMark, so reading a failed record meets an empty text.
  In.IsOpen = false;
  THandle Handle = NoHandle;
  const std::int32_t Code = OpenForReading(Name, Handle);
  if (Code != 0) {
    StoreCode(Code);
    return;
  }
  In.Source.Handle = Handle;
  In.IsOpen = true;
}

void OpenStdInput(TTextIn& In) {
  In = NewTextIn(TSource{ReadSystem, CloseSystem, StdInputHandle(), nullptr});
  In.IsStdInput = true;
  if (In.Source.Handle == NoHandle) {
    In.IsOpen = false;
    StoreCode(CodeNoInput);
  }
}

void CloseText(TTextIn& In) {
  if (In.IsStdInput) return;
  if (!In.IsOpen) {
    StoreCode(CodeNotOpen);
    return;
  }
  In.IsOpen = false;
  // Equal Pos and Fill drop the buffered bytes: the next PeekByte goes to Refill, which finds the
  // record closed and gives EndMark.
  In.Pos = In.Fill = 0;
  const std::int32_t Code = In.Source.Close(In.Source);
  if (Code != 0) StoreCode(Code);
}

void Refill(TTextIn& In) {
  std::uint32_t Got = 0;
  if (In.IsOpen) {
    const std::int32_t Code = In.Source.Read(In.Source, In.Buffer, InputBufferSize, Got);
    if (Code != 0) {
      StoreCode(Code);
      Got = 0;
    }
  }
  if (Got == 0) {
    // The mark takes the place of a one-byte block. The readers never step over it, so Pos stays
    // below Fill and no further Refill follows.
    In.Buffer[0] = EndMark;
    Got = 1;
  }
  // Uses the old Fill, so it must come before Fill is replaced: the block just finished moves the
  // offset on by its whole length, and the first block adds 0.
  In.BufferStart += In.Fill;
  In.Pos = 0;
  In.Fill = Got;
}

std::int32_t ReadInteger(TTextIn& In) {
  std::uint8_t Byte;
  for (;;) {
    Byte = PeekByte(In);
    // EndMark is 26, below the space, so it does not leave the loop here but is caught among the
    // blanks.
    if (Byte > ' ') break;
    // The commonest blank, a space, passes with no further test.
    if (Byte != ' ') {
      if (Byte == EndMark) return 0;
      if (Byte == '\n') StartLine(In);
    }
    ++In.Pos;
  }
  // The bytes are copied out because a token may run over the end of a block, and Refill
  // overwrites Buffer.
  std::uint8_t Token[MaxTokenLength];
  std::size_t Length = 0;
  // A longer token is cut, and its next byte starts the following call's token: 32 zeros and a 5
  // read as 0, then 5.
  while (Length < MaxTokenLength) {
    Byte = PeekByte(In);
    if (Byte <= ' ') break;  // also the end of data
    Token[Length++] = Byte;
    ++In.Pos;
  }
  std::int32_t Value = 0;
  if (!ParseInteger(Token, Length, Value)) {
    // The token lies just before Pos, on the line being read; a column past 2^32 - 1 stays there.
    const std::uint64_t Column = In.BufferStart + In.Pos - Length - In.LineStart + 1;
    // In "w\nv" the second token ends at offset 3, has length 1 and its line starts at offset 2,
    // so its column is 3 - 1 - 2 + 1 = 1.
    In.BadAt = TTextPlace{In.Line, Column > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(Column)};
    In.BadLength = static_cast<std::uint32_t>(Length);
    std::memcpy(In.BadToken, Token, Length);
    StoreCode(CodeBadNumber);
    return 0;
  }
  return Value;
}

void SkipLine(TTextIn& In) {
  bool Skipped = false;
  for (;;) {
    const std::uint8_t Byte = PeekByte(In);
    if (Byte == EndMark) break;
    if (Byte == '\n') {
      StartLine(In);
      ++In.Pos;
      break;
    }
    Skipped |= Byte > ' ';
    ++In.Pos;
  }
  In.SkippedText = Skipped;
}

// Value is written only on success; a false return leaves it as it was.
bool ParseInteger(const std::uint8_t* Token, std::size_t Length, std::int32_t& Value) {
  std::size_t At = 0;
  bool Negative = false;
  if (At < Length && (Token[At] == '+' || Token[At] == '-')) {
    Negative = Token[At] == '-';
    ++At;
  }
  if (At == Length) return false;
  std::uint32_t Magnitude = 0;
  if (IsHexPrefix(Token, Length, At)) {
    At += Token[At] == '0' ? 2 : 1;
    if (At == Length) return false;
    int Significant = 0;
    for (; At < Length; ++At) {
      const int Digit = HexDigit(Token[At]);
      if (Digit < 0) return false;
      // Leading zeros do not count, so $0000000000FFFFFFFF has 8 significant digits and passes
      // while $100000000 has 9 and fails. Magnitude therefore cannot overflow its 32 bits.
      if (Significant > 0 || Digit != 0) ++Significant;
      if (Significant > 8) return false;
      Magnitude = Magnitude * 16 + static_cast<std::uint32_t>(Digit);
    }
  } else {
    // The range is exact: one more than the largest positive value is allowed only with a minus.
    const std::uint64_t Limit = Negative ? 2147483648u : 2147483647u;
    // Sum is within Limit before each step, so it reaches at most 21474836489 before the test and
    // 64 bits cannot overflow, however long the token.
    std::uint64_t Sum = 0;
    for (; At < Length; ++At) {
      if (Token[At] < '0' || Token[At] > '9') return false;
      Sum = Sum * 10 + static_cast<std::uint64_t>(Token[At] - '0');
      if (Sum > Limit) return false;
    }
    Magnitude = static_cast<std::uint32_t>(Sum);
  }
  // Negating as unsigned avoids signed overflow: for -2147483648, 0u - 0x80000000 is 0x80000000
  // again, which is INT32_MIN. In the same way -$FFFFFFFF gives 1.
  Value = static_cast<std::int32_t>(Negative ? 0u - Magnitude : Magnitude);
  return true;
}

}  // namespace flowshop
