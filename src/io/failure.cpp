// The check after each statement and the failure report.
#include "io/failure.h"

#include <cstdio>
#include <cstring>

#include "io/platform.h"
#include "io/textout.h"

namespace flowshop {

TFailureHandler OnFailure = ReportAndExit;

namespace {

std::uint32_t PlaceOf(const void* ReturnAddress) {
  // Only the low 32 bits are shown: enough to tell the statements of one executable apart.
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ReturnAddress) - LoadAddress());
}

const char* MessageOf(std::int32_t Code, char* Buffer, std::size_t Size) {
  switch (Code) {
    case 0: return "Out of memory";
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: std::snprintf(Buffer, Size, "I/O error %d", Code); return Buffer;
  }
}

// A handler that returns would let the run go on past its failure: the process ends instead.
[[noreturn]] void Fail(const TFailure& Failure) {
  OnFailure(Failure);
  EndProcess(1);
}

}  // namespace

void Check() {
  if (PendingIoCode == 0) return;
  const std::int32_t Code = PendingIoCode;
  PendingIoCode = 0;
  Fail(TFailure{"EInOutError", Code, PlaceOf(__builtin_return_address(0))});
}

void FailOutOfMemory() { Fail(TFailure{"EOutOfMemory", 0, PlaceOf(__builtin_return_address(0))}); }

std::size_t FormatReport(const TFailure& Failure, const char* Module, char* Into, std::size_t Size) {
  char Generic[32];
  const char* Message = MessageOf(Failure.Code, Generic, sizeof Generic);
  const std::size_t Length = std::strlen(Message);
  const char* Stop = Length > 0 && Message[Length - 1] != '.' ? "." : "";
  const int Count = std::snprintf(Into, Size, "Exception %s in module %s at %08X.\r\n%s%s\r\n", Failure.Name, Module,
                                  static_cast<unsigned>(Failure.Place), Message, Stop);
  if (Count < 0) return 0;
  return static_cast<std::size_t>(Count) < Size ? static_cast<std::size_t>(Count) : Size - 1;
}

void WriteReport(const TFailure& Failure) {
  // Whatever the output could not hand over, the report is about the first failure.
  FlushOutput(StdOut);
  char Path[PathRoom];
  // The name cut to fit 255 bytes.
  char Module[256];
  std::snprintf(Module, sizeof Module, "%s", ModuleFileName(Path));
  char Text[1024];
  const std::size_t Length = FormatReport(Failure, Module, Text, sizeof Text);
  ToConsoleCodePage(Text, Length);
  const THandle Error = StdErrorHandle();
  WriteBlock(Error, reinterpret_cast<const std::uint8_t*>(Text), static_cast<std::uint32_t>(Length));
  WriteBlock(Error, reinterpret_cast<const std::uint8_t*>("\r\n"), 2);
}

void ReportAndExit(const TFailure& Failure) {
  WriteReport(Failure);
  EndProcess(1);
}

}  // namespace flowshop
