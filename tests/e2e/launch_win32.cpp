// A test helper for the Windows build: starts a program with one standard handle missing.
// Usage: launch_win32 stdin|stdout PROGRAM. The other two handles pass through unchanged; the
// exit status is the program's, or 2 when the helper itself cannot run it.
//
// Closing a descriptor in the shell is not enough under wine: its loader reuses a closed
// descriptor 0 or 1 for its working folder before the program starts, so the program sees a
// handle that fails on use instead of a missing one. Here the program gets a true null handle.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// An inheritable copy of one of our standard handles, or null when we have none: our own
// handles need not be inheritable, and the child may only receive inheritable ones.
HANDLE PassedOn(DWORD Which) {
  const HANDLE Own = GetStdHandle(Which);
  if (Own == nullptr || Own == INVALID_HANDLE_VALUE) return nullptr;
  HANDLE Copy = nullptr;
  const HANDLE Self = GetCurrentProcess();
  if (DuplicateHandle(Self, Own, Self, &Copy, 0, TRUE, DUPLICATE_SAME_ACCESS) == 0) return nullptr;
  return Copy;
}

}  // namespace

int main(int Count, char** Args) {
  if (Count != 3 || (std::strcmp(Args[1], "stdin") != 0 && std::strcmp(Args[1], "stdout") != 0)) {
    std::fprintf(stderr, "usage: launch_win32 stdin|stdout PROGRAM\n");
    return 2;
  }
  const bool NoInput = std::strcmp(Args[1], "stdin") == 0;
  STARTUPINFOA Start{};
  Start.cb = sizeof Start;
  Start.dwFlags = STARTF_USESTDHANDLES;
  Start.hStdInput = NoInput ? nullptr : PassedOn(STD_INPUT_HANDLE);
  Start.hStdOutput = NoInput ? PassedOn(STD_OUTPUT_HANDLE) : nullptr;
  Start.hStdError = PassedOn(STD_ERROR_HANDLE);

  char CommandLine[MAX_PATH + 3];
  std::snprintf(CommandLine, sizeof CommandLine, "\"%s\"", Args[2]);
  PROCESS_INFORMATION Process{};
  if (CreateProcessA(Args[2], CommandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Start, &Process) == 0) {
    std::fprintf(stderr, "launch_win32: cannot start %s: error %lu\n", Args[2], GetLastError());
    return 2;
  }
  WaitForSingleObject(Process.hProcess, INFINITE);
  DWORD Status = 2;
  if (GetExitCodeProcess(Process.hProcess, &Status) == 0) return 2;
  return static_cast<int>(Status);
}
