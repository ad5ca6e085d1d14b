#pragma once
// The QSO listing (".all") and the summary sheet (".sum") of the report dialog.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/contest.h"
#include "engine/country_list.h"
#include "engine/qso_record.h"
#include "engine/station_cfg.h"
#include "reports/operator_info.h"

namespace quorva {

// What the report dialog shows; memos are given line by line.
struct StandardReportAnswers {
  std::string ContestName;  // the contest label
  std::string Call;
  std::string Class;
  std::vector<std::string> Address;
  std::string Period;
  std::vector<std::string> Equipment;
  std::vector<std::string> Comments;
  // The operator's name and e-mail as given in the Cabrillo dialog.
  std::string Name;
  std::string EMail;
  // The categories chosen in the Cabrillo dialog: the sheet's category where
  // the report dialog's own field is left empty.
  std::string CabrilloCategory;
};

struct SummarySource {
  const TContest& Contest;
  const TQSODataArr& Log;
  const ScoringState& State;  // totals and the first multiplier list
  const TStationCFG& Station;
  int64_t ClaimedScore = 0;
  int32_t DifferentCalls = 0;  // as the statistics window shows it
  TDateTime Today = 0;         // the local date
  // Continent of a country-list entry named by its prefix; empty when unknown.
  std::function<std::string(const std::string& prefix)> ContinentOf;
  // The RDA question, asked only when the sheet needs it.
  std::function<std::string()> AskRDA;
};

// SummarySource::ContinentOf from the country list (the list must outlive the
// returned function).
std::function<std::string(const std::string&)> ContinentLookup(const CountryList& list, const TContest* contest);

// Both reports leave out contacts deleted by a team station (Points -1).
std::vector<std::string> BuildQSOReport(const TContest& contest, const StandardReportAnswers& answers,
                                        const TQSODataArr& log);
std::vector<std::string> BuildSummary(const SummarySource& source, const StandardReportAnswers& answers,
                                      const TOperatorInfoArr& operators);

// The counting table of the English summary sheets: one cell per mode and band
// of the contest.
struct SummaryCell {
  int64_t MultWords = 0;
  int64_t Points = 0;
  int64_t QSOs = 0;
};
class SummaryTable {
 public:
  SummaryTable(const TContest& contest, const TQSODataArr& log);
  const SummaryCell& Cell(std::size_t mode, std::size_t band) const { return cells_[mode * bands_ + band]; }
  std::size_t Modes() const { return modes_; }
  std::size_t Bands() const { return bands_; }

 private:
  std::size_t modes_, bands_;
  std::vector<SummaryCell> cells_;
};

}  // namespace quorva
