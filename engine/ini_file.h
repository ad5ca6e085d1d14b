#pragma once
// INI files with the behaviour of the Windows profile functions: section and
// key names match without regard to letter case, the order of sections and
// keys is kept, every write reaches the disk at once, and a change made to the
// file by another program is seen by the next read. On disk the file is
// Windows-1251 with CR LF line ends; in memory every text is UTF-8.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorva {

// Called when a settings file could not be saved (a full disk, a folder that
// takes no file): once per file until a save of it succeeds again, so that
// the operator hears of it at the moment and not never. A read-only file is
// the operator's choice, and files that only hand values to another program
// (not durable) are not settings: neither is reported. Returns the handler before.
using IniSaveFailureHandler = std::function<void(const std::string& path, const std::string& why)>;
IniSaveFailureHandler SetIniSaveFailureHandler(IniSaveFailureHandler handler);

class IniFile {
 public:
  explicit IniFile(std::string path);

  const std::string& FileName() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def = {}) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  double ReadFloat(std::string_view section, std::string_view key, double def) const;

  // Each write saves the whole file; false when it could not be saved (the
  // value is then kept in memory only). A write that leaves the file's text
  // as the file holds it saves nothing. A read-only file is not written. A
  // section, key or value that the file could not give back as written (a
  // line break, a key with "=" or starting with "[" or ";", an empty key) is
  // refused with false and changes nothing.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
  bool WriteBool(std::string_view section, std::string_view key, bool value);
  bool WriteFloat(std::string_view section, std::string_view key, double value);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::vector<std::string> ReadSection(std::string_view section) const;     // keys in order
  std::vector<std::string> ReadSections() const;                            // section names in order
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;
  bool EraseSection(std::string_view section);
  bool DeleteKey(std::string_view section, std::string_view key);
  // Puts line at the top of the file, above the first section, unless it is
  // the first line already; saved as a write is.
  bool EnsureFirstLine(std::string_view line);

  // Writes made while a batch is open change the values in memory only and
  // reach the file in one save when the outermost batch ends; EndBatch tells
  // whether that save (if one was due) succeeded. Reads see the batch's values.
  void BeginBatch() { ++batch_; }
  bool EndBatch();
  // Opens a batch for its lifetime.
  class Batch {
   public:
    explicit Batch(IniFile& ini) : ini_(ini) { ini_.BeginBatch(); }
    ~Batch() {
      if (open_) ini_.EndBatch();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Ends the batch now, with the result of its save.
    bool End() {
      open_ = false;
      return ini_.EndBatch();
    }

   private:
    IniFile& ini_;
    bool open_ = true;
  };

  // Re-reads the file now (reads do this by themselves when the file changed).
  void Reload() const;

  // Writes are flushed to the disk by default. Files that only hand values to
  // another program turn this off: each write is then still atomic for a
  // reader, but costs no disk flush.
  void SetDurable(bool durable) { durable_ = durable; }

 private:
  struct Entry {
    std::string key;    // empty for a line that is not "key=value" (kept as raw text)
    std::string value;
    std::string raw;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  void RefreshIfChanged() const;
  void Parse(std::string bytes) const;
  bool Save();
  Section* FindSection(std::string_view name) const;
  Entry* FindEntry(Section& s, std::string_view key) const;

  std::string path_;
  mutable std::vector<Section> sections_;
  mutable std::vector<std::string> preamble_;  // lines before the first section
  mutable int64_t stamp_ = -1;                  // mtime in ns of what is loaded
  mutable int64_t size_ = -1;
  mutable uint64_t inode_ = 0;
  mutable std::string loaded_;                  // the file's bytes as loaded or saved
  mutable bool racy_ = false;                   // loaded within a time-stamp tick of the last change
  bool durable_ = true;
  int batch_ = 0;       // batches open
  bool pending_ = false;  // written in a batch, not yet saved
};

}  // namespace quorva
