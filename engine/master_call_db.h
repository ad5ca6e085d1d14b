#pragma once
// The partial-callsign database "master.dta": known calls grouped in blocks by
// every pair of adjacent characters they contain, so that a search while the
// operator types reads one block only. The whole file is held in memory.
#include <array>
#include <cstdint>
#include <deque>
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
  // The same search without a copy of each call: views appended to found,
  // into the file's bytes or, for the odd call that needs decoding, into
  // texts this object keeps; valid until the next search or load. A pattern
  // that extends the one of the previous such search (the operator typed on)
  // reads only the calls that one found.
  bool Search(std::string_view pattern, std::vector<std::string_view>& found);

  const std::vector<std::string>& Results() const { return results_; }
  bool Empty() const { return blocks_.empty(); }

 private:
  void Clear();
  // The pattern as searched (blanks trimmed, upper case) and the bytes of the
  // block of its first pair; false when it names none or the block's bounds
  // are broken.
  bool BlockOf(std::string_view pattern, std::string& pat, std::string_view& block) const;

  std::array<uint32_t, kOffsetCount> offsets_{};
  std::string blocks_;  // the file's bytes after the header
  std::vector<std::string> results_;
  std::deque<std::string> decoded_;  // stays put while it grows, unlike a vector's texts
  // The entries the last search of views found, in file order, as the file
  // holds them, and its pattern as searched.
  struct Entry {
    std::string_view text;
    bool encoded;  // holds bytes that need decoding
  };
  std::vector<Entry> last_;
  std::string lastPattern_;
  bool lastValid_ = false;
};

}  // namespace quorva
