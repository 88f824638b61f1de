// The operating-system services of a run on Windows, through the Win32 API; codes pass unchanged.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "io/platform.h"

namespace flowshop {

namespace {

HANDLE AsHandle(THandle Handle) { return reinterpret_cast<HANDLE>(Handle); }

// GetStdHandle gives null when the process has no such stream and INVALID_HANDLE_VALUE when it
// fails. Both become NoHandle, so callers test one value.
THandle Usable(HANDLE Handle) {
  return Handle == nullptr || Handle == INVALID_HANDLE_VALUE ? NoHandle : reinterpret_cast<THandle>(Handle);
}

// Call it straight after the failed API call: another call in between may replace the thread's
// last error.
std::int32_t LastCode() { return static_cast<std::int32_t>(GetLastError()); }

}  // namespace

void PrepareProcess() {}

THandle StdInputHandle() { return Usable(GetStdHandle(STD_INPUT_HANDLE)); }

std::int32_t OpenStdOutput(THandle& Handle, bool& IsConsole) {
  const THandle Output = Usable(GetStdHandle(STD_OUTPUT_HANDLE));
  if (Output == NoHandle) return CodeNoOutput;
  // GetFileType gives FILE_TYPE_UNKNOWN both for a failure and for a valid handle of unknown type.
  // Only the last error separates the two, so it is cleared first; a stale error would otherwise
  // make a usable output look missing.
  SetLastError(NO_ERROR);
  const DWORD Type = GetFileType(AsHandle(Output));
  if (Type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) return CodeNoOutput;
  // The NUL device is a character device too, but only a console has a console mode.
  DWORD Mode = 0;
  IsConsole = Type == FILE_TYPE_CHAR && GetConsoleMode(AsHandle(Output), &Mode) != 0;
  Handle = Output;
  return 0;
}

THandle StdErrorHandle() { return Usable(GetStdHandle(STD_ERROR_HANDLE)); }

std::int32_t OpenForReading(const char* Name, THandle& Handle) {
  const HANDLE File =
      CreateFileA(Name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFileA signals failure with INVALID_HANDLE_VALUE, not null. Handle then keeps the
  // caller's value.
  if (File == INVALID_HANDLE_VALUE) return LastCode();
  Handle = reinterpret_cast<THandle>(File);
  return 0;
}

std::int32_t ReadBlock(THandle Handle, std::uint8_t* Into, std::uint32_t Size, std::uint32_t& Got) {
  DWORD Count = 0;
  // Got stays 0 on each failure path, so a broken pipe returns code 0 with no bytes, which readers
  // take as the end of data.
  Got = 0;
  if (ReadFile(AsHandle(Handle), Into, Size, &Count, nullptr) == 0) {
    const std::int32_t Code = LastCode();
    return Code == ERROR_BROKEN_PIPE ? 0 : Code;  // the writer has gone: the end of data
  }
  Got = Count;
  return 0;
}

std::int32_t CloseFile(THandle Handle) { return CloseHandle(AsHandle(Handle)) != 0 ? 0 : LastCode(); }

std::int32_t WriteBlock(THandle Handle, const std::uint8_t* Bytes, std::uint32_t Size) {
  if (Handle == NoHandle) return ERROR_INVALID_HANDLE;
  // WriteFile may accept fewer bytes than asked, as on a pipe, so the rest is offered again until
  // nothing is left.
  while (Size > 0) {
    DWORD Count = 0;
    if (WriteFile(AsHandle(Handle), Bytes, Size, &Count, nullptr) == 0) return LastCode();
    if (Count == 0) return ERROR_WRITE_FAULT;  // no progress: do not spin
    Bytes += Count;
    Size -= Count;
  }
  return 0;
}

const char* ModuleFileName(char (&Path)[PathRoom]) {
  static_assert(PathRoom > MAX_PATH);
  const DWORD Length = GetModuleFileNameA(nullptr, Path, MAX_PATH);
  // A path that does not fit gives a Length of MAX_PATH and may lack its terminator. Index
  // MAX_PATH lies inside the array because of the assertion above.
  Path[Length < MAX_PATH ? Length : MAX_PATH] = '\0';
  const char* Name = Length > 0 ? Path : "flowshop.exe";
  // Each separator moves Name just past it, so the last one decides: C:\bin\run.exe ends as
  // run.exe.
  for (const char* At = Name; *At != '\0'; ++At)
    if (*At == '\\' || *At == '/' || *At == ':') Name = At + 1;
  return Name;
}

// A null name asks for the running executable, whose module handle is its base address.
std::uintptr_t LoadAddress() { return reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)); }

// The ANSI form of this call may convert in place. It goes by the byte count, so Text needs no
// terminator.
void ToConsoleCodePage(char* Text, std::size_t Size) { CharToOemBuffA(Text, Text, static_cast<DWORD>(Size)); }

void EndProcess(int Status) { ExitProcess(static_cast<UINT>(Status)); }

}  // namespace flowshop
