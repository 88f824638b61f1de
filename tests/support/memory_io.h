// In-memory sources and sinks for the text records, and a failure handler that throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/failure.h"
#include "io/textin.h"
#include "io/textout.h"

namespace flowshop {

// Collects written bytes and the size of every hand-over; can fail once FailAt bytes are in.
struct TMemorySink {
  std::string Bytes;
  std::vector<std::uint32_t> Writes;
  bool IsConsole = false;
  std::int32_t OpenCode = 0;
  std::size_t FailAt = static_cast<std::size_t>(-1);
  std::int32_t FailCode = 112;
};

inline TSink MemorySink(TMemorySink& Memory) {
  return TSink{[](void* Context, bool& IsConsole) {
                 auto& Self = *static_cast<TMemorySink*>(Context);
                 IsConsole = Self.IsConsole;
                 return Self.OpenCode;
               },
               [](void* Context, const std::uint8_t* Bytes, std::uint32_t Size) -> std::int32_t {
                 auto& Self = *static_cast<TMemorySink*>(Context);
                 if (Self.Bytes.size() + Size > Self.FailAt) return Self.FailCode;
                 Self.Bytes.append(reinterpret_cast<const char*>(Bytes), Size);
                 Self.Writes.push_back(Size);
                 return 0;
               },
               &Memory};
}

// Delivers Bytes in blocks of at most BlockSize; a failure code can stand in for the end.
struct TMemorySource {
  std::string_view Bytes;
  std::uint32_t BlockSize = InputBufferSize;
  std::int32_t EndCode = 0;
  std::size_t At = 0;
  std::size_t Reads = 0;
};

inline TSource MemorySource(TMemorySource& Memory) {
  return TSource{[](const TSource& Source, std::uint8_t* Into, std::uint32_t Size, std::uint32_t& Got) {
                   auto& Self = *static_cast<TMemorySource*>(Source.Context);
                   ++Self.Reads;
                   std::size_t Count = Self.Bytes.size() - Self.At;
                   if (Count > Size) Count = Size;
                   if (Count > Self.BlockSize) Count = Self.BlockSize;
                   Self.Bytes.copy(reinterpret_cast<char*>(Into), Count, Self.At);
                   Self.At += Count;
                   Got = static_cast<std::uint32_t>(Count);
                   return Count == 0 ? Self.EndCode : 0;
                 },
                 [](const TSource&) { return std::int32_t{0}; }, NoHandle, &Memory};
}

// Thrown in place of ending the process.
struct TRunFailure {
  TFailure Failure;
};

// Makes failures throw TRunFailure for its lifetime and starts with no pending code.
struct TThrowingFailures {
  TFailureHandler Saved = OnFailure;
  TThrowingFailures() {
    PendingIoCode = 0;
    OnFailure = [](const TFailure& Failure) { throw TRunFailure{Failure}; };
  }
  ~TThrowingFailures() {
    OnFailure = Saved;
    PendingIoCode = 0;
  }
  TThrowingFailures(const TThrowingFailures&) = delete;
  TThrowingFailures& operator=(const TThrowingFailures&) = delete;
};

}  // namespace flowshop
