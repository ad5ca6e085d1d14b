#pragma once
// The bytes of a partial-callsign database made from a list of calls by the
// program's own builder, and a little-endian writer for hand-made headers.
// Shared by the database tests, the window tests and the benchmark.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/master_dta_builder.h"

namespace quorva::testing {

inline void AppendLE32(std::string& out, uint32_t v) {
  for (int b = 0; b < 4; ++b) out += static_cast<char>((v >> (8 * b)) & 0xFF);
}

inline std::string BuildMasterDta(const std::vector<std::string>& calls) { return quorva::BuildMasterDta(calls).Bytes; }

}  // namespace quorva::testing
