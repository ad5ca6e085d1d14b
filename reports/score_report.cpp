#include "reports/score_report.h"

#include <cstdio>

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

}  // namespace

std::array<int32_t, 6> CountScoreReportBands(const TQSODataArr& log) {
  std::array<int32_t, 6> counts{};
  for (const TQSOData& q : log)
    for (std::size_t b = 0; b < kScoreReportBands.size(); ++b)
      if (q.Band == kScoreReportBands[b]) ++counts[b];
  return counts;
}

std::string BuildScoreReportXml(const ScoreReportInput& in) {
  static const char* const kBandNames[] = {"160", "80", "40", "20", "15", "10"};
  const TStationCFG& s = in.Station;

  std::string breakdown = Element("qso", Attr("band", "total"), IntToStr(in.TotalQSOs));
  for (std::size_t b = 0; b < in.BandQSOs.size(); ++b)
    breakdown += Element("qso", Attr("band", kBandNames[b]), IntToStr(in.BandQSOs[b]));
  breakdown += Element("mult", Attr("band", "total") + Attr("type", "state"), in.Mults);
  for (const char* type : {"country", "zone", "prefix"})
    breakdown += Element("mult", Attr("band", "total") + Attr("type", type), "0");

  std::string root = Element("soft", "", "Quorva");
  root += Element("contest", "", in.CabrilloName);
  root += Element("call", "", s.Call);
  root += Element("class",
                  Attr("ops", s.CatOperator) + Attr("mode", s.CatMode) + Attr("power", s.CatPower) +
                      Attr("bands", s.CatBand),
                  "");
  root += Element("breakdown", "", breakdown);
  root += Element("score", "", in.Score);
  root += Element("timestamp", "", Timestamp(in.NowUtc));
  return "<?xml version=\"1.0\"?>" + Element("dynamicresults", "", root);
}

}  // namespace quorva
