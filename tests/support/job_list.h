// Job lists made from a few lines of times, for the unit tests.
#pragma once

#include <cstdint>
#include <vector>

#include "jobs/jobs.h"

namespace flowshop {

// Times of one job, numbered by position when a list is made of them.
struct TTimes {
  std::int32_t A;
  std::int32_t B;
  std::int32_t C;
};

// A job list of the given times, the jobs numbered 1 to n in that order.
inline PArray ListOf(const std::vector<TTimes>& Given) {
  PArray List;
  for (const TTimes& Times : Given) {
    TJob& Job = Append(List);
    Job = TJob{Times.A, Times.B, Times.C, static_cast<std::int32_t>(High(List))};
  }
  return List;
}

}  // namespace flowshop
