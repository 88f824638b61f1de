// Time on the machines' clock: 32 bits that wrap around, so sums and differences are taken in
// unsigned form, never by signed overflow.
#pragma once

#include <cstdint>

namespace flowshop {

inline std::int32_t Add(std::int32_t Left, std::int32_t Right) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Left) + static_cast<std::uint32_t>(Right));
}

inline std::int32_t Sub(std::int32_t Left, std::int32_t Right) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(Left) - static_cast<std::uint32_t>(Right));
}

}  // namespace flowshop
