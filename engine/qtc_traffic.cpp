/*
 * Keeps a log's QTC file, a Windows-1251 text of groups. Each group is a partner line,
 * number/count, date "|" time and frequency, then its QTC lines, closed by a line "#".
 * ParseQTCFile rebuilds the QTC list, the per-partner counters, the last sent number and the line
 * count from that text. FormatQTCGroup writes the same form, and AppendQTCGroup places it behind
 * the last complete group. The remaining functions serve the QTC window and the scoring of a
 * submitted log.
 */
#include "engine/qtc_traffic.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

constexpr long long kCallChars = 12;
constexpr long long kNumCountChars = 7;
constexpr long long kDateTimeChars = 20;
constexpr long long kFreqChars = 10;

// Before gives an empty text when c is absent, while After then gives the whole text. So an RTTY
// partner line without "|" yields no receiver and the whole line as sender.
std::string Before(const std::string& s, char c) {
  const std::size_t at = s.find(c);
  return at == std::string::npos ? std::string() : s.substr(0, at);
}

std::string After(const std::string& s, char c) {
  const std::size_t at = s.find(c);
  return at == std::string::npos ? s : s.substr(at + 1);
}

std::string OneLine(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

// Byte offset just behind the last line "#" of the file: what lies beyond is
// a group whose write was cut short. A "#" at the very end still needs its
// line end, which needEol reports; the offset is then just behind the "#".
std::size_t EndOfLastGroup(std::string_view bytes, bool& needEol) {
  needEol = false;
  std::size_t end = 0, start = 0;
  while (start < bytes.size()) {
    std::size_t nl = bytes.find('\n', start);
    std::size_t lineEnd = nl == std::string_view::npos ? bytes.size() : nl;
    std::string_view line = bytes.substr(start, lineEnd - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "#") {
      // Without its line feed the "#" keeps none of its line end: a lone
      // carriage return left there would read as an empty line.
      end = nl == std::string_view::npos ? start + 1 : nl + 1;
      needEol = nl == std::string_view::npos;
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  // The offset is 0 when there is no "#" at all, so the new group is written from the start of the
  // file.
  return end;
}

}  // namespace

void SetQTCForCall(TQTCCounts& counts, const std::string& call, int32_t n) {
  for (TQTCCount& c : counts)
    if (c.Call == call) {
      c.Count += n;
      return;
    }
  counts.push_back({CpCopy(call, 1, kCallChars), n});
}

int32_t GetQTCForCall(const TQTCCounts& counts, const std::string& call) {
  int32_t total = 0;
  for (const TQTCCount& c : counts)
    if (c.Call == call) total += c.Count;
  return total;
}

QTCTraffic ParseQTCFile(std::string_view bytes, const QTCSide& side) {
  QTCTraffic t;
  std::vector<std::string> lines = SplitLines(Cp1251ToUtf8(bytes));
  std::vector<std::string> group;
  for (std::string& line : lines) {
    if (line != "#") {
      group.push_back(std::move(line));
      continue;
    }
    // A group of fewer than four lines ends loading: the groups before it stay, and the ones after
    // it are dropped.
    if (group.size() < 4) break;
    QTCData g;
    // In RTTY the partner line names receiver "|" sender. Otherwise OwnContinentIsEU makes the
    // partner the sender, and without it the partner is the receiver.
    if (side.RTTYMode) {
      g.RcvCall = Before(group[0], '|');
      g.SendCall = After(group[0], '|');
    } else if (side.OwnContinentIsEU) {
      g.SendCall = group[0];
      g.RcvCall = side.OwnCall;
    } else {
      g.RcvCall = group[0];
      g.SendCall = side.OwnCall;
    }
    g.RcvCall = CpCopy(g.RcvCall, 1, kCallChars);
    g.SendCall = CpCopy(g.SendCall, 1, kCallChars);
    g.NumCount = CpCopy(group[1], 1, kNumCountChars);
    g.DateTime = CpCopy(group[2], 1, kDateTimeChars);
    g.Freq = CpCopy(group[3], 1, kFreqChars);
    // For example, 14 lines before "#" give 10 QTC lines.
    const int32_t qtcLines = static_cast<int32_t>(group.size()) - 4;
    for (std::size_t i = 4; i < group.size(); ++i) g.QTCText += group[i] + "\r\n";
    t.QTCLines += qtcLines;

    // Only groups this station sent set LastQTCNumber, and the last such group in the file wins.
    const bool sent = side.RTTYMode ? g.RcvCall != side.OwnCall : !side.OwnContinentIsEU;
    // A mistyped number in a group of ours leaves the numbering where it was;
    // the groups after it still count.
    if (sent)
      if (auto n = StrToIntStrict(Trim(Before(group[1], '/')))) t.LastQTCNumber = *n;
    // The counter goes to the partner: the receiver, unless that is this station.
    SetQTCForCall(t.QTCCounts, g.RcvCall != side.OwnCall ? g.RcvCall : g.SendCall, qtcLines);
    t.QTCList.push_back(std::move(g));
    group.clear();
  }
  return t;
}

std::string QTCFileOf(const std::string& logFileName) {
  std::string path = ChangeFileExt(logFileName, std::string(kQTCFileExt));
  // A log that itself carries the QTC extension must not have QTC lines appended to it.
  if (path == logFileName) path += kQTCFileExt;
  return path;
}

// An existing QTC file is never overwritten. Any rename failure, not only a cross-device one,
// falls back to copying.
bool AdoptSharedQTCFile(const std::string& shared, const std::string& qtcFile, std::string& error) {
  std::error_code ec;
  if (std::filesystem::exists(qtcFile, ec)) {
    error = "The QTC file exists already: " + qtcFile;
    return false;
  }
  std::filesystem::rename(shared, qtcFile, ec);
  if (!ec) return true;
  // Another file system: a copy that is on disk, then the shared file goes.
  std::string bytes;
  if (!ReadWholeFile(shared, bytes)) {
    error = "Cannot read " + shared;
    return false;
  }
  if (!WriteFileAtomically(qtcFile, bytes)) {
    error = "Cannot write " + qtcFile;
    return false;
  }
  // A failed removal still returns true, since the copy is already on disk.
  std::filesystem::remove(shared, ec);
  return true;
}

QTCTraffic LoadQTCFile(const std::string& path, const QTCSide& side) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return {};
  return ParseQTCFile(bytes, side);
}

std::string FormatQTCGroup(const QTCGroup& group) {
  std::string text;
  // OneLine strips CR and LF from every field, so no field can break the group's line structure.
  auto line = [&](std::string_view s) { text += OneLine(s) + "\r\n"; };
  line(group.PartnerLine);
  line(group.NumCount);
  line(group.DateTime);
  line(group.Freq);
  for (const std::string& l : group.Lines) line(l);
  line("#");
  return Utf8ToCp1251(text);
}

// O_CREAT makes a missing file start empty. The contents come from a separate read of the path,
// then the group is written at EndOfLastGroup's offset, and fdatasync runs before success is
// reported.
bool AppendQTCGroup(const std::string& path, const QTCGroup& group, std::string& error) {
  auto fail = [&](const char* what, int err) {
    error = std::string(what) + " \"" + path + "\": " + std::strerror(err);
    return false;
  };
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail("Cannot open the QTC file", errno);
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    int err = errno;
    ::close(fd);
    return fail("Cannot read the QTC file", err ? err : EIO);
  }
  bool needEol = false;
  const std::size_t at = EndOfLastGroup(bytes, needEol);
  // A final "#" without a line end gets CR LF first, so the new partner line starts a line of its
  // own.
  const std::string text = (needEol ? std::string("\r\n") : std::string()) + FormatQTCGroup(group);
  const off_t end = static_cast<off_t>(at + text.size());
  if (!WriteAllAt(fd, text.data(), text.size(), static_cast<off_t>(at)) ||
      (static_cast<std::size_t>(end) < bytes.size() && ::ftruncate(fd, end) != 0) || ::fdatasync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return fail("Cannot write the QTC file", err);
  }
  if (::close(fd) != 0) return fail("Cannot write the QTC file", errno);
  return true;
}

// "14:07" gives characters 1-2 and 4-5: "1407".
std::string QTCTimeOfQSO(const std::string& QSOTime) { return CpCopy(QSOTime, 1, 2) + CpCopy(QSOTime, 4, 2); }

std::vector<std::size_t> PickQTCContacts(const TQSODataArr& log, const std::string& partner, int32_t count) {
  std::vector<std::size_t> picked;
  for (std::size_t i = 0; i < log.size() && static_cast<int32_t>(picked.size()) < count; ++i)
    if (!IsQTCMark(log[i].Mark) && log[i].Call != partner && log[i].Points != -1) picked.push_back(i);
  return picked;
}

// Takes 4-n characters of the row above: "7" under "1415" gives "1417", and "25" gives "1425".
std::string CompleteQTCTime(const std::string& typed, const std::string& above) {
  const std::size_t n = CpLength(typed);
  if (n < 1 || n > 3) return typed;
  return CpCopy(above, 1, static_cast<long long>(4 - n)) + typed;
}

// CpPos is 1-based and gives 0 for none, so no "/" gives 10. "3/8" reads "8", while "3/123" reads
// only "12".
int32_t ExpectedQTCCount(const std::string& numCount) {
  const std::size_t slash = CpPos("/", numCount);
  if (slash == 0) return 10;
  return StrToIntStrict(CpCopy(numCount, static_cast<long long>(slash) + 1, 2)).value_or(10);
}

std::string QTCAnnouncePhrase(bool rtty, const std::string& partner, const std::string& numCount) {
  if (rtty) return "   " + partner + " QTC " + numCount + "\r\n";
  return partner + " QTC " + numCount + " QRV?";
}

std::string QTCLinePhrase(bool rtty, const std::string& time, const std::string& call, const std::string& exch) {
  if (rtty) return "   " + time + "-" + call + "-" + exch + "   \r\n";
  return time + " " + call + " " + exch;
}

std::string QTCGroupPhrase(const std::string& partner, const std::string& numCount, const std::vector<QTCRow>& rows) {
  // Always uses the RTTY form: an indented header, one indented line per row, then "QSL?".
  std::string text = "   " + partner + " QTC " + numCount + "   \r\n";
  for (const QTCRow& r : rows) text += QTCLinePhrase(true, r.Time, r.Call, r.Exch);
  return text + "QSL?\r\n";
}

}  // namespace quorva

namespace quorva {

// A mark that is already a QTC mark comes back unchanged. "C" gives "QTCC", "S" gives "QTCS", and
// anything else gives "QTC".
std::string QTCMark(const std::string& mark) {
  if (IsQTCMark(mark)) return mark;
  const std::string was = Trim(mark);
  return was == "C" || was == "S" ? "QTC" + was : "QTC";
}

bool IsQTCMark(const std::string& mark) { return Trim(mark).starts_with("QTC"); }

// Take "1407|X1Y|001": p1 is 5, so Time is "1407". The bar found in the tail from character 6 is
// its 4th character, so p2 = 6+4-1 = 9. Call is then the 3 characters "X1Y", and Serial starts at
// 10.
QTCLineParts SplitQTCLine(const std::string& line) {
  QTCLineParts p;
  const std::size_t p1 = CpPos("|", line);  // 1-based, 0 when none
  p.Time = p1 == 0 ? std::string() : CpCopy(line, 1, static_cast<long long>(p1) - 1);
  // The call ends at the next bar from character 6 on (behind the four-digit time).
  const std::size_t from = std::max<std::size_t>(6, p1 + 1);
  const std::string tail = CpCopy(line, static_cast<long long>(from), 1 << 20);
  const std::size_t p2rel = CpPos("|", tail);
  // With no second bar, Call runs to the end and Serial stays empty. With no bar at all, p1 is 0
  // and Call is the whole line.
  if (p2rel == 0) {
    p.Call = CpCopy(line, static_cast<long long>(p1) + 1, 1 << 20);
  } else {
    const std::size_t p2 = from + p2rel - 1;
    p.Call = CpCopy(line, static_cast<long long>(p1) + 1, static_cast<long long>(p2 - p1) - 1);
    p.Serial = CpCopy(line, static_cast<long long>(p2) + 1, 5);
  }
  return p;
}

// Keys are QTC time "|" call, the form SplitQTCLine yields. A key counts as deleted only when no
// counted record shares it, so a contact deleted and then logged again still carries. Both vectors
// are sorted for binary_search.
SubmittedQTC::SubmittedQTC(const TQSODataArr& log, const std::string& ownCall) : ownCall_(Trim(ownCall)) {
  std::vector<std::string> counted;
  for (const TQSOData& q : log) {
    std::string key = QTCTimeOfQSO(q.QSOTime) + '|' + q.Call;
    (q.Points == -1 ? deletedOnly_ : counted).push_back(std::move(key));
  }
  std::sort(counted.begin(), counted.end());
  std::sort(deletedOnly_.begin(), deletedOnly_.end());
  deletedOnly_.erase(std::unique(deletedOnly_.begin(), deletedOnly_.end()), deletedOnly_.end());
  std::erase_if(deletedOnly_,
                [&](const std::string& k) { return std::binary_search(counted.begin(), counted.end(), k); });
}

// Lines of groups another station sent, or of any group when no own call is set, always carry.
bool SubmittedQTC::Carries(const QTCData& group, const QTCLineParts& line) const {
  if (ownCall_.empty() || Trim(group.SendCall) != ownCall_) return true;
  return !std::binary_search(deletedOnly_.begin(), deletedOnly_.end(), line.Time + '|' + line.Call);
}

int32_t SubmittedQTC::Lines(const TQTCList& list) const {
  int32_t n = 0;
  for (const QTCData& g : list)
    for (const std::string& line : SplitLines(g.QTCText))
      if (Carries(g, SplitQTCLine(line))) ++n;
  return n;
}

}  // namespace quorva
