/*
 * Decides whether earlier counted contacts make a new one a repeat by passing FirstCountedQSO a
 * per-rule match over band, mode and time window. It also builds the text sent for a serial from a
 * static table of formatting functions keyed by contest name. The parameter list is read at the
 * DupeParam positions, and each rule first checks that the list reaches every line it reads.
 */
#include "engine/dupe_rules.h"

#include "engine/contest_names.h"
#include "engine/rule_table.h"
#include "engine/rule_text.h"

namespace quorva {
namespace {

// True only when every listed position is an index inside p; a list of 3 lines covers kDupeCall to
// kDupeMode.
bool Has(const std::vector<std::string>& p, std::initializer_list<int> lines) {
  for (int l : lines)
    if (static_cast<std::size_t>(l) >= p.size()) return false;
  return true;
}

// True when a counted record with the call satisfies match.
template <typename Match>
bool AnyRecord(const ScoringContext& c, const std::string& call, Match match, std::size_t before) {
  return FirstCountedQSO(c, call, match, before) != nullptr;
}

// Both ends of the window count as inside.
bool InWindow(const TQSOData& q, const std::vector<std::string>& p) {
  return q.QSOTime >= p[kDupeWindowStart] && q.QSOTime <= p[kDupeWindowEnd];
}

}  // namespace

uint8_t CheckDupeRule(const ScoringContext& c, uint8_t Code, const std::vector<std::string>& p, std::size_t before) {
  // The top bit of Code is masked off, so 0x80 and 0 pick the same rule.
  switch (Code & 0x7F) {
    case 0:
      if (!Has(p, {kDupeCall, kDupeBand})) return 1;
      // The bool from AnyRecord becomes 1 (not allowed) or 0.
      return AnyRecord(c, p[kDupeCall], [&](const TQSOData& q) { return q.Band == p[kDupeBand]; }, before);
    case 1:
      if (!Has(p, {kDupeCall, kDupeMode})) return 1;
      return AnyRecord(c, p[kDupeCall], [&](const TQSOData& q) { return q.Mode == p[kDupeMode]; }, before);
    case 2:
      return 1;
    case 3: {
      if (!Has(p, {kDupeCall, kDupeConts})) return 1;
      if (Trim(p[kDupeCall]).empty()) return 0;
      std::string cont = c.Country(p[kDupeCall]).Cont;
      for (const std::string& w : ExtractWords(p[kDupeConts], " "))
        if (w == cont) return 0;
      return 1;
    }
    case 5:
      // Requiring the window-end line also ensures that the time line before it exists.
      if (!Has(p, {kDupeCall, kDupeBand, kDupeTime, kDupeWindowStart, kDupeWindowEnd})) return 1;
      return AnyRecord(
          c, p[kDupeCall], [&](const TQSOData& q) { return q.Band == p[kDupeBand] && InWindow(q, p); }, before);
    case 6:
      if (!Has(p, {kDupeCall, kDupeBand, kDupeMode, kDupeTime, kDupeWindowStart, kDupeWindowEnd})) return 1;
      return AnyRecord(c, p[kDupeCall], [&](const TQSOData& q) {
        return q.Band == p[kDupeBand] && q.Mode == p[kDupeMode] && InWindow(q, p);
      }, before);
    case 7:
      if (!Has(p, {kDupeCall, kDupeBand, kDupeMode})) return 1;
      return AnyRecord(c, p[kDupeCall],
                       [&](const TQSOData& q) { return q.Band == p[kDupeBand] && q.Mode == p[kDupeMode]; }, before);
    case 8:
      if (!Has(p, {kDupeCall})) return 1;
      return AnyRecord(c, p[kDupeCall], [](const TQSOData&) { return true; }, before);
    default:
      return 0;  // not used by the log check
  }
}

namespace {

using namespace rules;

// Serial S, station State, station Country.
using SentFn = std::string (*)(std::string_view S, const TStationCFG& st);
struct SentRow {
  ContestNames names;
  SentFn text;
};

// With serial "015" and state "MO" these give "MO015", "015MO", "015 MO" and "015/MO"; the last
// function appends the state only for a station whose Country is "ON".
std::string StateSerial(std::string_view S, const TStationCFG& st) { return st.State + std::string(S); }
std::string SerialState(std::string_view S, const TStationCFG& st) { return std::string(S) + st.State; }
std::string SerialBlankState(std::string_view S, const TStationCFG& st) { return std::string(S) + " " + st.State; }
std::string SerialSlashState(std::string_view S, const TStationCFG& st) { return std::string(S) + "/" + st.State; }
std::string SerialStateWhenOn(std::string_view S, const TStationCFG& st) {
  return st.Country == "ON" ? std::string(S) + st.State : std::string(S);
}

const std::vector<SentRow>& SentRows() {
  static const std::vector<SentRow> rows = {
      {{kRusChampCw, kRusChampSsb, kAsiaChamp, kRusCupDigi, kUa4n, kUkrChampCw, kUkrChampSsb, kUkrChampRtty,
        kUkrCupLp, kUralCup},
       StateSerial},
      {{kRusCupCw, kRusCupSsb, kSouthDistrictCup, kIota}, SerialState},
      {{kQvjn}, SerialBlankState},
      {{kHelvetia}, SerialSlashState},
      {{kUbaDxCw, kUbaDxSsb}, SerialStateWhenOn},
  };
  return rows;
}

}  // namespace

bool SetSentExchange(const TContest& CurrentContest, const TStationCFG& StationCFG, std::string_view Serial,
                     std::string& SentField) {
  // Returning before the write leaves SentField as it was for contests without serials.
  if (CurrentContest.SerialNo != 1) return false;
  // Built on the first call and kept afterwards; a contest missing from the table sends the bare
  // serial.
  static const RuleIndex<SentRow> index({std::span<const SentRow>(SentRows())});
  const SentRow* row = index.Find(CurrentContest.Name);
  SentField = row ? row->text(Serial, StationCFG) : std::string(Serial);
  return true;
}

}  // namespace quorva
