/*
 * Assembles the XML document of the on-line score report from a ScoreReportInput. The caller fills
 * in the band counts with CountScoreReportBands and the multiplier captions and counts with
 * TakeScoreReportMults. BuildScoreReportXml then writes the class, the contacts per band, the
 * multipliers grouped by board type through ScoreReportMultType, the score and the UTC timestamp.
 * Nothing is escaped: names and values go into elements and attributes as given.
 */
#include "reports/score_report.h"

#include <cstdio>

#include "engine/file_util.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

std::string Element(const std::string& name, const std::string& attributes, const std::string& content) {
  return "<" + name + attributes + ">" + content + "</" + name + ">";
}

std::string Attr(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + value + "\""; }

std::string Timestamp(TDateTime t) {
  const DateTimeParts p = DecodeDateTime(t);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute,
                p.Second);
  return buf;
}

// Case-insensitive substring test on the caption's ASCII letters. The word must already be lower
// case and need not stand alone, so "countr" matches "Countries".
bool HasWord(std::string_view caption, std::string_view word) {
  for (std::size_t i = 0; i + word.size() <= caption.size(); ++i) {
    bool same = true;
    for (std::size_t j = 0; j < word.size() && same; ++j) {
      char c = caption[i + j];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == word[j];
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

std::string_view ScoreReportMultType(std::string_view caption) {
  // Order decides: a caption naming both a zone and a prefix counts as zone, and one with no known
  // word falls back to state.
  if (HasWord(caption, "zone")) return "zone";
  if (HasWord(caption, "prefix")) return "prefix";
  if (HasWord(caption, "dxcc") || HasWord(caption, "countr")) return "country";
  return "state";
}

void TakeScoreReportMults(ScoreReportInput& in, const ScoringState& scoring) {
  in.MultNames.clear();
  // One caption per line of the scoring state's text; an empty text leaves no captions, which
  // BuildScoreReportXml reports as states only.
  if (!scoring.MultNames.empty())
    for (const std::string& caption : SplitLines(scoring.MultNames)) in.MultNames.push_back(caption);
  in.MultCounts = scoring.MultCounts;
}

std::array<int32_t, 6> CountScoreReportBands(const TQSODataArr& log) {
  std::array<int32_t, 6> counts{};
  for (const TQSOData& q : log)
    for (std::size_t b = 0; b < kScoreReportBands.size(); ++b)
      if (q.Band == kScoreReportBands[b]) ++counts[b];
  return counts;
}

std::string BuildScoreReportXml(const ScoreReportInput& in) {
  // Same order as kScoreReportBands, without the "m".
  static const char* const kBandNames[] = {"160", "80", "40", "20", "15", "10"};
  const TStationCFG& s = in.Station;

  std::string breakdown = Element("qso", Attr("band", "total"), IntToStr(in.TotalQSOs));
  for (std::size_t b = 0; b < in.BandQSOs.size(); ++b)
    breakdown += Element("qso", Attr("band", kBandNames[b]), IntToStr(in.BandQSOs[b]));
  static constexpr std::string_view kTypes[] = {"state", "country", "zone", "prefix"};
  // No captions: the window's Mults text goes unchanged into the state element, and the other
  // three types get 0.
  if (in.MultNames.empty()) {
    breakdown += Element("mult", Attr("band", "total") + Attr("type", "state"), in.Mults);
    for (std::size_t t = 1; t < std::size(kTypes); ++t)
      breakdown += Element("mult", Attr("band", "total") + Attr("type", std::string(kTypes[t])), "0");
  } else {
    long long counts[std::size(kTypes)] = {};
    // Only as many kinds as there are both captions and counts, at most three. Kinds of the same
    // type add up: captions "Zones" and "Countries" with counts 12 and 40 give zone 12, country
    // 40, and 0 for state and prefix.
    for (std::size_t k = 0; k < in.MultNames.size() && k < in.MultCounts.size(); ++k)
      for (std::size_t t = 0; t < std::size(kTypes); ++t)
        if (ScoreReportMultType(in.MultNames[k]) == kTypes[t]) counts[t] += in.MultCounts[k];
    for (std::size_t t = 0; t < std::size(kTypes); ++t)
      breakdown += Element("mult", Attr("band", "total") + Attr("type", std::string(kTypes[t])), IntToStr(counts[t]));
  }

  std::string root = Element("soft", "", "Quorva");
  root += Element("contest", "", in.CabrilloName);
  root += Element("call", "", s.Call);
  root += Element("class",
                  Attr("ops", s.CatOperator) + Attr("mode", s.CatMode) + Attr("power", s.CatPower) +
                      Attr("bands", s.CatBand),
                  "");
  root += Element("breakdown", "", breakdown);
  // The window's score text, not recomputed.
  root += Element("score", "", in.Score);
  root += Element("timestamp", "", Timestamp(in.NowUtc));
  return "<?xml version=\"1.0\"?>" + Element("dynamicresults", "", root);
}

}  // namespace quorva
