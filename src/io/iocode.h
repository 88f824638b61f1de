// The I/O codes: the text layer's own codes and the pending code that a failing operation leaves
// for the check after its statement.
#pragma once

#include <cstdint>

namespace flowshop {

// Codes of the text layer itself; the system's own codes arrive already translated.
inline constexpr std::int32_t CodeNotOpen = 103;
inline constexpr std::int32_t CodeNoInput = 104;
inline constexpr std::int32_t CodeNoOutput = 105;
inline constexpr std::int32_t CodeBadNumber = 106;

// 0 while all is well; a failing operation stores its code over the previous one and goes on.
inline std::int32_t PendingIoCode = 0;

inline void StoreCode(std::int32_t Code) { PendingIoCode = Code; }

}  // namespace flowshop
