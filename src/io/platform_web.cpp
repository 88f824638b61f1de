// The operating-system services of a run compiled to WebAssembly: a host (the page's worker, or
// node) holds the files and streams; platform_web.js passes the calls on to it.
#include "io/platform.h"

// The host's side, in platform_web.js. A code is 0 or the tool's code for the failure.
extern "C" {
std::int32_t HostOpenStdOutput(bool* IsConsole);
std::int32_t HostOpen(const char* Name, std::int32_t* Handle);
// The count of bytes read, or minus the code.
std::int32_t HostRead(std::int32_t Handle, std::uint8_t* Into, std::uint32_t Size);
std::int32_t HostClose(std::int32_t Handle);
std::int32_t HostWrite(std::int32_t Handle, const std::uint8_t* Bytes, std::uint32_t Size);
// Unwinds the whole run back into the host with the exit status: it never returns.
void HostEnd(std::int32_t Status);
}

namespace flowshop {

namespace {

// The host's numbers for the standard streams, as on POSIX.
constexpr THandle StdInput = 0;
constexpr THandle StdOutput = 1;
constexpr THandle StdError = 2;

}  // namespace

// Nothing can kill the run from outside: a failed write comes back as a code.
void PrepareProcess() {}

THandle StdInputHandle() { return StdInput; }

std::int32_t OpenStdOutput(THandle& Handle, bool& IsConsole) {
  const std::int32_t Code = HostOpenStdOutput(&IsConsole);
  if (Code == 0) Handle = StdOutput;
  return Code;
}

THandle StdErrorHandle() { return StdError; }

std::int32_t OpenForReading(const char* Name, THandle& Handle) {
  std::int32_t Opened = 0;
  const std::int32_t Code = HostOpen(Name, &Opened);
  if (Code == 0) Handle = Opened;
  return Code;
}

std::int32_t ReadBlock(THandle Handle, std::uint8_t* Into, std::uint32_t Size, std::uint32_t& Got) {
  const std::int32_t Count = HostRead(static_cast<std::int32_t>(Handle), Into, Size);
  Got = Count > 0 ? static_cast<std::uint32_t>(Count) : 0;
  return Count < 0 ? -Count : 0;
}

std::int32_t CloseFile(THandle Handle) { return HostClose(static_cast<std::int32_t>(Handle)); }

std::int32_t WriteBlock(THandle Handle, const std::uint8_t* Bytes, std::uint32_t Size) {
  return HostWrite(static_cast<std::int32_t>(Handle), Bytes, Size);
}

// The same name on every host: there is no executable file to name.
const char* ModuleFileName(char (&/*Path*/)[PathRoom]) { return "flowshop"; }

// A return address here is already an offset into the WebAssembly module (platform_web.js).
std::uintptr_t LoadAddress() { return 0; }

void ToConsoleCodePage(char* /*Text*/, std::size_t /*Size*/) {}

void EndProcess(int Status) {
  HostEnd(Status);
  __builtin_unreachable();
}

}  // namespace flowshop
