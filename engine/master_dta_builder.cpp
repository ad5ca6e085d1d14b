/*
 * Turns a text list of calls into the bytes of master.dta. ReadCallList keeps the first word of
 * each line that is not blank or a comment, upper-cased, each call once. BuildMasterDta appends
 * every call, ended by a NUL, to the block of each adjacent alphabet pair it contains. It then
 * writes a header of little-endian offsets, one per block plus one for the end, followed by the
 * blocks in pair order.
 */
#include "engine/master_dta_builder.h"

#include <array>
#include <cstdint>
#include <limits>
#include <unordered_set>

#include "engine/master_call_db.h"

namespace quorva {
namespace {

constexpr std::size_t kBlocks = TMasterCallDB::kOffsetCount - 1;

int AlphabetIndex(char c) {
  const std::size_t i = TMasterCallDB::kAlphabet.find(c);
  return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

void AppendLE32(std::string& out, uint32_t v) {
  for (int b = 0; b < 4; ++b) out += static_cast<char>((v >> (8 * b)) & 0xFF);
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::vector<std::string> ReadCallList(std::string_view text) {
  std::vector<std::string> calls;
  std::unordered_set<std::string> seen;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    // Without a final newline eol is npos and the whole rest is the last line, so it is still
    // read.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    std::size_t from = 0;
    while (from < line.size() && Blank(line[from])) ++from;
    if (from == line.size() || line[from] == '#') continue;
    std::size_t to = from;
    while (to < line.size() && !Blank(line[to])) ++to;
    std::string call(line.substr(from, to - from));
    for (char& c : call)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Repeats are caught after upper-casing: "k1abc" after "K1ABC" is dropped, and the first
    // position is kept.
    if (seen.insert(call).second) calls.push_back(std::move(call));
  }
  return calls;
}

MasterDtaBuild BuildMasterDta(const std::vector<std::string>& calls) {
  MasterDtaBuild r;
  std::array<std::string, kBlocks> blocks;
  // Holds n, the call's number counted from 1, so the zero fill means no call yet; "AAAA" has the
  // pair AA three times but enters its block once.
  std::array<std::size_t, kBlocks> lastCall;  // the call that last went into the block, +1
  lastCall.fill(0);
  std::size_t n = 0;
  for (const std::string& call : calls) {
    ++n;
    std::size_t skipped = 0;
    bool paired = false;
    int prev = -1;
    for (char c : call) {
      const int cur = AlphabetIndex(c);
      // A character outside the alphabet makes prev -1 on the next step, so it breaks pairs: "K-1"
      // forms none and counts as unpaired.
      if (cur < 0) ++skipped;
      if (prev >= 0 && cur >= 0) {
        // For "K1" K has index 10 and 1 has index 27, giving block 37 * 10 + 27 = 397.
        const std::size_t block = static_cast<std::size_t>(37 * prev + cur);
        if (lastCall[block] != n) {
          lastCall[block] = n;
          blocks[block].append(call).push_back('\0');
        }
        paired = true;
      }
      prev = cur;
    }
    r.SkippedChars += skipped;
    if (skipped) ++r.CallsWithSkipped;
    if (paired)
      ++r.Calls;
    else
      ++r.Unpaired;
  }

  std::size_t total = TMasterCallDB::kHeaderSize;
  for (const std::string& b : blocks) total += b.size();
  // Checked before any offset is written, so no uint32_t offset below can wrap; on failure Bytes
  // stays empty.
  if (total > std::numeric_limits<uint32_t>::max()) {
    r.Error = "the calls do not fit into one database file (4 GiB at most)";
    return r;
  }
  r.Bytes.reserve(total);
  // The first block starts right after the header, at 1370 * 4 = 5480 bytes.
  uint32_t offset = TMasterCallDB::kHeaderSize;
  for (const std::string& b : blocks) {
    AppendLE32(r.Bytes, offset);
    offset += static_cast<uint32_t>(b.size());
  }
  // The extra end offset lets block i span offsets i to i + 1; an empty block has two equal
  // offsets.
  AppendLE32(r.Bytes, offset);
  for (const std::string& b : blocks) r.Bytes += b;
  return r;
}

}  // namespace quorva
