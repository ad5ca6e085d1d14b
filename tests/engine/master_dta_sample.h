#pragma once
// Builds the bytes of a partial-callsign database from a list of calls: each
// call goes once into the block of every adjacent pair of alphabet characters
// it contains. Shared by the database tests, the window tests and the benchmark.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/master_call_db.h"

namespace quorva::testing {

inline void AppendLE32(std::string& out, uint32_t v) {
  for (int b = 0; b < 4; ++b) out += static_cast<char>((v >> (8 * b)) & 0xFF);
}

inline std::string BuildMasterDta(const std::vector<std::string>& calls) {
  constexpr std::size_t kBlocks = TMasterCallDB::kOffsetCount - 1;
  std::array<std::string, kBlocks> blocks;
  for (const std::string& call : calls) {
    std::vector<bool> seen(kBlocks, false);
    for (std::size_t p = 0; p + 1 < call.size(); ++p) {
      const auto i = TMasterCallDB::kAlphabet.find(call[p]), j = TMasterCallDB::kAlphabet.find(call[p + 1]);
      if (i == std::string_view::npos || j == std::string_view::npos) continue;
      const std::size_t n = 37 * i + j;
      if (seen[n]) continue;
      seen[n] = true;
      blocks[n] += call;
      blocks[n] += '\0';
    }
  }
  std::string out;
  uint32_t offset = TMasterCallDB::kHeaderSize;
  for (const std::string& b : blocks) {
    AppendLE32(out, offset);
    offset += static_cast<uint32_t>(b.size());
  }
  AppendLE32(out, offset);
  for (const std::string& b : blocks) out += b;
  return out;
}

}  // namespace quorva::testing
