// The POSIX services: whole writes despite interruptions, and the error codes of opening.
#include "run/platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

// What the writes of the code under test returned: the test executable is linked with
// --wrap=write, so their every write() passes through __wrap_write.
std::atomic<int> WritesInterrupted{0};
std::atomic<int> WritesCutShort{0};

extern "C" ssize_t __real_write(int Fd, const void* Bytes, std::size_t Size);  // NOLINT: the linker's name

extern "C" ssize_t __wrap_write(int Fd, const void* Bytes, std::size_t Size) {  // NOLINT: the linker's name
  const ssize_t Count = __real_write(Fd, Bytes, Size);
  if (Count == -1 && errno == EINTR) ++WritesInterrupted;
  if (Count >= 0 && static_cast<std::size_t>(Count) < Size) ++WritesCutShort;
  return Count;
}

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

}  // namespace
