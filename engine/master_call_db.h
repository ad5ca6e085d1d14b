#pragma once
// The partial-callsign database "master.dta": known calls grouped in blocks by
// every pair of adjacent characters they contain, so that a search while the
// operator types reads one block only. The whole file is held in memory.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorva {

class TMasterCallDB {
 public:
  // The 37 characters a call is made of; a pair (i, j) of their indexes owns
  // block 37 * i + j.
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/";
  static constexpr std::size_t kOffsetCount = 37 * 37 + 1;  // one offset more than blocks
  static constexpr std::size_t kHeaderSize = kOffsetCount * 4;

  // Reads and checks the file. On failure the database is left empty (every
  // search finds nothing) and error tells why.
  bool LoadFromFile(const std::string& fileName, std::string& error);
  // Fills Results with the calls containing the pattern ("?" matches any one
  // character), in file order; true when at least one was found.
  bool Search(std::string_view pattern);

  const std::vector<std::string>& Results() const { return results_; }
  bool Empty() const { return blocks_.empty(); }

 private:
  void Clear();

  std::array<uint32_t, kOffsetCount> offsets_{};
  std::string blocks_;  // the file's bytes after the header
  std::vector<std::string> results_;
};

}  // namespace quorva
