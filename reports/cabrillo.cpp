#include "reports/cabrillo.h"

#include <algorithm>
#include <cmath>

#include "contests/exchange_to_send.h"
#include "engine/claimed_score.h"
#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/file_util.h"
#include "engine/numbers.h"
#include "engine/qtc_traffic.h"
#include "engine/translate.h"
#include "engine/text_utils.h"
#include "reports/report_format.h"

namespace quorva {
namespace {

using report::L;
using report::R;

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

bool IsRussianChampOrCup(std::string_view name) {
  return IsOneOf(name, {kRusCupCw, kRusCupSsb, kRusChampCw, kRusChampSsb});
}

bool IsWae(std::string_view name) { return IsOneOf(name, {kWaeCw, kWaeSsb, kWaeRtty}); }

void RemoveNuls(std::string& s) { std::erase(s, '\0'); }

// CONTEST: values of the public Cabrillo 3.0 contest-name list, for the
// contests whose catalogue text is not a name that list knows.
struct PublishedName {
  std::string_view contest, cabrillo;
};
constexpr PublishedName kPublishedNames[] = {
    {kJidx, "JIDX-CW"},
    {kJidxHfCw, "JIDX-CW"},
    {kJidxPhone, "JIDX-SSB"},
    {kHaDxOld, "HA-DX"},
    {kUbaDxCw, "UBA-DX-CW"},
    {kUbaDxSsb, "UBA-DX-SSB"},
    {kEaRtty, "EARTTY"},
    {kHolyland, "HOLYLAND"},
    {kKingOfSpainCw, "EA-MAJESTAD-CW"},
    {kKingOfSpainSsb, "EA-MAJESTAD-SSB"},
    {kAllAsianCw, "AADX-CW"},
    {kAllAsianSsb, "AADX-SSB"},
    {kWaeCw, "DARC-WAEDC-CW"},
    {kWaeSsb, "DARC-WAEDC-SSB"},
    {kWaeRtty, "DARC-WAEDC-RTTY"},
    {kSartg, "SARTG-RTTY"},
    {kYoDx, "YO-DX-HF"},
    {kOceaniaCw, "OCEANIA-DX-CW"},
    {kOceaniaSsb, "OCEANIA-DX-SSB"},
    {kJarts, "JARTS-WW-RTTY"},
    {kUdxc, "UKRAINIAN-DX"},
    {kOkOmDx, "OK-OM-DX"},
    {kLzDx, "LZ-DX"},
    {kOkRtty, "OK-DX-RTTY"},
    {kRacWinter, "CANADA-WINTER"},
    {kBartgSprint, "BARTG-SPRINT"},
    {kUnDx, "UN-DX"},
    {kMakrothen, "MAKROTHEN-RTTY"},
    {kCroatianCw, "9A-CW"},
    {kEuHfChamp, "EUHFC"},
    {kRda, "RDAC"},
    {kUkrChampRtty, "UKR-CHAMP-RTTY"},
    {kGeorgiaQp, "GA-QSO-PARTY"},
    {kMichiganQp, "MI-QSO-PARTY"},
    {kMinnesotaQp, "MN-QSO-PARTY"},
    {kOhioQp, "MRRC-OHQP"},
};

// The text as one word of what a robot takes in a contest name: ASCII
// letters (upper case) and digits, Cyrillic letters spelt in Latin ones, and
// every run of anything else between them (blanks, "/", "_", brackets, a
// stray ";") one hyphen.
std::string CabrilloNameWord(std::string_view text) {
  std::string out;
  bool gap = false;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = NextCodePoint(text, i);
    std::string one;
    if ((cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9'))
      one.assign(1, static_cast<char>(cp));
    else if (cp >= 'a' && cp <= 'z')
      one.assign(1, static_cast<char>(cp - 'a' + 'A'));
    else
      one = CyrillicInLatin(cp);
    // The hard and soft signs are letters without a Latin one, no gap.
    if (cp == 0x042A || cp == 0x042C || cp == 0x044A || cp == 0x044C) continue;
    if (one.empty()) {
      gap = !out.empty();
      continue;
    }
    if (gap) out += '-';
    gap = false;
    out += one;
  }
  return out;
}

}  // namespace

std::string CabrilloContestName(const TContest& contest) {
  for (const PublishedName& p : kPublishedNames)
    if (contest.Name == p.contest) return std::string(p.cabrillo);
  const std::string& text = contest.CabrilloName;
  const std::string whole = CabrilloNameWord(contest.Name);
  std::string name = text.empty() || !IsAscii(text) ? std::string() : CabrilloNameWord(text);
  // The catalogue's text holds at most 15 characters: a text cut from the
  // contest's name (from its start or from a later word) is completed from
  // the name up to its end.
  if (!name.empty() && CpLength(text) >= 15 && whole.size() > name.size()) {
    for (std::size_t at = whole.find(name); at != std::string::npos; at = whole.find(name, at + 1)) {
      if (at == 0 || whole[at - 1] == '-') {
        name = whole.substr(at);
        break;
      }
    }
  }
  if (name.empty()) name = whole;
  return name.empty() ? std::string("UNKNOWN") : name;
}

namespace {

// Values every layout shares, for one contact.
struct Common {
  double freqHz;
  std::string freq;
  std::string mode;
  std::string time;
};

// Consecutive contacts mostly share a date; its text is made once.
struct DateText {
  TDateTime day = -1e9;
  std::string text;
  const std::string& Of(TDateTime d) {
    if (d != day) {
      day = d;
      text = report::DateYMD(d);
    }
    return text;
  }
};

Common MakeCommon(const TQSOData& q, const StartFreqFn& startFreq) {
  Common c;
  // A contact logged without a frequency is reported at its band's start; the
  // log keeps 0, so the report never changes what was recorded.
  c.freqHz = q.Freq;
  if (c.freqHz == 0) c.freqHz = startFreq ? startFreq(q.Band) : -1;
  // Cabrillo takes kilohertz up to 30 MHz and the band designator above; a
  // contact without a frequency on a band above 30 MHz has its designator too
  // (the contest may name the band otherwise than the band plan does).
  const bool above30 = c.freqHz / 1000 > 30000 || (q.Freq == 0 && IsCabrilloDesignator(BandToCabrilloFreq(q.Band)));
  c.freq = above30 ? BandToCabrilloFreq(q.Band) : FreqToKHzText(c.freqHz);
  // A band the format has no designator for (a satellite contact's "SAT")
  // is named by the frequency's band.
  if (above30 && !IsCabrilloDesignator(c.freq))
    if (std::string d = CabrilloDesignatorOfFreq(c.freqHz); !d.empty()) c.freq = std::move(d);
  c.mode = ModeToCabrillo(q.Mode);
  c.time = CpCopy(q.QSOTime, 1, 2) + CpCopy(q.QSOTime, 4, 2);
  return c;
}

// Builds one line column by column without temporaries.
class Line {
 public:
  explicit Line(std::string_view head) {
    s_.reserve(112);
    s_ += head;
  }
  Line& Gap(std::string_view g) {
    s_ += g;
    return *this;
  }
  Line& R(std::string_view v, std::size_t width) {
    std::size_t n = CpLength(v);
    if (n < width) s_.append(width - n, ' ');
    s_ += v;
    return *this;
  }
  Line& L(std::string_view v, std::size_t width) {
    std::size_t n = CpLength(v);
    s_ += v;
    if (n < width) s_.append(width - n, ' ');
    return *this;
  }
  std::string Take() { return std::move(s_); }

 private:
  std::string s_;
};

// "QSO: %5s %2s %10s %4s %-13s": the columns every QSO line starts with.
Line QsoHead(const std::string& freq, const Common& c, const std::string& date, const std::string& own) {
  Line l("QSO: ");
  l.R(freq, 5).Gap(" ").R(c.mode, 2).Gap(" ").R(date, 10).Gap(" ").R(c.time, 4).Gap(" ").L(own, 13);
  return l;
}

// The layout-1 format: head, then " %-10s %-13s %-10s %-1s".
std::string Layout1Line(const std::string& freq, const Common& c, const std::string& date, const std::string& own,
                        const std::string& sent, const std::string& call, const std::string& rcvd,
                        const std::string& last) {
  Line l = QsoHead(freq, c, date, own);
  l.Gap(" ").L(sent, 10).Gap(" ").L(call, 13).Gap(" ").L(rcvd, 10).Gap(" ").L(last, 1);
  return l.Take();
}

std::string Report(bool withRst, const std::string& rst, const std::string& exch, std::size_t exchWidth) {
  return withRst ? L(rst, 3) + ' ' + L(exch, exchWidth) : exch;
}

std::string CqRjRttyColumn(std::string col, const std::string& exch) {
  if (StrToIntStrict(exch)) return Trim(col) + " DX";
  for (char& ch : col)
    if (ch == '-') ch = ' ';
  return col;
}

std::string QsoLayout1(const TQSOData& q, const Common& c, const std::string& date, const CabrilloSource& src,
                       const CabrilloAnswers& a, const std::string& extraInfo) {
  const std::string& name = src.Contest.Name;
  std::size_t bar = q.QSOId.find('_');
  std::string transmitter = bar == std::string::npos ? std::string() : q.QSOId.substr(0, bar);
  bool withRst = extraInfo.empty();
  std::string sent = Report(withRst, q.RSTSent, q.SentExch, 6);
  std::string rcvd = Report(withRst, q.RSTRcvd, q.RcvdExch, 6);
  if (name == kCqRjRtty) {
    sent = CqRjRttyColumn(sent, q.SentExch);
    rcvd = CqRjRttyColumn(rcvd, q.RcvdExch);
  }
  std::string last = " ";
  if (a.CatOperator == "MULTI-OP" && a.CatTransmitter == "TWO")
    last = transmitter;
  else if (name == kCqmm)
    last = "0";
  return Layout1Line(c.freq, c, date, a.Call, sent, q.Call, rcvd, last);
}

std::string QsoLayout2(const TQSOData& q, const Common& c, const std::string& date, const CabrilloAnswers& a) {
  Line l = QsoHead(c.freq, c, date, a.Call);
  l.Gap("     ").L(q.SentExch, 6).Gap(" ").L(q.Call, 13).Gap("     ").L(q.RcvdExch, 6);
  return l.Take();
}

std::string IotaReference(std::string_view contest, const std::string& exch) {
  std::string ref = NormalizeIOTARef(exch);
  std::string r;
  if (contest == kRsgb160) {
    r = CpCopy(ref, 1, 2);
    if (r.empty()) r = "--";
  } else {
    r = CpCopy(ref, 1, 2) + "-" + CpCopy(ref, 3, 3);
  }
  return r == "-" ? std::string() : r;
}

// The serial of an IOTA-style exchange in four digits; empty as received
// when the exchange holds no number.
std::string IotaSerial(const std::string& exch) {
  const int32_t n = ExtractNumber(exch);
  return n < 0 ? std::string() : report::ZeroPadded(n, 4, 4);
}

std::string QsoLayout5(const TQSOData& q, const Common& c, const std::string& date, const CabrilloSource& src,
                       const CabrilloAnswers& a) {
  const std::string& name = src.Contest.Name;
  Line l = QsoHead(c.freq, c, date, a.Call);
  l.Gap(" ").L(q.RSTSent, 3).Gap(" ").R(IotaSerial(q.SentExch), 4);
  l.Gap(" ").L(IotaReference(name, q.SentExch), 6).Gap(" ").L(q.Call, 13);
  l.Gap(" ").L(q.RSTRcvd, 3).Gap(" ").R(IotaSerial(q.RcvdExch), 4);
  l.Gap(" ").L(IotaReference(name, q.RcvdExch), 6).Gap(" ").L(" ", 1);
  return l.Take();
}

// "%-4s %-5s": the exchange split before its last four characters.
std::string SplitLastFour(const std::string& exch) {
  std::size_t n = CpLength(exch);
  if (n <= 4) return L("", 4) + ' ' + L(exch, 5);
  return L(CpCopy(exch, 1, static_cast<long long>(n - 4)), 4) + ' ' + L(CpRight(exch, 4), 5);
}

// "%3s %6s": the first character, then characters 2 to 5.
std::string FirstAndNext4(const std::string& exch) { return R(CpCopy(exch, 1, 1), 3) + ' ' + R(CpCopy(exch, 2, 4), 6); }

std::string QsoLayout8or9(const TQSOData& q, const Common& c, const std::string& date, const CabrilloAnswers& a,
                          const std::string& extraInfo, std::size_t exchWidth, std::size_t colWidth) {
  bool withRst = extraInfo.empty();
  Line l = QsoHead(c.freq, c, date, a.Call);
  l.Gap(" ").L(Report(withRst, q.RSTSent, q.SentExch, exchWidth), colWidth).Gap(" ").L(q.Call, 13);
  l.Gap(" ").L(Report(withRst, q.RSTRcvd, q.RcvdExch, exchWidth), colWidth).Gap(" ").L(" ", 1);
  return l.Take();
}

// The group's "number/count" with the count of the lines the log carries.
std::string CarriedNumCount(const std::string& numCount, std::size_t all, std::size_t carried) {
  if (carried == all) return numCount;
  const std::size_t slash = numCount.find('/');
  return (slash == std::string::npos ? numCount : numCount.substr(0, slash)) + "/" + std::to_string(carried);
}

bool AddQtcLines(std::vector<std::string>& out, const std::string& contest, const TQTCList& list,
                 const TQSODataArr& log, const std::string& ownCall, std::string& error) {
  std::string mode = contest == kWaeCw ? "CW" : contest == kWaeSsb ? "PH" : "RY";
  const SubmittedQTC submitted(log, ownCall);
  for (const QTCData& g : list) {
    std::string freq = BandToCabrilloFreq(Trim(g.Freq));
    std::size_t bar = g.DateTime.find('|');
    std::string datePart = bar == std::string::npos ? std::string() : g.DateTime.substr(0, bar);
    std::string timePart = bar == std::string::npos ? g.DateTime : CpCopy(g.DateTime.substr(bar + 1), 1, 25);
    auto date = ParseQTCDate(datePart);
    auto time = ParseQTCTime(timePart);
    if (!date || !time) {
      error = "Cannot read the date and time \"" + g.DateTime + "\" of QTC group " + g.NumCount;
      return false;
    }
    DateTimeParts t = DecodeDateTime(*time);
    std::string hhmm = report::ZeroPadded(t.Hour, 2, 2) + report::ZeroPadded(t.Minute, 2, 2);
    std::string ymd = report::DateYMD(*date);
    const std::vector<std::string> lines = SplitLines(g.QTCText);
    std::vector<QTCLineParts> carried;
    for (const std::string& line : lines)
      if (QTCLineParts p = SplitQTCLine(line); submitted.Carries(g, p)) carried.push_back(std::move(p));
    const std::string numCount = CarriedNumCount(g.NumCount, lines.size(), carried.size());
    for (const QTCLineParts& p : carried)
      out.push_back(TrimRight("QTC: " + R(freq, 5) + ' ' + R(mode, 2) + ' ' + R(ymd, 10) + ' ' + R(hhmm, 4) + ' ' +
                    L(g.RcvCall, 13) + ' ' + L(numCount, 6) + "     " + L(g.SendCall, 13) + ' ' + R(p.Time, 4) +
                    ' ' + L(p.Call, 13) + ' ' + R(p.Serial, 4)));
  }
  return true;
}

}  // namespace

CabrilloAnswers CabrilloAnswersFromStation(const TStationCFG& station) {
  CabrilloAnswers a;
  a.Call = station.Call;
  a.CatOperator = station.CatOperator;
  a.CatBand = station.CatBand;
  a.CatMode = station.CatMode;
  a.CatPower = station.CatPower;
  return a;
}

std::string CabrilloCategoryText(const TContest& contest, const CabrilloAnswers& a) {
  std::string text;
  for (const std::string& c : {a.CatOperator, a.CatAssisted, a.CatBand, a.CatPower,
                               CabrilloCategoryMode(contest, a.CatMode), a.CatTransmitter, a.CatOverlay}) {
    const std::string v = Trim(c);
    if (v.empty()) continue;
    if (!text.empty()) text += ' ';
    text += v;
  }
  return text;
}

bool CabrilloAsksAdditionalInfo(std::string_view name) {
  return IsOneOf(name, {kRusCupCw, kRusCupSsb, kRusCupDigi, kRusChampCw, kRusChampSsb, kAsiaChamp, kRusYouth, kQk3vtCup,
                        kOzChR, kPortalContest});
}

std::string CabrilloExtraInfo(std::string_view name, std::string_view additionalBlock) {
  if (name == kQvjn) return "QVJN: For QVJN support";
  if (CabrilloAsksAdditionalInfo(name)) return std::string(additionalBlock);
  return {};
}

CabrilloResult BuildCabrillo(const CabrilloSource& src, const CabrilloAnswers& a, std::string extraInfo) {
  CabrilloResult result;
  std::vector<std::string>& out = result.lines;
  const TContest& contest = src.Contest;
  const std::string& name = contest.Name;
  out.reserve(src.Log.size() + 40);

  // A robot reads the header: a tag without a value is left out, and no value
  // ends in a blank.
  const auto tag = [&out](std::string_view t, std::string_view value) {
    std::string v = TrimRight(value);
    if (!Trim(v).empty()) out.push_back(std::string(t) + ": " + v);
  };
  out.push_back("START-OF-LOG: 3.0");
  tag("CONTEST", CabrilloContestName(contest));
  tag("CREATED-BY", report::kProgramLabel);
  tag("CALLSIGN", a.Call);
  tag("CATEGORY-OPERATOR", a.CatOperator);
  tag("CATEGORY-BAND", a.CatBand);
  tag("CATEGORY-MODE", CabrilloCategoryMode(contest, a.CatMode));
  tag("CATEGORY-POWER", a.CatPower);
  tag("CATEGORY-OVERLAY", a.CatOverlay);
  tag("CATEGORY-ASSISTED", a.CatAssisted);
  tag("CATEGORY-TRANSMITTER", a.CatTransmitter);
  tag("LOCATION", a.Location);
  tag("EMAIL", a.EMail);
  tag("CLAIMED-SCORE", PointsInHundredths(name) ? report::Hundredths(src.ClaimedScore) : IntToStr(src.ClaimedScore));
  // The operators typed in the dialog stay beside any extra block; a line of
  // the block without a value is left out like any other tag.
  tag("OPERATORS", a.Operators);
  for (const std::string& line : SplitLines(extraInfo)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
      tag(line, "");
    else
      tag(line.substr(0, colon), Trim(line.substr(colon + 1)));
  }
  // A short text is no operators block and must not change the QSO columns.
  if (CpLength(extraInfo) <= 10) extraInfo.clear();
  tag("CLUB", a.Club);
  tag("NAME", a.Name);
  for (const std::string& line : a.Address) tag("ADDRESS", line);
  for (const std::string& line : a.Soapbox) tag("SOAPBOX", line);
  if (name == kQk3vtCup) extraInfo.clear();

  const uint8_t layout = contest.CabrilloFormat;
  const bool writesQsoLines = layout == 1 || layout == 2 || (layout >= 5 && layout <= 9);
  if (layout == 1 && IsOneOf(name, {kPortalContest, kOzChR})) extraInfo.clear();
  DateText dates;
  for (const TQSOData& q : src.Log) {
    if (!writesQsoLines) break;
    if (q.Points == -1) continue;  // deleted by a team station: not submitted
    Common c = MakeCommon(q, src.StartFreq);
    const std::string& date = dates.Of(q.QSODate);
    std::string line;
    switch (layout) {
      case 1:
        line = QsoLayout1(q, c, date, src, a, extraInfo);
        break;
      case 2:
        line = QsoLayout2(q, c, date, a);
        break;
      case 5:
        line = QsoLayout5(q, c, date, src, a);
        break;
      case 6:
        line = Layout1Line(c.freq, c, date, a.Call, SplitLastFour(q.SentExch), q.Call, SplitLastFour(q.RcvdExch), " ");
        break;
      case 7:
        line = Layout1Line(c.freq, c, date, a.Call, FirstAndNext4(q.SentExch), q.Call, FirstAndNext4(q.RcvdExch), " ");
        break;
      case 8:
        line = QsoLayout8or9(q, c, date, a, extraInfo, 8, 12);
        break;
      case 9:
        line = QsoLayout8or9(q, c, date, a, extraInfo, 9, 13);
        break;
    }
    // A NUL that arrived inside a field would corrupt the submitted text file;
    // the line ends at its last field.
    RemoveNuls(line);
    out.push_back(TrimRight(line));
  }

  if (IsWae(name) && src.QTCList && !AddQtcLines(out, name, *src.QTCList, src.Log, a.Call, result.error)) {
    out.clear();
    return result;
  }
  out.push_back("END-OF-LOG:");
  result.ok = true;
  return result;
}

std::size_t CabrilloEmptySentExchanges(const TQSODataArr& log) {
  std::size_t n = 0;
  for (const TQSOData& q : log)
    if (q.Points != -1 && Trim(q.SentExch).empty()) ++n;
  return n;
}

std::string CabrilloEmptySentWarning(const TQSODataArr& log, const TContest& contest, const TStationCFG& station) {
  const std::size_t n = CabrilloEmptySentExchanges(log);
  if (n == 0) return {};
  return Translate("The sent exchange is empty in") + " " + std::to_string(n) + " " + Translate("QSO lines") + ".\n" +
         Translate("Cabrillo readers cannot read these lines.") + " " + CheckStationSettingsText(contest, station) +
         "\n" +
         Translate("Generate anyway?");
}

std::string FreqToKHzText(double hz) {
  double khz = std::trunc(hz / 1000);
  if (!std::isfinite(khz)) return "0";
  if (khz == 0) return "0";  // also -0
  if (std::fabs(khz) < 9.0e18) return IntToStr(static_cast<long long>(khz));
  return FormatFixed(khz, 0);
}

std::string BandToCabrilloFreq(std::string_view band) {
  // Band texts (up to three), then the designator.
  struct Row {
    std::string_view bands[3];
    std::string_view freq;
  };
  static constexpr Row kRows[] = {
      {{"160", "160m"}, "1800"},  {{"80", "80m"}, "3500"},     {{"40", "40m"}, "7000"},
      {{"20", "20m"}, "14000"},   {{"15", "15m"}, "21000"},    {{"10", "10m"}, "28000"},
      {{"6", "6m", "50"}, "50"},  {{"4m", "70"}, "70"},        {{"2", "2m", "144"}, "144"},
      {{"222", "1.25m"}, "222"},  {{"432", "70cm"}, "432"},    {{"902", "35cm", "33cm"}, "902"},
      {{"1260", "23cm"}, "1.2G"}, {{"13cm"}, "2.3G"},          {{"9cm"}, "3.4G"},
      {{"6cm"}, "5.7G"},          {{"3cm"}, "10G"},            {{"1.25cm"}, "24G"},
  };
  for (const Row& r : kRows)
    for (std::string_view b : r.bands)
      if (!b.empty() && band == b) return std::string(r.freq);
  return std::string(band);
}

std::string CabrilloDesignatorOfFreq(double hz) {
  struct Row {
    double lowMHz, highMHz;
    std::string_view designator;
  };
  static constexpr Row kRows[] = {
      {50, 54, "50"},          {70, 71, "70"},          {144, 148, "144"},         {219, 225, "222"},
      {420, 450, "432"},       {902, 928, "902"},       {1240, 1300, "1.2G"},      {2300, 2450, "2.3G"},
      {3300, 3500, "3.4G"},    {5650, 5925, "5.7G"},    {10000, 10500, "10G"},     {24000, 24250, "24G"},
      {47000, 47200, "47G"},   {75500, 81000, "75G"},   {119980, 123000, "122G"},  {134000, 149000, "134G"},
      {241000, 250000, "241G"},
  };
  const double mhz = hz / 1e6;
  for (const Row& r : kRows)
    if (mhz >= r.lowMHz && mhz <= r.highMHz) return std::string(r.designator);
  return {};
}

bool IsCabrilloDesignator(std::string_view freq) {
  static constexpr std::string_view kDesignators[] = {"50",   "70",   "144",  "222", "432", "902", "1.2G",
                                                      "2.3G", "3.4G", "5.7G", "10G", "24G", "47G", "75G",
                                                      "122G", "134G", "241G", "LIGHT"};
  for (std::string_view d : kDesignators)
    if (freq == d) return true;
  return false;
}

std::string ModeToCabrillo(std::string_view mode) {
  // Cabrillo 3.0 knows five modes: every keyboard or sound-card mode but RTTY
  // (the PSK variants, AMTOR, SSTV, ...) is a digital one.
  struct Row {
    std::string_view mode, cabrillo;
  };
  static constexpr Row kRows[] = {{"CW", "CW"}, {"SSB", "PH"}, {"USB", "PH"}, {"LSB", "PH"}, {"AM", "PH"},
                                  {"PH", "PH"}, {"FM", "FM"},  {"RTTY", "RY"}, {"RY", "RY"}};
  const std::string upper = AnsiUpperCase(Trim(mode));
  for (const Row& r : kRows)
    if (upper == r.mode) return std::string(r.cabrillo);
  return "DG";
}

std::string CabrilloCategoryMode(const TContest& contest, std::string_view answer) {
  // A contest held in the digital modes alone has its own category, whatever
  // the dialog (CW, SSB or MIXED) says.
  // The contest held in RTTY alone keeps the RTTY category.
  bool allRtty = true, allDigital = !contest.Modes.empty();
  for (const std::string& m : contest.Modes) {
    const std::string cab = ModeToCabrillo(m);
    allRtty = allRtty && cab == "RY";
    allDigital = allDigital && (cab == "RY" || cab == "DG");
  }
  if (!allDigital) return TrimRight(answer);
  return allRtty ? "RTTY" : "DIGI";
}

const std::vector<std::string>& CabrilloLocations() {
  static const std::vector<std::string> kList = {
      "DX",  "AB",  "AK",  "AL",  "AR",  "AZ",  "BC",  "CO",  "CT",  "DE",  "EB",  "EM",  "ENY", "EP",
      "EW",  "GA",  "IA",  "ID",  "IL",  "IN",  "KS",  "KY",  "LA",  "LAX", "MAR", "MB",  "MDC", "ME",
      "MI",  "MN",  "MO",  "MS",  "MT",  "NC",  "ND",  "NE",  "NFL", "NH",  "NL",  "NLI", "NM",  "NNJ",
      "NNY", "NTX", "NV",  "NWT", "OH",  "OK",  "ON",  "OR",  "ORG", "PAC", "PR",  "QC",  "RI",  "SB",
      "SC",  "SCV", "SD",  "SDG", "SF",  "SFL", "SJV", "SK",  "SNJ", "STX", "SV",  "TN",  "UT",  "VA",
      "VI",  "VT",  "WCF", "WI",  "WMA", "WNY", "WPA", "WTX", "WV",  "WWA", "WY"};
  return kList;
}

std::vector<std::string> CabrilloBandItems(std::string_view name) {
  std::vector<std::string> items = {"", "ALL", "160M", "80M", "40M", "20M", "15M", "10M", "LIMITED"};
  if (IsRussianChampOrCup(name)) items.insert(items.end(), {"160M-80M-40M", "20M-15M-10M"});
  return items;
}

std::vector<std::string> CabrilloOverlayItems(std::string_view name) {
  std::vector<std::string> items = {"", "ROOKIE", "TB-WIRES", "NOVICE-TECH", "OVER-50"};
  if (IsRussianChampOrCup(name))
    items.insert(items.end(), {"YL", "JR", "JR-13", "JR-15", "JR-18", "JR-19", "VETERAN", "SPECIAL", "OVER-100", "POLAR"});
  return items;
}

const std::vector<std::string>& CabrilloOperatorItems() {
  static const std::vector<std::string> kList = {"", "SINGLE-OP", "MULTI-OP", "CHECKLOG", "MULTI-OP-2"};
  return kList;
}
const std::vector<std::string>& CabrilloTransmitterItems() {
  static const std::vector<std::string> kList = {"", "ONE", "TWO", "LIMITED", "UNLIMITED"};
  return kList;
}
const std::vector<std::string>& CabrilloAssistedItems() {
  static const std::vector<std::string> kList = {"", "ASSISTED", "NON-ASSISTED "};
  return kList;
}
const std::vector<std::string>& CabrilloPowerItems() {
  static const std::vector<std::string> kList = {"", "HIGH", "LOW", "QRP"};
  return kList;
}
const std::vector<std::string>& CabrilloModeItems() {
  static const std::vector<std::string> kList = {"", "CW", "SSB", "MIXED"};
  return kList;
}

}  // namespace quorva
