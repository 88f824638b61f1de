// The I/O floor of a run: the same reads and writes as flowshop with nothing computed.
// Reads data.txt in 128-byte blocks, writes the given output file to standard output in
// 128-byte blocks, then reads one line of standard input. Usage: floor OUTPUT_FILE
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int ArgCount, char** Args) {
  if (ArgCount != 2) return 2;
  char Block[128];
  const int Data = open("data.txt", O_RDONLY);
  if (Data < 0) return 1;
  while (read(Data, Block, sizeof Block) > 0) {
  }
  close(Data);

  const int Output = open(Args[1], O_RDONLY);
  struct stat Info {};
  if (Output < 0 || fstat(Output, &Info) != 0) return 1;
  std::vector<char> Bytes(static_cast<std::size_t>(Info.st_size));
  for (std::size_t Done = 0; Done < Bytes.size();) {
    const ssize_t Count = read(Output, Bytes.data() + Done, Bytes.size() - Done);
    if (Count <= 0) return 1;
    Done += static_cast<std::size_t>(Count);
  }
  close(Output);

  for (std::size_t At = 0; At < Bytes.size(); At += 128) {
    const std::size_t Size = Bytes.size() - At < 128 ? Bytes.size() - At : 128;
    if (write(STDOUT_FILENO, Bytes.data() + At, Size) != static_cast<ssize_t>(Size)) return 1;
  }

  for (;;) {
    const ssize_t Count = read(STDIN_FILENO, Block, sizeof Block);
    if (Count <= 0) break;
    bool Line = false;
    for (ssize_t I = 0; I < Count; ++I) Line = Line || Block[I] == '\n';
    if (Line) break;
  }
  return 0;
}
