// Times two commands as whole processes in alternating pairs, to a file or a pipe, and reports
// the median times, the median and quartiles of the per-pair ratios, the number of pairs and
// the peak memory of each (from one more run, untimed). Runs at least PAIRS pairs, and more
// until SECONDS have passed, so that short runs get the many pairs their noise needs.
// Usage: pairs file|pipe PAIRS SECONDS WORKDIR -- FIRST... -- SECOND...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts Command in Folder with standard input from /dev/null and standard output on Output.
pid_t Start(const std::vector<char*>& Command, const std::string& Folder, int Output, int Unused, bool Traced) {
  const int Input = open("/dev/null", O_RDONLY);
  if (Input < 0) std::exit(2);
  const pid_t Child = fork();
  if (Child == 0) {
    if (chdir(Folder.c_str()) != 0) _exit(2);
    if (Unused >= 0) close(Unused);
    dup2(Output, STDOUT_FILENO);  // first: with standard input closed, Output may be handle 0
    dup2(Input, STDIN_FILENO);
    // Only the three standard handles go on (the timer's own may be closed, as on CI).
    if (Input > STDERR_FILENO) close(Input);
    if (Output > STDERR_FILENO) close(Output);
    if (Traced) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);  // where refused, the run goes on untraced
    execv(Command[0], Command.data());
    _exit(127);
  }
  close(Input);
  return Child;
}

void Fail(const std::vector<char*>& Command) {
  std::fprintf(stderr, "%s failed\n", Command[0]);
  std::exit(1);
}

// The peak resident size of one run, read as the process ends. The rusage of a child would
// also count the timer's own pages, which the child holds between fork and exec; it is the
// answer only where tracing is refused.
long PeakKb(const std::vector<char*>& Command, const std::string& Folder) {
  const int Output = open("/dev/null", O_WRONLY);
  if (Output < 0) std::exit(2);
  const pid_t Child = Start(Command, Folder, Output, -1, true);
  close(Output);
  long Peak = -1;
  int Status = 0;
  struct rusage Usage {};
  if (wait4(Child, &Status, 0, &Usage) != Child) Fail(Command);
  if (WIFEXITED(Status)) {
    if (WEXITSTATUS(Status) != 0) Fail(Command);
    return Usage.ru_maxrss;
  }
  // Stopped at the exec: go on to the exit.
  ptrace(PTRACE_SETOPTIONS, Child, nullptr, PTRACE_O_TRACEEXIT);
  ptrace(PTRACE_CONT, Child, nullptr, nullptr);
  while (waitpid(Child, &Status, 0) == Child && WIFSTOPPED(Status)) {
    int Signal = WSTOPSIG(Status);
    if (Status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      Signal = 0;
      char Name[64];
      std::snprintf(Name, sizeof Name, "/proc/%d/status", static_cast<int>(Child));
      if (FILE* Info = std::fopen(Name, "r")) {
        char Line[256];
        while (std::fgets(Line, sizeof Line, Info) != nullptr)
          if (std::sscanf(Line, "VmHWM: %ld kB", &Peak) == 1) break;
        std::fclose(Info);
      }
    }
    ptrace(PTRACE_CONT, Child, nullptr, Signal);
  }
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0 || Peak < 0) Fail(Command);
  return Peak;
}

double RunOnce(const std::vector<char*>& Command, bool ToPipe, const std::string& Folder) {
  // Both commands write into the same file in the work folder, emptied before the clock starts:
  // freeing the last run's pages is no part of this run.
  int Pipe[2] = {-1, -1};
  if (ToPipe && pipe(Pipe) != 0) std::exit(2);
  const int Output = ToPipe ? Pipe[1] : open((Folder + "/bench-out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (Output < 0) std::exit(2);
  const auto Begin = std::chrono::steady_clock::now();
  const pid_t Child = Start(Command, Folder, Output, Pipe[0], false);
  close(Output);
  if (ToPipe) {
    char Block[65536];
    while (read(Pipe[0], Block, sizeof Block) > 0) {
    }
    close(Pipe[0]);
  }
  int Status = 0;
  waitpid(Child, &Status, 0);
  const auto End = std::chrono::steady_clock::now();
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) Fail(Command);
  return std::chrono::duration<double>(End - Begin).count();
}

// The value below which a Share of the values lie, between neighbours where it falls between.
double Quantile(std::vector<double> Values, double Share) {
  std::sort(Values.begin(), Values.end());
  const double At = Share * static_cast<double>(Values.size() - 1);
  const auto Low = static_cast<std::size_t>(At);
  const std::size_t High = std::min(Low + 1, Values.size() - 1);
  return Values[Low] + (Values[High] - Values[Low]) * (At - static_cast<double>(Low));
}

}  // namespace

int main(int ArgCount, char** Args) {
  if (ArgCount < 8) return 2;
  const bool ToPipe = std::strcmp(Args[1], "pipe") == 0;
  const int MinPairs = std::max(1, std::atoi(Args[2]));
  const double MinSeconds = std::atof(Args[3]);
  const std::string Folder = Args[4];
  std::vector<char*> Commands[2];
  int Which = -1;
  for (int I = 5; I < ArgCount; ++I) {
    if (std::strcmp(Args[I], "--") == 0) {
      ++Which;
      continue;
    }
    if (Which >= 0 && Which < 2) Commands[Which].push_back(Args[I]);
  }
  for (auto& Command : Commands) Command.push_back(nullptr);

  RunOnce(Commands[0], ToPipe, Folder);  // warm-up: caches, page tables
  RunOnce(Commands[1], ToPipe, Folder);
  const long Peak[2] = {PeakKb(Commands[0], Folder), PeakKb(Commands[1], Folder)};
  std::vector<double> Times[2], Ratios;
  const auto Begin = std::chrono::steady_clock::now();
  auto Elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - Begin).count(); };
  for (int Pair = 0; Pair < MinPairs || Elapsed() < MinSeconds; ++Pair) {
    double Seconds[2];
    // Alternate which goes first, so that neither always runs on a warmer machine.
    const int First = Pair % 2;
    Seconds[First] = RunOnce(Commands[First], ToPipe, Folder);
    Seconds[1 - First] = RunOnce(Commands[1 - First], ToPipe, Folder);
    for (int I = 0; I < 2; ++I) Times[I].push_back(Seconds[I]);
    Ratios.push_back(Seconds[0] / Seconds[1]);
  }
  std::printf("%.2f ms\t%.2f ms\t%.3f\t%.3f-%.3f\t%zu\t%ld KiB\t%ld KiB\n", Quantile(Times[0], 0.5) * 1e3,
              Quantile(Times[1], 0.5) * 1e3, Quantile(Ratios, 0.5), Quantile(Ratios, 0.25), Quantile(Ratios, 0.75),
              Ratios.size(), Peak[0], Peak[1]);
  return 0;
}
