#include "engine/ini_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/numbers.h"
#include "engine/file_util.h"

namespace quorva {
namespace {

bool Stat(const std::string& path, int64_t& stamp, int64_t& size) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  stamp = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  size = static_cast<int64_t>(st.st_size);
  return true;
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
  int64_t stamp = -1, size = -1;
  if (!Stat(path_, stamp, size)) {
    stamp_ = -1;
    size_ = -1;
    return;
  }
  std::string bytes;
  if (!ReadWholeFile(path_, bytes)) return;
  stamp_ = stamp;
  size_ = size;
  std::string text = Cp1251ToUtf8(bytes);
  std::size_t pos = 0;
  Section* current = nullptr;
  while (pos < text.size()) {
    std::size_t eol = text.find('\n', pos);
    std::string line = text.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
    pos = eol == std::string::npos ? text.size() : eol + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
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
      current->entries.push_back(Entry{Trim(t.substr(0, eq)), Unquote(Trim(t.substr(eq + 1))), ""});
    }
  }
}

void IniFile::RefreshIfChanged() const {
  int64_t stamp = -1, size = -1;
  bool exists = Stat(path_, stamp, size);
  if (!exists) {
    if (stamp_ != -1) Reload();
    return;
  }
  if (stamp != stamp_ || size != size_) Reload();
}

IniFile::Section* IniFile::FindSection(std::string_view name) const {
  for (auto& s : sections_)
    if (AnsiSameText(s.name, name)) return &s;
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
  RefreshIfChanged();
  std::string k = Trim(key);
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

bool IniFile::Save() {
  std::string text;
  for (auto& l : preamble_) text += l + "\r\n";
  for (auto& s : sections_) {
    text += "[" + s.name + "]\r\n";
    for (auto& e : s.entries) text += (e.key.empty() ? e.raw : e.key + "=" + e.value) + "\r\n";
  }
  if (!WriteFileAtomically(path_, Utf8ToCp1251(text), durable_)) return false;
  Stat(path_, stamp_, size_);
  return true;
}

}  // namespace quorva
