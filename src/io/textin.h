// The text record for reading: blocks of up to 128 bytes, the token and line rules of the reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/platform.h"

namespace flowshop {

// Where the bytes come from. Read delivers up to Size bytes (Got 0 is the end of data);
// Read and Close return 0 or a code.
struct TSource {
  std::int32_t (*Read)(const TSource& Source, std::uint8_t* Into, std::uint32_t Size, std::uint32_t& Got);
  std::int32_t (*Close)(const TSource& Source);
  THandle Handle;
  void* Context;
};

inline constexpr std::uint32_t InputBufferSize = 128;
// Ctrl-Z: ends the data wherever it stands and is never consumed.
inline constexpr std::uint8_t EndMark = 26;
inline constexpr std::size_t MaxTokenLength = 32;

// A place in the text: the 1-based line and the 1-based byte column in it. Only an LF ends a line.
struct TTextPlace {
  std::uint32_t Line;
  std::uint32_t Column;
};

struct TTextIn {
  TSource Source;
  bool IsOpen;
  bool IsStdInput;
  std::uint32_t Pos;
  std::uint32_t Fill;
  std::uint8_t Buffer[InputBufferSize];
  // Where the reading stands, so that every number can be traced to its line (the page shows
  // it): the line being read, counted from 1 (wrapping past 2^32 lines), and the offsets in the
  // data of Buffer[0] and of that line's first byte. Right after ReadInteger, Line is the line its
  // token began on, or where it met the end of data: a token holds no line end.
  std::uint32_t Line;
  std::uint64_t BufferStart;
  std::uint64_t LineStart;
  // Whether the last SkipLine passed over any byte above 32: numbers or words were dropped.
  bool SkippedText;
  // The last token that was no number, cut to MaxTokenLength bytes, and where it began.
  TTextPlace BadAt;
  std::uint32_t BadLength;
  std::uint8_t BadToken[MaxTokenLength];
};

// A record already open on Source.
TTextIn NewTextIn(const TSource& Source);

// Opens the named file; on failure the record stays closed and the system's code is stored.
void OpenText(TTextIn& In, const char* Name);
// Opens standard input; stores CodeNoInput when it cannot be read from.
void OpenStdInput(TTextIn& In);
// Stores CodeNotOpen for a record that is not open, but closing standard input does nothing.
void CloseText(TTextIn& In);

// Fetches the next block; at the end of data (or on a failure, whose code is stored) the buffer
// holds a lone EndMark, so later reads meet the end without asking the system again.
void Refill(TTextIn& In);

// The next byte, not consumed; EndMark at the end of data.
inline std::uint8_t PeekByte(TTextIn& In) {
  if (In.Pos == In.Fill) Refill(In);
  return In.Buffer[In.Pos];
}

// True exactly when the next byte is the end of data; skips nothing.
inline bool EndOfData(TTextIn& In) { return PeekByte(In) == EndMark; }

// Skips bytes 0 to 32 across lines, then converts a token of at most 32 bytes. Gives 0 at the
// end of data; a bad token stores CodeBadNumber and is kept in BadToken with its place.
std::int32_t ReadInteger(TTextIn& In);

// Discards bytes up to and including the next LF, or up to the end of data; SkippedText tells
// whether any of them was above 32.
void SkipLine(TTextIn& In);

// Converts one token: an optional sign, then decimal digits within the 32-bit range, or a
// hexadecimal prefix ($, x, X, 0x, 0X) and at most 8 significant hex digits taken as two's
// complement. Returns false for anything else.
bool ParseInteger(const std::uint8_t* Token, std::size_t Length, std::int32_t& Value);

}  // namespace flowshop
