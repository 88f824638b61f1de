// The operating-system services of a run compiled to WebAssembly: a host (the page's worker, or
// node) holds the files and streams; platform_web.js passes the calls on to it.
#include <cstring>
#include <new>
#include <vector>

#include "run/failure.h"
#include "run/jobs.h"
#include "run/platform.h"
#include "run/textin.h"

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
// Hands the host the run's figures, read from memory at once: each list its first element and
// its count (a null list was never made), the lines 3 numbers per job read, and the invalid
// number that ended the run, if one did (Token null otherwise). Planned: the run goes on (the
// end times are just made), and Status means nothing yet.
void HostFigures(const TJob* Jobs, std::uint32_t JobCount, const std::uint32_t* Lines, std::uint32_t LineCount,
                 const TJob* Ordered, std::uint32_t OrderedCount, const TJob* EndTimes, std::uint32_t EndCount,
                 std::uint32_t BadLine, std::uint32_t BadColumn, const std::uint8_t* Token, std::uint32_t TokenLength,
                 std::int32_t Status, bool Planned);
}

namespace {

// The host's numbers for the standard streams, as on POSIX.
constexpr THandle StdInput = 0;
constexpr THandle StdOutput = 1;
constexpr THandle StdError = 2;

// What the run shared, handed over when the process ends.
const PArray* Shared[3] = {};
// Per job read: the lines its first and last numbers began on, and 1 when its line skip dropped
// numbers or words, else 0.
std::vector<std::uint32_t> JobLines;
bool BadNumber = false;
TTextPlace BadAt{};
std::uint32_t BadLength = 0;
std::uint8_t BadToken[MaxTokenLength];

void NoteJob(const TTextIn& In, std::uint32_t FirstLine, std::uint32_t LastLine, bool EndsWithBadNumber) {
  try {
    JobLines.insert(JobLines.end(), {FirstLine, LastLine, In.SkippedText ? 1u : 0u});
  } catch (const std::bad_alloc&) {
    FailOutOfMemory();
  }
  // Only after the lines: a run that ran out of memory above did not end with an invalid number.
  if (!EndsWithBadNumber) return;
  BadNumber = true;
  BadAt = In.BadAt;
  BadLength = In.BadLength;
  std::memcpy(BadToken, In.BadToken, BadLength);
}

// A list's jobs, past its element 0, and their count; a null list for one never shared.
const TJob* JobsOf(TRunList Which, std::uint32_t& Count) {
  const PArray* List = Shared[static_cast<int>(Which)];
  Count = List != nullptr ? static_cast<std::uint32_t>(High(*List)) : 0;
  return List != nullptr ? List->Items.data() + 1 : nullptr;
}

void HandFigures(std::int32_t Status, bool Planned) {
  std::uint32_t JobCount = 0, OrderedCount = 0, EndCount = 0;
  const TJob* Jobs = JobsOf(TRunList::Jobs, JobCount);
  const TJob* Ordered = JobsOf(TRunList::Ordered, OrderedCount);
  const TJob* EndTimes = JobsOf(TRunList::EndTimes, EndCount);
  HostFigures(Jobs, JobCount, JobLines.data(), static_cast<std::uint32_t>(JobLines.size()), Ordered, OrderedCount,
              EndTimes, EndCount, BadAt.Line, BadAt.Column, BadNumber ? BadToken : nullptr, BadLength, Status, Planned);
}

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
std::size_t ModuleFileName(char* Into, std::size_t Size) {
  static constexpr char Name[] = "flowshop";
  std::size_t Count = sizeof Name - 1;
  if (Count > Size - 1) Count = Size - 1;
  std::memcpy(Into, Name, Count);
  Into[Count] = '\0';
  return Count;
}

// A return address here is already an offset into the WebAssembly module (platform_web.js).
std::uintptr_t LoadAddress() { return 0; }

void ToConsoleCodePage(char* /*Text*/, std::size_t /*Size*/) {}

// The end times are whole once shared: a host may show the plan while a long chart is still being
// written.
void ShareList(TRunList Which, const PArray& List) {
  Shared[static_cast<int>(Which)] = &List;
  if (Which == TRunList::EndTimes) HandFigures(0, true);
}

TJobNote JobNote() { return NoteJob; }

void EndProcess(int Status) {
  HandFigures(Status, false);
  HostEnd(Status);
  __builtin_unreachable();
}
