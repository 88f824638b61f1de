// A test helper for the Windows build: starts a program with standard handles no shell under wine makes.
// Usage: launch_win32 MODE PROGRAM, where MODE is
//   stdin, stdout       the program starts without that handle;
//   event-stdout        its standard output is an event, a handle whose kind GetFileType cannot tell
//                       (put in place by this helper as the program's debugger);
//   broken-pipe-stdin   its standard input is the read end of a CreatePipe pipe whose write end is
//                       already closed;
//   trace-writes        it runs under this helper as its debugger, which records each WriteFile on
//                       its standard output: the sizes, one a line, into the file `writes` in the
//                       current folder, and the bytes into `written`.
// The handles a mode does not name pass through unchanged. The exit status is the program's, or 2
// when the helper itself cannot run it.
//
// Closing a descriptor in the shell is not enough under wine: its loader reuses a closed
// descriptor 0 or 1 for its working folder before the program starts, so the program sees a
// handle that fails on use instead of a missing one. Here the program gets a true null handle.
// Wine gives a new process a null handle for a standard handle that is no file, pipe or console,
// so the event goes in once the process is set up. Wine's Unix pipes end with a plain end of
// file, never ERROR_BROKEN_PIPE; its CreatePipe pipes do. And strace cannot count the program's
// writes under wine: the debugger here does.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <cstdint>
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

int Refuse(const char* Why) {
  std::fprintf(stderr, "launch_win32: %s: error %lu\n", Why, GetLastError());
  return 2;
}

// What the debugger keeps: the program, and what it does to it. Tracing: the handle whose writes
// count, WriteFile's first byte there and the files it writes (null when not tracing).
struct TDebugged {
  HANDLE Process;
  HANDLE Event;  // to become the program's standard output, or null
  HANDLE Output;
  std::uint8_t* WriteFileAt;
  std::uint8_t Original;
  std::FILE* Sizes;
  std::FILE* Bytes;
};

bool Poke(const TDebugged& Debugged, std::uint8_t Byte) {
  SIZE_T Done = 0;
  return WriteProcessMemory(Debugged.Process, Debugged.WriteFileAt, &Byte, 1, &Done) != 0 && Done == 1 &&
         FlushInstructionCache(Debugged.Process, Debugged.WriteFileAt, 1) != 0;
}

// Makes the event the program's standard output. Wine hands a new process a null handle for a
// standard handle that is not a file, pipe or console, so it is put in place in the process
// parameters once wine has set them up, where GetStdHandle reads it, as Windows would have.
bool PlaceEvent(const TDebugged& Debugged) {
  HANDLE Theirs = nullptr;
  const HANDLE Self = GetCurrentProcess();
  if (DuplicateHandle(Self, Debugged.Event, Debugged.Process, &Theirs, 0, FALSE, DUPLICATE_SAME_ACCESS) == 0)
    return false;
  PROCESS_BASIC_INFORMATION Basic{};
  ULONG Size = 0;
  if (NtQueryInformationProcess(Debugged.Process, ProcessBasicInformation, &Basic, sizeof Basic, &Size) != 0)
    return false;
  std::uint8_t* Parameters = nullptr;
  SIZE_T Done = 0;
  const auto* Peb = reinterpret_cast<const std::uint8_t*>(Basic.PebBaseAddress);
  if (ReadProcessMemory(Debugged.Process, Peb + offsetof(PEB, ProcessParameters), &Parameters, sizeof Parameters,
                        &Done) == 0)
    return false;
  // winternl.h leaves the standard handles unnamed: the console handle and its flags come first,
  // then standard input, output and error.
  std::uint8_t* Slot = Parameters + offsetof(RTL_USER_PROCESS_PARAMETERS, Reserved2) + 3 * sizeof(PVOID);
  return WriteProcessMemory(Debugged.Process, Slot, &Theirs, sizeof Theirs, &Done) != 0 && Done == sizeof Theirs;
}

// At WriteFile's breakpoint: records the call when it writes to standard output, then takes the
// breakpoint out and steps over the first instruction (the single step puts it back).
bool AtWriteFile(const TDebugged& Debugged, DWORD ThreadId) {
  const HANDLE Thread = OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, ThreadId);
  if (Thread == nullptr) return false;
  CONTEXT Context{};
  Context.ContextFlags = CONTEXT_FULL;
  bool Done = GetThreadContext(Thread, &Context) != 0;
  // The Windows x64 convention: handle, buffer and size in RCX, RDX and R8.
  if (Done && reinterpret_cast<HANDLE>(Context.Rcx) == Debugged.Output) {
    static std::uint8_t Block[1 << 16];
    std::uint64_t Left = static_cast<DWORD>(Context.R8);
    std::fprintf(Debugged.Sizes, "%llu\n", static_cast<unsigned long long>(Left));
    std::uint64_t From = Context.Rdx;
    while (Done && Left > 0) {
      const SIZE_T Size = Left < sizeof Block ? static_cast<SIZE_T>(Left) : sizeof Block;
      SIZE_T Got = 0;
      Done = ReadProcessMemory(Debugged.Process, reinterpret_cast<void*>(From), Block, Size, &Got) != 0 && Got == Size;
      Done = Done && std::fwrite(Block, 1, Size, Debugged.Bytes) == Size;
      From += Size;
      Left -= Size;
    }
  }
  Context.Rip = reinterpret_cast<DWORD64>(Debugged.WriteFileAt);
  Context.EFlags |= 0x100;  // the trap flag: one instruction, then EXCEPTION_SINGLE_STEP
  Done = Done && Poke(Debugged, Debugged.Original) && SetThreadContext(Thread, &Context) != 0;
  CloseHandle(Thread);
  return Done;
}

// Runs the started program to its end as its debugger: at the loader's breakpoint, once wine has
// set the process up and before the program's own code runs, places the event and arms the
// breakpoint on WriteFile. Returns the program's exit status, or 2.
int Debug(TDebugged& Debugged) {
  const bool Tracing = Debugged.Sizes != nullptr;
  bool Started = false;
  for (;;) {
    DEBUG_EVENT Event{};
    if (WaitForDebugEvent(&Event, INFINITE) == 0) return Refuse("WaitForDebugEvent");
    DWORD How = DBG_CONTINUE;
    switch (Event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        if (Event.u.CreateProcessInfo.hFile != nullptr) CloseHandle(Event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (Event.u.LoadDll.hFile != nullptr) CloseHandle(Event.u.LoadDll.hFile);
        break;
      case EXIT_PROCESS_DEBUG_EVENT: {
        const int Status = static_cast<int>(Event.u.ExitProcess.dwExitCode);
        ContinueDebugEvent(Event.dwProcessId, Event.dwThreadId, DBG_CONTINUE);
        if (!Tracing) return Status;
        const bool Closed = std::fclose(Debugged.Sizes) == 0 && std::fclose(Debugged.Bytes) == 0;
        return Closed ? Status : Refuse("cannot write writes and written");
      }
      case EXCEPTION_DEBUG_EVENT: {
        const EXCEPTION_RECORD& Record = Event.u.Exception.ExceptionRecord;
        if (Record.ExceptionCode == EXCEPTION_BREAKPOINT && !Started) {
          Started = true;
          if (Debugged.Event != nullptr && !PlaceEvent(Debugged)) return Refuse("cannot place the event");
          if (Tracing) {
            // System libraries lie at the same address in every process: check before arming.
            std::uint8_t Theirs = 0;
            SIZE_T Got = 0;
            if (ReadProcessMemory(Debugged.Process, Debugged.WriteFileAt, &Theirs, 1, &Got) == 0 ||
                Theirs != Debugged.Original)
              return Refuse("WriteFile lies elsewhere in the program");
            if (!Poke(Debugged, 0xCC)) return Refuse("cannot set the breakpoint");
          }
        } else if (Record.ExceptionCode == EXCEPTION_BREAKPOINT && Tracing &&
                   Record.ExceptionAddress == Debugged.WriteFileAt) {
          if (!AtWriteFile(Debugged, Event.dwThreadId)) return Refuse("cannot record a write");
        } else if (Record.ExceptionCode == EXCEPTION_SINGLE_STEP && Tracing) {
          if (!Poke(Debugged, 0xCC)) return Refuse("cannot set the breakpoint again");
        } else {
          How = DBG_EXCEPTION_NOT_HANDLED;  // the program's own
        }
        break;
      }
      default: break;
    }
    ContinueDebugEvent(Event.dwProcessId, Event.dwThreadId, How);
  }
}

}  // namespace

int main(int Count, char** Args) {
  const char* Modes[] = {"stdin", "stdout", "event-stdout", "broken-pipe-stdin", "trace-writes"};
  const char* Mode = Count == 3 ? Args[1] : "";
  bool Known = false;
  for (const char* Each : Modes) Known = Known || std::strcmp(Mode, Each) == 0;
  if (!Known) {
    std::fprintf(stderr, "usage: launch_win32 stdin|stdout|event-stdout|broken-pipe-stdin|trace-writes PROGRAM\n");
    return 2;
  }
  STARTUPINFOA Start{};
  Start.cb = sizeof Start;
  Start.dwFlags = STARTF_USESTDHANDLES;
  Start.hStdInput = std::strcmp(Mode, "stdin") == 0 ? nullptr : PassedOn(STD_INPUT_HANDLE);
  Start.hStdOutput = std::strcmp(Mode, "stdout") == 0 ? nullptr : PassedOn(STD_OUTPUT_HANDLE);
  Start.hStdError = PassedOn(STD_ERROR_HANDLE);
  TDebugged Debugged{};
  if (std::strcmp(Mode, "event-stdout") == 0) {
    Debugged.Event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (Debugged.Event == nullptr) return Refuse("CreateEvent");
  }
  if (std::strcmp(Mode, "broken-pipe-stdin") == 0) {
    SECURITY_ATTRIBUTES Inherited{sizeof Inherited, nullptr, TRUE};
    HANDLE Writer = nullptr;
    if (CreatePipe(&Start.hStdInput, &Writer, &Inherited, 0) == 0) return Refuse("CreatePipe");
    // Gone before the program starts, so surely before it waits for Enter.
    if (CloseHandle(Writer) == 0) return Refuse("CloseHandle");
  }
  if (std::strcmp(Mode, "trace-writes") == 0) {
    // WriteFile where this process has it; Debug checks that the program has it there too.
    const HMODULE Library = GetModuleHandleA("kernelbase.dll");
    Debugged.WriteFileAt =
        Library == nullptr ? nullptr : reinterpret_cast<std::uint8_t*>(GetProcAddress(Library, "WriteFile"));
    if (Debugged.WriteFileAt == nullptr) return Refuse("no WriteFile in kernelbase.dll");
    Debugged.Original = *Debugged.WriteFileAt;
    Debugged.Output = Start.hStdOutput;
    Debugged.Sizes = std::fopen("writes", "wb");
    Debugged.Bytes = std::fopen("written", "wb");
    if (Debugged.Sizes == nullptr || Debugged.Bytes == nullptr) return Refuse("cannot make writes and written");
  }
  const bool Debugging = Debugged.Event != nullptr || Debugged.Sizes != nullptr;

  char CommandLine[MAX_PATH + 3];
  std::snprintf(CommandLine, sizeof CommandLine, "\"%s\"", Args[2]);
  PROCESS_INFORMATION Process{};
  const DWORD Flags = Debugging ? DEBUG_ONLY_THIS_PROCESS : 0;
  if (CreateProcessA(Args[2], CommandLine, nullptr, nullptr, TRUE, Flags, nullptr, nullptr, &Start, &Process) == 0) {
    std::fprintf(stderr, "launch_win32: cannot start %s: error %lu\n", Args[2], GetLastError());
    return 2;
  }
  Debugged.Process = Process.hProcess;
  if (Debugging) return Debug(Debugged);
  WaitForSingleObject(Process.hProcess, INFINITE);
  DWORD Status = 2;
  if (GetExitCodeProcess(Process.hProcess, &Status) == 0) return 2;
  return static_cast<int>(Status);
}
