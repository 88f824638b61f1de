// The text record for output: a 128-byte buffer in front of a destination, flushed per statement
// on a console.
#pragma once

#include <cstddef>
#include <cstdint>

namespace flowshop {

// Where the bytes go. Open tells whether the destination is a console; both return 0 or a code.
struct TSink {
  std::int32_t (*Open)(void* Context, bool& IsConsole);
  std::int32_t (*Write)(void* Context, const std::uint8_t* Bytes, std::uint32_t Size);
  void* Context;
};

inline constexpr std::uint32_t OutputBufferSize = 128;

struct TTextOut {
  TSink Sink;
  bool IsOpen;
  bool IsConsole;
  std::uint32_t Fill;
  std::uint8_t Buffer[OutputBufferSize];
};

// The run's standard output, opened by its first write.
extern TTextOut StdOut;

// Constant, so that the standard-output record needs no work at start-up.
constexpr TTextOut NewTextOut(TSink Sink) { return TTextOut{Sink, false, false, 0, {}}; }

// Opens the destination on the first write; stores the code and returns false when it can't.
bool OpenOutput(TTextOut& Out);

// Hands the buffered bytes to the destination. On failure the code is stored, the bytes are
// dropped all the same and the result is false.
bool FlushOutput(TTextOut& Out);

// The items of a statement. A failure stores its code and the next item is still attempted.
inline void WriteChar(TTextOut& Out, char Char) {
  if (!Out.IsOpen && !OpenOutput(Out)) return;
  Out.Buffer[Out.Fill++] = static_cast<std::uint8_t>(Char);
  if (Out.Fill == OutputBufferSize) FlushOutput(Out);
}
void WriteText(TTextOut& Out, const char* Text, std::size_t Length);
template <std::size_t N>
void WriteText(TTextOut& Out, const char (&Text)[N]) {
  WriteText(Out, Text, N - 1);
}
// Decimal, right-aligned with blanks in Width characters; a longer number is written whole.
void WriteInteger(TTextOut& Out, std::int32_t Value, std::uint32_t Width);
inline void WriteLineEnd(TTextOut& Out) {
  WriteChar(Out, '\r');
  WriteChar(Out, '\n');
}

// Ends a statement: a console shows it at once, elsewhere the bytes wait for a full buffer.
inline void EndStatement(TTextOut& Out) {
  if (Out.IsConsole && Out.Fill > 0) FlushOutput(Out);
}

// Count statements of one character each. Stops after the statement whose hand-over failed,
// so that the check after it sees the failure.
void WriteRun(TTextOut& Out, char Char, std::uint32_t Count);

}  // namespace flowshop
