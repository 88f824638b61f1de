// Times two commands as whole processes in alternating pairs, to a file or a pipe, and reports
// the median times, the median and quartiles of the per-pair ratios, the number of pairs and
// the peak memory of each. Runs at least PAIRS pairs, and more until SECONDS have passed, so
// that short runs get the many pairs their noise needs.
// Usage: pairs file|pipe PAIRS SECONDS WORKDIR -- FIRST... -- SECOND...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TSample {
  double Seconds;
  long PeakKb;
};

TSample RunOnce(const std::vector<char*>& Command, bool ToPipe, const std::string& Folder) {
  // Both commands write into the same file in the work folder, emptied before the clock starts:
  // freeing the last run's pages is no part of this run.
  int Pipe[2] = {-1, -1};
  if (ToPipe && pipe(Pipe) != 0) std::exit(2);
  const int Input = open("/dev/null", O_RDONLY);
  const int Output = ToPipe ? Pipe[1] : open((Folder + "/bench-out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (Output < 0 || Input < 0) std::exit(2);
  const auto Start = std::chrono::steady_clock::now();
  const pid_t Child = fork();
  if (Child == 0) {
    if (chdir(Folder.c_str()) != 0) _exit(2);
    if (ToPipe) close(Pipe[0]);
    dup2(Input, STDIN_FILENO);
    dup2(Output, STDOUT_FILENO);
    // Only the three standard handles go on (the timer's own may be closed, as on CI).
    if (Input > STDERR_FILENO) close(Input);
    if (Output > STDERR_FILENO) close(Output);
    execv(Command[0], Command.data());
    _exit(127);
  }
  close(Input);
  close(Output);
  if (ToPipe) {
    char Block[65536];
    while (read(Pipe[0], Block, sizeof Block) > 0) {
    }
    close(Pipe[0]);
  }
  int Status = 0;
  struct rusage Usage {};
  wait4(Child, &Status, 0, &Usage);
  const auto End = std::chrono::steady_clock::now();
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
    std::fprintf(stderr, "%s failed\n", Command[0]);
    std::exit(1);
  }
  return TSample{std::chrono::duration<double>(End - Start).count(), Usage.ru_maxrss};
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
  std::vector<double> Times[2], Ratios;
  long Peak[2] = {0, 0};
  const auto Begin = std::chrono::steady_clock::now();
  auto Elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - Begin).count(); };
  for (int Pair = 0; Pair < MinPairs || Elapsed() < MinSeconds; ++Pair) {
    TSample Samples[2];
    // Alternate which goes first, so that neither always runs on a warmer machine.
    const int First = Pair % 2;
    Samples[First] = RunOnce(Commands[First], ToPipe, Folder);
    Samples[1 - First] = RunOnce(Commands[1 - First], ToPipe, Folder);
    for (int I = 0; I < 2; ++I) {
      Times[I].push_back(Samples[I].Seconds);
      Peak[I] = std::max(Peak[I], Samples[I].PeakKb);
    }
    Ratios.push_back(Samples[0].Seconds / Samples[1].Seconds);
  }
  std::printf("%.2f ms\t%.2f ms\t%.3f\t%.3f-%.3f\t%zu\t%ld KiB\t%ld KiB\n", Quantile(Times[0], 0.5) * 1e3,
              Quantile(Times[1], 0.5) * 1e3, Quantile(Ratios, 0.5), Quantile(Ratios, 0.25), Quantile(Ratios, 0.75),
              Ratios.size(), Peak[0], Peak[1]);
  return 0;
}
