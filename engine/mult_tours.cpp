#include "engine/mult_tours.h"

#include "engine/contest_names.h"
#include "engine/numbers.h"
#include "engine/rule_table.h"
#include "engine/rule_text.h"

namespace quorva {
namespace {

struct TourRow;
using TourFn = uint8_t (*)(const MultRuleInput& in, const TQSOData& QSO, const TourRow& row);
struct TourRow {
  ContestNames names;
  TourFn slots;
  std::string_view hour = {};  // "hh" after which the second tour runs
};

// A tour of a quarter of an hour: slots 0 and 1.
uint8_t QuarterHour(const MultRuleInput& in, const TQSOData& QSO, const TourRow&) {
  if (!in.lastLogged) return 0;
  auto last = QuarterLabel(in.lastLogged->QSOTime);
  auto now = QuarterLabel(QSO.QSOTime);
  return last && now && *last != *now ? 0b11 : 0;
}

// A second tour after the row's hour, begun by the first contact after it (the
// last counted contact at or before it): slot 0.
uint8_t SecondTour(const MultRuleInput& in, const TQSOData& QSO, const TourRow& row) {
  if (!in.lastLogged) return 0;
  return rules::Head(in.lastLogged->QSOTime, 2) <= row.hour && rules::Head(QSO.QSOTime, 2) > row.hour ? 0b1 : 0;
}

const RuleIndex<TourRow>& Tours() {
  static const std::vector<TourRow> rows = {
      {{kUa4n}, QuarterHour},
      {{kUkrChampCw, kUkrChampSsb, kUkrChampRtty}, SecondTour, "21"},
      {{kUkrCupLp}, SecondTour, "15"},
  };
  static const RuleIndex<TourRow> index({std::span<const TourRow>(rows)});
  return index;
}

}  // namespace

std::optional<std::string> QuarterLabel(std::string_view qsoTime) {
  auto minutes = StrToIntStrict(rules::Chars(qsoTime, 4, 2));
  if (!minutes || *minutes < 0 || *minutes > 59) return std::nullopt;
  static const char* const kQuarters[] = {":00", ":15", ":30", ":45"};
  return rules::Head(qsoTime, 2) + kQuarters[*minutes / 15];
}

uint8_t TourSlots(const MultRuleInput& in, const TQSOData& QSO) {
  const TourRow* row = Tours().Find(in.c.CurrentContest.Name);
  return row ? row->slots(in, QSO, *row) : 0;
}

bool ContestHasTours(const std::string& name) { return Tours().Find(name) != nullptr; }

void StartTour(const ScoringContext& c, uint8_t slots) {
  if (slots == 0) return;
  for (TMultData& e : c.Scoring.Mults1)
    for (int s = 0; s < 4; ++s)
      if (slots & (1u << s)) e.Bands[s] = 0;
}

}  // namespace quorva
