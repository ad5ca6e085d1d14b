/*
 * Repairs and checks what other writers leave behind: a record's missing country prefix, temporary
 * files of processes that no longer run, and a country list that stops before its final ";". It
 * also chooses which distinct-call count the statistics window shows. The functions share no
 * state. RemoveStaleTempFiles reads each name's process id through TempFileOwner, collects the
 * names and unlinks them only after closing the directory.
 */
#include "engine/record_upkeep.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/log_totals.h"
#include "engine/qso_record.h"
#include "engine/text_utils.h"

namespace quorva {

bool FillRecordPrefix(const ScoringContext& c, TQSOData& q) {
  // A prefix already present is kept; a looked-up one is cut to the field's capacity.
  if (!q.DXPrefix.empty()) return false;
  std::string prefix = CpCopy(c.Country(q.Call).Prefix, 1, qso_layout::DXPrefix.capacity);
  if (prefix.empty()) return false;
  q.DXPrefix = std::move(prefix);
  return true;
}

int32_t ShownDistinctCalls(const ScoringContext& c) {
  const std::string& name = c.CurrentContest.Name;
  return name == kUa3r || name == kUa4n ? CountDistinctCountedCalls(c) : CountDistinctCalls(c);
}

namespace {

// The process id of one of our temporary file names; 0 when the name is not one.
pid_t TempFileOwner(std::string_view name) {
  // The last ".tmp~" decides, and at position 0 there is no file part. For example,
  // "log.qdk.tmp~123.4" gives 123 and "x.tmp~12a" gives 0.
  const std::size_t mark = name.rfind(".tmp~");
  if (mark == 0 || mark == std::string_view::npos) return 0;
  const std::string_view rest = name.substr(mark + 5);
  const std::size_t dot = rest.find('.');
  const std::string_view pid = rest.substr(0, dot);
  auto digits = [](std::string_view s) {
    // At most nine digits keep stol in range.
    return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(pid) || (dot != std::string_view::npos && !digits(rest.substr(dot + 1)))) return 0;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

}  // namespace

std::size_t RemoveStaleTempFiles(const std::string& dir) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return 0;
  std::vector<std::string> stale;
  while (const dirent* e = ::readdir(d)) {
    const pid_t owner = TempFileOwner(e->d_name);
    if (owner <= 0) continue;
    // Signal 0 only probes. Success, or any error but ESRCH (such as EPERM), means the process is
    // running. This process's own id always counts as stale.
    const bool running = owner != ::getpid() && (::kill(owner, 0) == 0 || errno != ESRCH);
    if (!running) stale.emplace_back(e->d_name);
  }
  ::closedir(d);
  std::size_t removed = 0;
  for (const std::string& name : stale) {
    const std::string path = JoinPath(dir, name);
    struct stat st {};
    // The lstat and S_ISREG checks leave directories and symlinks with such names in place.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

bool CountryLinesCutShort(const std::vector<std::string>& lines) {
  // Trailing blank lines are skipped. The last non-blank line must be indented and end in ";".
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const std::string last = Trim(*it);
    if (last.empty()) continue;
    // Every entity ends with its alias line's ";".
    const bool aliasLine = (*it)[0] == ' ' || (*it)[0] == '\t';
    return !aliasLine || last.back() != ';';
  }
  return false;
}

bool CountryFileCutShort(const std::string& path) {
  std::vector<std::string> lines;
  return ReadTextLines(path, lines) && CountryLinesCutShort(lines);
}

}  // namespace quorva
