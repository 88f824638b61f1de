// The operating-system services of a run: standard handles, the data file, writing and the
// process. One file per platform: platform_posix.cpp, platform_win32.cpp and platform_web.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/iocode.h"

namespace flowshop {

// A system handle: a file descriptor on POSIX, a HANDLE on Windows.
using THandle = std::intptr_t;
inline constexpr THandle NoHandle = -1;

// Makes the process ready before anything runs (a vanished pipe reader or a file-size limit must
// fail a write, not kill us).
void PrepareProcess();

// Standard input, or NoHandle when it cannot be read from.
THandle StdInputHandle();

// Standard output and whether it is a console. Returns 0, or CodeNoOutput when the handle is
// missing or its kind cannot be told.
std::int32_t OpenStdOutput(THandle& Handle, bool& IsConsole);

// Standard error, or NoHandle.
THandle StdErrorHandle();

// Opens an existing file read-only, shared for reading. Returns 0 or the tool's code for the failure.
std::int32_t OpenForReading(const char* Name, THandle& Handle);

// Reads up to Size bytes. Got is 0 at the end of data (a broken pipe counts as such). A handle that
// has no bytes yet is waited for, even one that another program left non-blocking. Returns 0 or a code.
std::int32_t ReadBlock(THandle Handle, std::uint8_t* Into, std::uint32_t Size, std::uint32_t& Got);

// Returns 0 or a code.
std::int32_t CloseFile(THandle Handle);

// Hands all Size bytes to the system, continuing after partial and interrupted writes and waiting
// while a handle left non-blocking is full. Returns 0 or the code of the failure.
std::int32_t WriteBlock(THandle Handle, const std::uint8_t* Bytes, std::uint32_t Size);

// Room for a path as the system gives it.
inline constexpr std::size_t PathRoom = 4096;

// The running executable's file name without its folder, ended by a zero byte: inside Path, which
// the call may fill, or a constant name.
const char* ModuleFileName(char (&Path)[PathRoom]);

// Where the executable's code is loaded, so that code addresses become offsets into the file.
std::uintptr_t LoadAddress();

// Converts report text in place to the console's code page where the system has one.
void ToConsoleCodePage(char* Text, std::size_t Size);

// Ends the process with Status.
[[noreturn]] void EndProcess(int Status);

}  // namespace flowshop
