// The operating-system services of a run on POSIX systems.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/platform.h"

extern "C" const char __executable_start[];  // NOLINT: defined by the linker

namespace flowshop {

namespace {

// errno becomes the code a Windows build reports for the same fault, so that every
// system prints the same messages.
std::int32_t CodeOf(int Error) {
  switch (Error) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EISDIR: return 5;
    case EBADF: return 6;
    case ENOSPC:
    case EDQUOT: return 112;
    case EPIPE: return 232;
    default: return 1000 + Error;  // no Windows twin: keep it recognisable
  }
}

// After a failed read or write: 0 when the call is to be made again, otherwise the errno to
// report. An interrupted call is made again at once. Another program may have left a shared
// handle non-blocking (a terminal, a pipe); its flags are not ours to change, so the call waits
// until the handle is ready.
int RetryAfter(int Error, int Fd, short Events) {
  if (Error == EINTR) return 0;
  if (Error != EAGAIN && Error != EWOULDBLOCK) return Error;
  pollfd Wait{Fd, Events, 0};
  while (poll(&Wait, 1, -1) < 0)
    if (errno != EINTR) return errno;
  return 0;
}

}  // namespace

// Ignored, not handled: the write then fails with EPIPE or EFBIG and the run reports it.
void PrepareProcess() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

THandle StdInputHandle() {
  const int Flags = fcntl(STDIN_FILENO, F_GETFL);
  if (Flags == -1 || (Flags & O_ACCMODE) == O_WRONLY) return NoHandle;
  return STDIN_FILENO;
}

std::int32_t OpenStdOutput(THandle& Handle, bool& IsConsole) {
  struct stat Info {};
  if (fstat(STDOUT_FILENO, &Info) != 0) return CodeNoOutput;
  Handle = STDOUT_FILENO;
  IsConsole = isatty(STDOUT_FILENO) == 1;
  return 0;
}

THandle StdErrorHandle() { return STDERR_FILENO; }

std::int32_t OpenForReading(const char* Name, THandle& Handle) {
  int Fd;
  do Fd = open(Name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  while (Fd == -1 && errno == EINTR);
  if (Fd == -1) return CodeOf(errno);
  // open() accepts a folder; a folder is no data file.
  struct stat Info {};
  if (fstat(Fd, &Info) != 0 || S_ISDIR(Info.st_mode)) {
    const std::int32_t Code = S_ISDIR(Info.st_mode) ? 5 : CodeOf(errno);
    close(Fd);
    return Code;
  }
  Handle = Fd;
  return 0;
}

std::int32_t ReadBlock(THandle Handle, std::uint8_t* Into, std::uint32_t Size, std::uint32_t& Got) {
  const int Fd = static_cast<int>(Handle);
  Got = 0;
  for (;;) {
    const ssize_t Count = read(Fd, Into, Size);
    if (Count >= 0) {
      Got = static_cast<std::uint32_t>(Count);
      return 0;
    }
    const int Error = RetryAfter(errno, Fd, POLLIN);
    if (Error != 0) return CodeOf(Error);
  }
}

std::int32_t CloseFile(THandle Handle) {
  // After EINTR the descriptor is gone on Linux: retrying could close another file.
  if (close(static_cast<int>(Handle)) != 0 && errno != EINTR) return CodeOf(errno);
  return 0;
}

std::int32_t WriteBlock(THandle Handle, const std::uint8_t* Bytes, std::uint32_t Size) {
  const int Fd = static_cast<int>(Handle);
  while (Size > 0) {
    const ssize_t Count = write(Fd, Bytes, Size);
    if (Count == -1) {
      const int Error = RetryAfter(errno, Fd, POLLOUT);
      if (Error != 0) return CodeOf(Error);
      continue;
    }
    Bytes += Count;
    Size -= static_cast<std::uint32_t>(Count);
  }
  return 0;
}

const char* ModuleFileName(char (&Path)[PathRoom]) {
  const ssize_t Got = readlink("/proc/self/exe", Path, sizeof Path - 1);
  if (Got <= 0) return "flowshop";
  const auto Length = static_cast<std::size_t>(Got);
  Path[Length] = '\0';
  // The link of an executable removed or replaced while it runs names the old file so.
  static constexpr char Deleted[] = " (deleted)";
  const std::size_t Mark = sizeof Deleted - 1;
  if (Length > Mark && std::strcmp(Path + Length - Mark, Deleted) == 0) Path[Length - Mark] = '\0';
  const char* Slash = std::strrchr(Path, '/');
  return Slash != nullptr ? Slash + 1 : Path;
}

std::uintptr_t LoadAddress() { return reinterpret_cast<std::uintptr_t>(__executable_start); }

void ToConsoleCodePage(char* /*Text*/, std::size_t /*Size*/) {}

void EndProcess(int Status) { std::_Exit(Status); }

}  // namespace flowshop
