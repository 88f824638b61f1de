// The least work a run's output format allows: its reads and writes, nothing computed or kept.
// Reads data.txt in 128-byte blocks, writes BYTES bytes to standard output in 128-byte writes
// from one buffer filled once (the last write is the remainder), then reads one line of
// standard input. Usage: floor BYTES
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

int main(int ArgCount, char** Args) {
  if (ArgCount != 2) return 2;
  char* End = nullptr;
  const unsigned long long Bytes = std::strtoull(Args[1], &End, 10);
  if (End == Args[1] || *End != '\0') return 2;

  char Block[128];
  const int Data = open("data.txt", O_RDONLY);
  if (Data < 0) return 1;
  while (read(Data, Block, sizeof Block) > 0) {
  }
  close(Data);

  std::memset(Block, '.', sizeof Block);
  for (unsigned long long Left = Bytes; Left > 0;) {
    const std::size_t Size = Left < sizeof Block ? static_cast<std::size_t>(Left) : sizeof Block;
    if (write(STDOUT_FILENO, Block, Size) != static_cast<ssize_t>(Size)) return 1;
    Left -= Size;
  }

  for (;;) {
    const ssize_t Count = read(STDIN_FILENO, Block, sizeof Block);
    if (Count <= 0) break;
    if (std::memchr(Block, '\n', static_cast<std::size_t>(Count)) != nullptr) break;
  }
  return 0;
}
