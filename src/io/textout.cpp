// The output text record and the standard-output destination.
#include "io/textout.h"

#include <cstring>

#include "io/iocode.h"
#include "io/platform.h"

namespace flowshop {

namespace {

THandle StdOutHandle = NoHandle;

std::int32_t OpenStd(void* /*Context*/, bool& IsConsole) { return OpenStdOutput(StdOutHandle, IsConsole); }

std::int32_t WriteStd(void* /*Context*/, const std::uint8_t* Bytes, std::uint32_t Size) {
  return WriteBlock(StdOutHandle, Bytes, Size);
}

}  // namespace

constinit TTextOut StdOut = NewTextOut(TSink{OpenStd, WriteStd, nullptr});

bool OpenOutput(TTextOut& Out) {
  bool IsConsole = false;
  const std::int32_t Code = Out.Sink.Open(Out.Sink.Context, IsConsole);
  if (Code != 0) {
    StoreCode(Code);
    return false;
  }
  Out.IsOpen = true;
  Out.IsConsole = IsConsole;
  return true;
}

bool FlushOutput(TTextOut& Out) {
  if (Out.Fill == 0) return true;
  const std::int32_t Code = Out.Sink.Write(Out.Sink.Context, Out.Buffer, Out.Fill);
  Out.Fill = 0;
  if (Code == 0) return true;
  StoreCode(Code);
  return false;
}

void WriteText(TTextOut& Out, const char* Text, std::size_t Length) {
  if (!Out.IsOpen && !OpenOutput(Out)) return;
  while (Length > 0) {
    std::size_t Room = OutputBufferSize - Out.Fill;
    if (Room > Length) Room = Length;
    std::memcpy(Out.Buffer + Out.Fill, Text, Room);
    Out.Fill += static_cast<std::uint32_t>(Room);
    Text += Room;
    Length -= Room;
    if (Out.Fill == OutputBufferSize) FlushOutput(Out);
  }
}

void WriteInteger(TTextOut& Out, std::int32_t Value, std::uint32_t Width) {
  char Digits[16];
  char* End = Digits + sizeof Digits;
  char* Start = End;
  // In unsigned form the most negative value has a magnitude too.
  std::uint32_t Magnitude = Value < 0 ? 0u - static_cast<std::uint32_t>(Value) : static_cast<std::uint32_t>(Value);
  do {
    *--Start = static_cast<char>('0' + Magnitude % 10);
    Magnitude /= 10;
  } while (Magnitude != 0);
  if (Value < 0) *--Start = '-';
  const auto Length = static_cast<std::uint32_t>(End - Start);
  for (std::uint32_t Pad = Length; Pad < Width; ++Pad) WriteChar(Out, ' ');
  WriteText(Out, Start, Length);
}

void WriteRun(TTextOut& Out, char Char, std::uint32_t Count) {
  if (Count == 0 || (!Out.IsOpen && !OpenOutput(Out))) return;
  if (Out.IsConsole) {
    // Each character is a statement of its own and shows at once.
    for (; Count > 0; --Count) {
      Out.Buffer[Out.Fill++] = static_cast<std::uint8_t>(Char);
      if (!FlushOutput(Out)) return;
    }
    return;
  }
  while (Count > 0) {
    std::uint32_t Room = OutputBufferSize - Out.Fill;
    if (Room > Count) Room = Count;
    std::memset(Out.Buffer + Out.Fill, Char, Room);
    Out.Fill += Room;
    Count -= Room;
    if (Out.Fill == OutputBufferSize && !FlushOutput(Out)) return;
  }
}

}  // namespace flowshop
