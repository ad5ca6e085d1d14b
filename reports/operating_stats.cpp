/*
 * Builds two plain-text statistics tables from the log for the report preview. RunSPReport calls
 * AddBandLines once for the whole log and once per station found in the record identifiers. Each
 * call writes a header and one line per contest band. HourRateReport maps each contact to an
 * absolute hour with HourIndex, counts it per band in a map keyed by that hour, then walks every
 * hour between the earliest and the latest.
 */
#include "reports/operating_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/codepoints.h"
#include "engine/numbers.h"
#include "engine/qtc_traffic.h"
#include "reports/report_format.h"

namespace quorva {
namespace {

using report::R;

constexpr const char* kRunSPHeader = "Band         Run               S&P";

// Share of part in whole, two decimals, in a six-wide column: 3 of 4 gives "( 75.00%)", and a zero
// whole gives 0.00 instead of dividing by zero.
std::string Percent(int32_t part, int32_t whole) {
  const double v = whole > 0 ? 100.0 * part / whole : 0.0;
  return "(" + R(FormatFixed(v, 2), 6) + "%)";
}

void AddBandLines(std::vector<std::string>& out, const TContest& contest, const TQSODataArr& log,
                  const std::string* station) {
  out.emplace_back(kRunSPHeader);
  for (const std::string& band : contest.Bands) {
    int32_t run = 0, sp = 0;
    for (const TQSOData& q : log) {
      if (q.Band != band) continue;
      if (station && q.QSOId.substr(0, q.QSOId.find('_')) != *station) continue;
      // A contact passed in a QTC keeps its letter behind the QTC mark.
      const std::string mark = IsQTCMark(q.Mark) ? Trim(q.Mark).substr(3) : q.Mark;
      // Marks starting with neither letter count in neither column, so the percentages are of run
      // + sp, not of all the band's contacts.
      if (mark.starts_with("C"))
        ++run;
      else if (mark.starts_with("S"))
        ++sp;
    }
    out.push_back(band + "\t" + R(run, 5) + Percent(run, run + sp) + "\t" + R(sp, 5) + Percent(sp, run + sp));
  }
}

// Whole hours since day 0 of the record's date and the hour of its time.
int64_t HourIndex(const TQSOData& q) {
  // The small epsilon keeps a date stored a hair below a whole day from flooring to the day
  // before; the hour is the time's first two characters, so "1435" gives 14, unreadable text 0,
  // and values outside 0..23 are clamped.
  const auto day = static_cast<int64_t>(std::floor(q.QSODate + 1e-9));
  const int32_t hour = StrToIntDef(CpCopy(q.QSOTime, 1, 2), 0);
  return day * 24 + std::clamp(hour, 0, 23);
}

}  // namespace

std::vector<std::string> RunSPReport(const TContest& contest, const TQSODataArr& log) {
  std::vector<std::string> out;
  AddBandLines(out, contest, log, nullptr);
  std::vector<std::string> stations;
  for (const TQSOData& q : log) {
    // Records without "_" are grouped under an empty station name.
    std::string id = q.QSOId.find('_') == std::string::npos ? std::string() : q.QSOId.substr(0, q.QSOId.find('_'));
    if (std::find(stations.begin(), stations.end(), id) == stations.end()) stations.push_back(std::move(id));
  }
  for (const std::string& station : stations) {
    out.emplace_back();
    out.push_back("TrxID:" + station);
    AddBandLines(out, contest, log, &station);
  }
  return out;
}

std::vector<std::string> HourRateReport(const TContest& contest, const TQSODataArr& log) {
  std::vector<std::string> out;
  if (log.empty()) return out;
  // From the earliest hour to the latest, so that a log out of time order
  // still has every contact in its table.
  int64_t first = HourIndex(log.front()), last = first;
  for (const TQSOData& q : log) {
    first = std::min(first, HourIndex(q));
    last = std::max(last, HourIndex(q));
  }
  const std::size_t bands = contest.Bands.size();
  std::map<int64_t, std::vector<int32_t>> counts;
  for (const TQSOData& q : log) {
    const auto band = std::find(contest.Bands.begin(), contest.Bands.end(), q.Band);
    if (band == contest.Bands.end()) continue;
    // Only hours holding a contact get a map entry; resize makes a new row as wide as the band
    // list and leaves an existing one alone.
    std::vector<int32_t>& row = counts[HourIndex(q)];
    row.resize(bands);
    ++row[static_cast<std::size_t>(band - contest.Bands.begin())];
  }
  // Hours with no contact print this all-zero row, so the table has no gaps.
  const std::vector<int32_t> none(bands);
  for (int64_t h = first; h <= last; ++h) {
    const auto it = counts.find(h);
    const std::vector<int32_t>& row = it == counts.end() ? none : it->second;
    // The label is the clock hour of the absolute index; the double modulo keeps it in 0..23 even
    // for a negative index.
    std::string line = R(static_cast<long long>((h % 24 + 24) % 24), 2) + ":00 ";
    int32_t total = 0;
    for (int32_t n : row) {
      line += " " + R(n, 3);
      total += n;
    }
    out.push_back(line + " " + R(total, 5));
  }
  return out;
}

}  // namespace quorva
