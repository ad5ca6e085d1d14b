/*
 * Searches a callsign file held in memory for entries that contain a pattern. The file opens with
 * a table of little-endian 32-bit offsets. Each pair of neighbouring offsets bounds the block of
 * entries for one pair of alphabet symbols, and entries inside a block end at byte 0. A search
 * picks the block from the pattern's first pair of non-wildcard symbols and keeps the entries that
 * contain the pattern, with '?' matching any one character. Entries with high-bit bytes are
 * converted from CP1251 to UTF-8. The overload that returns views remembers its matches, so typing
 * one more character narrows the last list instead of reading the block again.
 */
#include "engine/master_call_db.h"

#include <cstring>
#include <filesystem>

#include "engine/codepage.h"
#include "engine/file_util.h"

namespace quorva {
namespace {

// Alphabet index of an upper-case character; -1 for any other.
int AlphabetIndex(char c) {
  // The alphabet has 37 symbols: letters 0..25, digits 26..35 and '/' 36. That is why block
  // numbers are 37*i+j.
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= '0' && c <= '9') return 26 + (c - '0');
  if (c == '/') return 36;
  return -1;
}

uint32_t ReadLE32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

// True where pattern occurs anywhere in entry, with '?' standing for any one character; e.g.
// pattern K?1 matches AK91 at offset 1.
[[gnu::always_inline]] inline bool Matches(std::string_view entry, std::string_view pattern) {
  if (entry.size() < pattern.size()) return false;
  for (std::size_t s = 0, last = entry.size() - pattern.size(); s <= last; ++s) {
    std::size_t k = 0;
    while (k < pattern.size() && (pattern[k] == '?' || pattern[k] == entry[s + k])) ++k;
    if (k == pattern.size()) return true;
  }
  return false;
}

}  // namespace

void TMasterCallDB::Clear() {
  offsets_.fill(0);
  blocks_.clear();
  blocks_.shrink_to_fit();
  results_.clear();
  decoded_.clear();
  last_.clear();
  lastValid_ = false;
}

bool TMasterCallDB::LoadFromFile(const std::string& fileName, std::string& error) {
  // Cleared first, so any failure below leaves an empty database on which every search returns
  // false.
  Clear();
  if (!FileExists(fileName)) {
    error = "File not found: " + fileName;
    return false;
  }
  const std::string baseName = std::filesystem::path(fileName).filename().string();
  const std::string invalid = baseName + " is not a valid Master Callsign Database file.";
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) {
    error = "Cannot read " + fileName;
    return false;
  }
  if (bytes.size() < kHeaderSize) {
    error = invalid;
    return false;
  }
  std::array<uint32_t, kOffsetCount> offsets{};
  for (std::size_t n = 0; n < kOffsetCount; ++n) offsets[n] = ReadLE32(bytes.data() + 4 * n);
  // Only the two ends of the table are checked here; each block's bounds are checked in BlockOf
  // when it is used.
  if (offsets[0] != kHeaderSize || offsets[kOffsetCount - 1] != bytes.size()) {
    error = invalid;
    return false;
  }
  offsets_ = offsets;
  blocks_ = bytes.substr(kHeaderSize);
  return true;
}

bool TMasterCallDB::BlockOf(std::string_view pattern, std::string& pat, std::string_view& block) const {
  if (blocks_.empty()) return false;

  while (!pattern.empty() && pattern.front() == ' ') pattern.remove_prefix(1);
  while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
  pat.assign(pattern);
  for (char& c : pat) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != '?' && AlphabetIndex(c) < 0) return false;
  }

  // The first neighbouring pair that are both alphabet symbols picks the block. For ?K1A, '?' is
  // skipped, K is 10 and 1 is 27, so block 37*10+27=397 runs from offsets_[397] to offsets_[398].
  // A pattern without such a pair finds nothing.
  int i = -1, j = -1;
  for (std::size_t p = 0; p + 1 < pat.size(); ++p) {
    i = AlphabetIndex(pat[p]);
    j = AlphabetIndex(pat[p + 1]);
    if (i >= 0 && j >= 0) break;
    i = j = -1;
  }
  if (i < 0) return false;

  // Offsets count from the start of the file; the block area starts after the header.
  const std::size_t n = static_cast<std::size_t>(37 * i + j);
  const uint32_t from = offsets_[n], to = offsets_[n + 1];
  // A damaged table must not let the view run before or past the stored blocks.
  if (from < kHeaderSize || to < from || to - kHeaderSize > blocks_.size()) return false;
  block = std::string_view(blocks_).substr(from - kHeaderSize, to - from);
  return true;
}

namespace {

// Calls f with each entry of a block and whether it holds bytes that need
// decoding.
template <typename F>
void ForEachEntry(std::string_view block, F&& f) {
  const char* p = block.data();
  const char* const end = p + block.size();
  while (p < end) {
    // The entry runs to the next byte 0; calls are plain ASCII but for the odd
    // list, and only those need decoding.
    const char* stop = p;
    unsigned char high = 0;
    while (stop < end && *stop != '\0') high |= static_cast<unsigned char>(*stop++);
    f(std::string_view(p, static_cast<std::size_t>(stop - p)), (high & 0x80) != 0);
    // A block ending in byte 0 yields no empty last entry; a final entry without one still ends at
    // the block's end.
    if (stop == end) break;
    p = stop + 1;
  }
}

}  // namespace

bool TMasterCallDB::Search(std::string_view pattern) {
  results_.clear();
  std::string pat;
  std::string_view block;
  if (!BlockOf(pattern, pat, block)) return false;
  ForEachEntry(block, [&](std::string_view entry, bool encoded) {
    if (!Matches(entry, pat)) return;
    if (encoded)
      results_.push_back(Cp1251ToUtf8(entry));
    else
      results_.emplace_back(entry);
  });
  return !results_.empty();
}

bool TMasterCallDB::Search(std::string_view pattern, std::vector<std::string_view>& found) {
  decoded_.clear();
  std::string pat;
  std::string_view block;
  if (!BlockOf(pattern, pat, block)) {
    lastValid_ = false;
    return false;
  }
  // A pattern that goes on from the last one reads the same block, and every
  // entry that contains it contained the last one too: only those are read.
  if (lastValid_ && pat.starts_with(lastPattern_)) {
    std::erase_if(last_, [&](const Entry& e) { return !Matches(e.text, pat); });
  } else {
    last_.clear();
    ForEachEntry(block, [&](std::string_view entry, bool encoded) {
      if (Matches(entry, pat)) last_.push_back(Entry{entry, encoded});
    });
  }
  lastPattern_ = pat;
  lastValid_ = true;
  // found is appended to, not cleared; the result tells only whether this call added anything.
  const std::size_t before = found.size();
  for (const Entry& e : last_)
    found.push_back(e.encoded ? std::string_view(decoded_.emplace_back(Cp1251ToUtf8(e.text))) : e.text);
  return found.size() > before;
}

}  // namespace quorva
