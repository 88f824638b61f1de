// The operating-system services of a run: standard handles, the data file, writing, the process,
// and what a host that shows the run's figures (the browser build) is handed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "run/iocode.h"

struct PArray;
struct TTextIn;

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

// The running executable's file name without its folder, cut to fit Size - 1 bytes and ended by
// a zero byte. Returns its length.
std::size_t ModuleFileName(char* Into, std::size_t Size);

// Where the executable's code is loaded, so that code addresses become offsets into the file.
std::uintptr_t LoadAddress();

// Converts report text in place to the console's code page where the system has one.
void ToConsoleCodePage(char* Text, std::size_t Size);

// The lists of a run, shared as each becomes complete; Jobs before the reading, so that a failed
// read shows the jobs read so far. A list stays valid until the process ends.
enum class TRunList { Jobs, Ordered, EndTimes };
void ShareList(TRunList Which, const PArray& List);

// Told of each job right after its numbers and its line skip, before their check: the lines its
// first and last numbers began on (or where a missing one met the end of data), and In, the data
// file's record, for SkippedText and, when BadNumber says that the check ends the run with an
// invalid number, the token at fault.
using TJobNote = void (*)(const TTextIn& In, std::uint32_t FirstLine, std::uint32_t LastLine, bool BadNumber);

// What the data file's reader is to tell of each job, or nullptr. Only the browser build keeps
// it: elsewhere nothing of it costs memory or time.
TJobNote JobNote();

// Ends the process; the browser build first hands its host what the run shared.
[[noreturn]] void EndProcess(int Status);
