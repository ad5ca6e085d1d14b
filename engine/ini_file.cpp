#include "engine/ini_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <fstream>
#include <sstream>

#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/numbers.h"
#include "engine/file_util.h"

namespace quorva {
namespace {

struct SaveFailures {
  std::mutex mutex;
  IniSaveFailureHandler handler;
  std::set<std::string> told;  // files whose failure was reported and not yet followed by a save
};

SaveFailures& Failures() {
  static SaveFailures failures;
  return failures;
}

void SaveFailed(const std::string& path, int err) {
  IniSaveFailureHandler handler;
  {
    SaveFailures& f = Failures();
    std::lock_guard lock(f.mutex);
    if (!f.told.insert(path).second) return;
    handler = f.handler;
  }
  if (handler) handler(path, std::strerror(err));
}

void Saved(const std::string& path) {
  SaveFailures& f = Failures();
  std::lock_guard lock(f.mutex);
  f.told.erase(path);
}

bool Stat(const std::string& path, int64_t& stamp, int64_t& size, uint64_t& inode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  stamp = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  size = static_cast<int64_t>(st.st_size);
  inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

// A file without any write permission counts as read-only even for a user who
// could override it, as a read-only attribute would.
bool IsReadOnlyFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Longer than the time-stamp granularity of any file system in use.
constexpr int64_t kStampTick = 2'000'000'000;

int64_t NowNs() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Names and values that the file could not give back as written: they would
// break the line structure or be read as another key, a comment or a section.
bool StorableSection(std::string_view trimmed) {
  return !trimmed.empty() && !HasLineBreak(trimmed) && trimmed.find(']') == std::string_view::npos;
}
bool StorableKey(std::string_view trimmed) {
  return !trimmed.empty() && !HasLineBreak(trimmed) && trimmed.find('=') == std::string_view::npos &&
         trimmed.front() != '[' && trimmed.front() != ';';
}

std::string Unquote(std::string v) {
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) { Reload(); }

void IniFile::Reload() const {
  sections_.clear();
  preamble_.clear();
  loaded_.clear();
  int64_t stamp = -1, size = -1;
  uint64_t inode = 0;
  if (!Stat(path_, stamp, size, inode)) {
    stamp_ = -1;
    size_ = -1;
    inode_ = 0;
    return;
  }
  const int64_t readAt = NowNs();
  std::string bytes;
  if (!ReadWholeFile(path_, bytes)) return;
  stamp_ = stamp;
  size_ = size;
  inode_ = inode;
  racy_ = readAt - stamp < kStampTick;
  Parse(std::move(bytes));
}

void IniFile::Parse(std::string bytes) const {
  sections_.clear();
  preamble_.clear();
  loaded_ = std::move(bytes);
  Section* current = nullptr;
  for (std::string& line : SplitLines(Cp1251ToUtf8(loaded_))) {
    std::string t = Trim(line);
    if (!t.empty() && t.front() == '[') {
      std::size_t close = t.find(']');
      std::string name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      sections_.push_back(Section{name, {}});
      current = &sections_.back();
      continue;
    }
    if (!current) {
      preamble_.push_back(line);
      continue;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string::npos || t.front() == ';') {
      current->entries.push_back(Entry{"", "", line});
    } else {
      // The raw line is kept so that a line with an empty key survives a save unchanged.
      current->entries.push_back(Entry{Trim(t.substr(0, eq)), Unquote(Trim(t.substr(eq + 1))), line});
    }
  }
}

void IniFile::RefreshIfChanged() const {
  // Values written in an open batch are not yet in the file: a reload would lose them.
  if (pending_) return;
  int64_t stamp = -1, size = -1;
  uint64_t inode = 0;
  bool exists = Stat(path_, stamp, size, inode);
  if (!exists) {
    if (stamp_ != -1) Reload();
    return;
  }
  // A writer that replaces the file by a rename gives it a new inode even when
  // time and size look the same.
  if (stamp != stamp_ || size != size_ || inode != inode_) {
    Reload();
    return;
  }
  // File times advance in coarse ticks: a change in the tick in which the
  // loaded contents were read leaves time and size alone, so until the file
  // is older than a tick its contents are compared.
  if (!racy_) return;
  const int64_t readAt = NowNs();
  std::string bytes;
  if (!ReadWholeFile(path_, bytes)) return;
  racy_ = readAt - stamp_ < kStampTick;
  if (bytes != loaded_) Parse(std::move(bytes));
}

IniFile::Section* IniFile::FindSection(std::string_view name) const {
  const std::string n = Trim(name);
  for (auto& s : sections_)
    if (AnsiSameText(s.name, n)) return &s;
  return nullptr;
}

IniFile::Entry* IniFile::FindEntry(Section& s, std::string_view key) const {
  for (auto& e : s.entries)
    if (!e.key.empty() && AnsiSameText(e.key, key)) return &e;
  return nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  RefreshIfChanged();
  Section* s = FindSection(section);
  if (!s) return std::string(def);
  Entry* e = FindEntry(*s, Trim(key));
  return e ? e->value : std::string(def);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
  std::string v = ReadString(section, key);
  if (v.size() > 1 && v[0] == '$') {
    unsigned long long x = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
      char c = v[i];
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0 || x > 0xFFFFFFFFull) return def;
      x = x * 16 + static_cast<unsigned>(d);
    }
    return x > 0xFFFFFFFFull ? def : static_cast<int32_t>(static_cast<uint32_t>(x));
  }
  return StrToIntDef(v, def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
  std::string v = ReadString(section, key);
  for (auto& c : v)
    if (c == ',') c = '.';
  return StrToFloatStrict(v).value_or(def);
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::string k = Trim(key);
  if (!StorableSection(Trim(section)) || !StorableKey(k) || HasLineBreak(value)) return false;
  RefreshIfChanged();
  Section* s = FindSection(section);
  if (!s) {
    sections_.push_back(Section{Trim(section), {}});
    s = &sections_.back();
  }
  if (Entry* e = FindEntry(*s, k)) {
    e->value = std::string(value);
  } else {
    // New keys go behind the last key of the section, before trailing blank lines.
    auto at = s->entries.end();
    while (at != s->entries.begin() && (at - 1)->key.empty() && Trim((at - 1)->raw).empty()) --at;
    s->entries.insert(at, Entry{k, std::string(value), ""});
  }
  return Save();
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  return WriteString(section, key, IntToStr(value));
}
bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}
bool IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  return WriteString(section, key, FloatToStr(value));
}

bool IniFile::SectionExists(std::string_view section) const {
  RefreshIfChanged();
  return FindSection(section) != nullptr;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  RefreshIfChanged();
  Section* s = FindSection(section);
  return s && FindEntry(*s, Trim(key));
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  for (auto& [k, v] : ReadSectionValues(section)) keys.push_back(k);
  return keys;
}

std::vector<std::string> IniFile::ReadSections() const {
  RefreshIfChanged();
  std::vector<std::string> names;
  for (auto& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(std::string_view section) const {
  RefreshIfChanged();
  std::vector<std::pair<std::string, std::string>> out;
  if (Section* s = FindSection(section))
    for (auto& e : s->entries)
      if (!e.key.empty()) out.emplace_back(e.key, e.value);
  return out;
}

bool IniFile::EraseSection(std::string_view section) {
  RefreshIfChanged();
  for (auto it = sections_.begin(); it != sections_.end(); ++it)
    if (AnsiSameText(it->name, section)) {
      sections_.erase(it);
      return Save();
    }
  return true;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  RefreshIfChanged();
  Section* s = FindSection(section);
  if (!s) return true;
  for (auto it = s->entries.begin(); it != s->entries.end(); ++it)
    if (!it->key.empty() && AnsiSameText(it->key, Trim(key))) {
      s->entries.erase(it);
      return Save();
    }
  return true;
}

bool IniFile::EnsureFirstLine(std::string_view line) {
  if (HasLineBreak(line)) return false;
  RefreshIfChanged();
  if (!preamble_.empty() && preamble_.front() == line) return true;
  preamble_.insert(preamble_.begin(), std::string(line));
  return Save();
}

bool IniFile::EndBatch() {
  if (batch_ > 0) --batch_;
  if (batch_ > 0 || !pending_) return true;
  return Save();
}

IniSaveFailureHandler SetIniSaveFailureHandler(IniSaveFailureHandler handler) {
  SaveFailures& f = Failures();
  std::lock_guard lock(f.mutex);
  std::swap(f.handler, handler);
  return handler;
}

bool IniFile::Save() {
  if (batch_ > 0) {
    pending_ = true;
    return true;
  }
  pending_ = false;
  std::string text;
  for (auto& l : preamble_) text += l + "\r\n";
  for (auto& s : sections_) {
    text += "[" + s.name + "]\r\n";
    for (auto& e : s.entries) text += (e.key.empty() ? e.raw : e.key + "=" + e.value) + "\r\n";
  }
  std::string bytes = Utf8ToCp1251(text);
  // Values written as they were leave the file alone (no rewrite, no flush)
  // while it is still the file loaded or saved last.
  if (bytes == loaded_ && stamp_ >= 0) {
    int64_t stamp = -1, size = -1;
    uint64_t inode = 0;
    std::string onDisk;
    if (Stat(path_, stamp, size, inode) && stamp == stamp_ && size == size_ && inode == inode_ &&
        (!racy_ || (ReadWholeFile(path_, onDisk) && onDisk == loaded_)))
      return true;
  }
  if (IsReadOnlyFile(path_)) return false;
  if (!WriteFileAtomically(path_, bytes, durable_)) {
    if (durable_) SaveFailed(path_, errno);
    return false;
  }
  if (durable_) Saved(path_);
  Stat(path_, stamp_, size_, inode_);
  loaded_ = std::move(bytes);
  racy_ = true;
  return true;
}

}  // namespace quorva
