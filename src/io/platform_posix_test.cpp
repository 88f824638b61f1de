// The POSIX services: whole writes despite interruptions, waits on handles left non-blocking, and
// the error codes of opening.
#include "io/platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace flowshop {

// What the writes of the code under test returned: the test executable is linked with
// --wrap=write, so their every write() passes through __wrap_write.
std::atomic<int> WritesInterrupted{0};
std::atomic<int> WritesCutShort{0};

}  // namespace flowshop

extern "C" ssize_t __real_write(int Fd, const void* Bytes, std::size_t Size);  // NOLINT: the linker's name

extern "C" ssize_t __wrap_write(int Fd, const void* Bytes, std::size_t Size) {  // NOLINT: the linker's name
  const ssize_t Count = __real_write(Fd, Bytes, Size);
  if (Count == -1 && errno == EINTR) ++flowshop::WritesInterrupted;
  if (Count >= 0 && static_cast<std::size_t>(Count) < Size) ++flowshop::WritesCutShort;
  return Count;
}

namespace flowshop {
namespace {

std::atomic<int> Alarms{0};

TEST(WriteBlock, InterruptedWritesLoseNothing) {
  int Pipe[2];
  ASSERT_EQ(pipe(Pipe), 0);
  // A timer without SA_RESTART cuts the blocking write short again and again.
  struct sigaction Action {};
  Action.sa_handler = [](int) { ++Alarms; };
  sigemptyset(&Action.sa_mask);
  struct sigaction Saved {};
  ASSERT_EQ(sigaction(SIGALRM, &Action, &Saved), 0);
  const itimerval Every{{0, 200}, {0, 200}};
  ASSERT_EQ(setitimer(ITIMER_REAL, &Every, nullptr), 0);

  std::string Sent(4 << 20, '\0');
  for (std::size_t I = 0; I < Sent.size(); ++I) Sent[I] = static_cast<char>(I * 7 % 251);
  std::string Received;
  std::thread Reader([&] {
    char Block[4096];
    for (;;) {
      const ssize_t Count = read(Pipe[0], Block, sizeof Block);
      if (Count == 0) break;
      if (Count > 0) Received.append(Block, static_cast<std::size_t>(Count));
      usleep(20);  // keep the pipe full so the writer blocks
    }
  });
  WritesInterrupted = 0;
  WritesCutShort = 0;
  const std::int32_t Code =
      WriteBlock(Pipe[1], reinterpret_cast<const std::uint8_t*>(Sent.data()), static_cast<std::uint32_t>(Sent.size()));
  const itimerval Off{};
  setitimer(ITIMER_REAL, &Off, nullptr);
  sigaction(SIGALRM, &Saved, nullptr);
  close(Pipe[1]);
  Reader.join();
  close(Pipe[0]);
  EXPECT_EQ(Code, 0);
  EXPECT_TRUE(Received == Sent) << "received " << Received.size() << " of " << Sent.size() << " bytes";
  // Else this was a plain pipe test: the timer must really have cut writes short.
  EXPECT_GT(Alarms.load(), 0);
  EXPECT_GT(WritesInterrupted + WritesCutShort, 0)
      << Alarms.load() << " alarms, yet no write came back interrupted or short";
}

TEST(WriteBlock, VanishedReaderGives232) {
  PrepareProcess();
  int Pipe[2];
  ASSERT_EQ(pipe(Pipe), 0);
  close(Pipe[0]);
  const std::uint8_t Byte = 'x';
  EXPECT_EQ(WriteBlock(Pipe[1], &Byte, 1), 232);
  close(Pipe[1]);
}

TEST(OpenForReading, CodesOfTheFailures) {
  char Folder[] = "/tmp/flowshop-open-XXXXXX";
  ASSERT_NE(mkdtemp(Folder), nullptr);
  const std::string Base = Folder;
  ASSERT_EQ(mkdir((Base + "/dir.txt").c_str(), 0700), 0);
  THandle Handle = NoHandle;
  EXPECT_EQ(OpenForReading((Base + "/missing.txt").c_str(), Handle), 2);
  EXPECT_EQ(OpenForReading((Base + "/missing/data.txt").c_str(), Handle), 2);
  EXPECT_EQ(OpenForReading((Base + "/dir.txt").c_str(), Handle), 5);
  ASSERT_EQ(OpenForReading("/dev/null", Handle), 0);
  CloseFile(Handle);
  EXPECT_EQ(OpenForReading("/dev/null/data.txt", Handle), 3);
  EXPECT_EQ(OpenForReading((Base + "/" + std::string(300, 'n')).c_str(), Handle), 3);
  rmdir((Base + "/dir.txt").c_str());
  rmdir(Folder);
}

// A pipe whose end Which is non-blocking, as another program sharing it may have left it.
struct TNonBlockingPipe {
  int Ends[2] = {-1, -1};
  explicit TNonBlockingPipe(int Which) {
    EXPECT_EQ(pipe(Ends), 0);
    EXPECT_EQ(fcntl(Ends[Which], F_SETFL, fcntl(Ends[Which], F_GETFL) | O_NONBLOCK), 0);
  }
  ~TNonBlockingPipe() {
    for (const int End : Ends)
      if (End != -1) close(End);
  }
  bool NonBlocking(int Which) const { return (fcntl(Ends[Which], F_GETFL) & O_NONBLOCK) != 0; }
  TNonBlockingPipe(const TNonBlockingPipe&) = delete;
  TNonBlockingPipe& operator=(const TNonBlockingPipe&) = delete;
};

TEST(WriteBlock, NonBlockingPipeWithASlowReaderGetsEverything) {
  TNonBlockingPipe Pipe(1);
  const int Capacity = fcntl(Pipe.Ends[0], F_GETPIPE_SZ);
  ASSERT_GT(Capacity, 0);
  std::string Sent(static_cast<std::size_t>(Capacity) * 8, '\0');
  for (std::size_t I = 0; I < Sent.size(); ++I) Sent[I] = static_cast<char>(I * 7 % 251);
  std::string Received;
  bool SawFull = false;
  std::thread Reader([&] {
    // The reader starts only once the pipe is full, so the writer surely met a full pipe.
    const auto Guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int Queued = 0; Queued < Capacity && std::chrono::steady_clock::now() < Guard;)
      ioctl(Pipe.Ends[0], FIONREAD, &Queued);
    SawFull = std::chrono::steady_clock::now() < Guard;
    char Block[512];
    for (;;) {
      const ssize_t Count = read(Pipe.Ends[0], Block, sizeof Block);
      if (Count <= 0) break;
      Received.append(Block, static_cast<std::size_t>(Count));
    }
  });
  const std::int32_t Code = WriteBlock(Pipe.Ends[1], reinterpret_cast<const std::uint8_t*>(Sent.data()),
                                       static_cast<std::uint32_t>(Sent.size()));
  EXPECT_TRUE(Pipe.NonBlocking(1)) << "the flags of a shared handle are not ours to change";
  close(Pipe.Ends[1]);
  Pipe.Ends[1] = -1;
  Reader.join();
  EXPECT_TRUE(SawFull) << "the pipe never filled";
  EXPECT_EQ(Code, 0);
  EXPECT_TRUE(Received == Sent) << "received " << Received.size() << " of " << Sent.size() << " bytes";
}

// The state of a thread of this process: 'S' while it sleeps, for example in a wait.
char ThreadState(pid_t Thread) {
  std::ifstream Stat("/proc/self/task/" + std::to_string(Thread) + "/stat");
  std::string Line;
  std::getline(Stat, Line);
  const std::size_t Close = Line.rfind(')');
  return Close == std::string::npos || Close + 2 >= Line.size() ? '?' : Line[Close + 2];
}

TEST(ReadBlock, EmptyNonBlockingInputWaitsForBytes) {
  TNonBlockingPipe Pipe(0);
  const auto Tid = static_cast<pid_t>(syscall(SYS_gettid));
  std::thread Typist([&] {
    // Types only once the reader sleeps, so that the read surely found the pipe empty.
    const auto Guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ThreadState(Tid) != 'S' && std::chrono::steady_clock::now() < Guard) std::this_thread::yield();
    EXPECT_EQ(write(Pipe.Ends[1], "\n", 1), 1);
  });
  std::uint8_t Byte = 0;
  std::uint32_t Got = 0;
  const std::int32_t Code = ReadBlock(Pipe.Ends[0], &Byte, 1, Got);
  Typist.join();
  EXPECT_EQ(Code, 0);
  EXPECT_EQ(Got, 1u);
  EXPECT_EQ(Byte, '\n');
  EXPECT_TRUE(Pipe.NonBlocking(0)) << "the flags of a shared handle are not ours to change";
}

}  // namespace

}  // namespace flowshop
