/*
 * Builds the two text reports of a contest log, each as a vector of lines: a contact listing and a
 * summary sheet. BuildQSOReport writes a short header, then either the combined championship/cup
 * listing or the plain one, chosen by contest name. BuildSummary picks the Russian sheet for those
 * same contests, the Karde sheet, or the general English sheet. The two English sheets share one
 * head and one foot, and they count each mode and band through SummaryTable. Every pass here skips
 * contacts whose Points is -1.
 */
#include "reports/standard_report.h"

#include <bit>
#include <cmath>
#include <optional>

#include "engine/claimed_score.h"
#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"
#include "reports/report_format.h"

namespace quorva {
namespace {

using report::L;
using report::R;

// Every listing, count and table in this file tests this first, so a removed contact never reaches
// a sum or a line.
bool IsDeleted(const TQSOData& q) { return q.Points == -1; }

// The first and the last day of the contacts submitted, one date when they are the same.
std::string ContestDates(const TQSODataArr& log) {
  std::optional<TDateTime> first, last;
  for (const TQSOData& q : log) {
    if (IsDeleted(q)) continue;
    // floor drops the time of day so that contacts on one day compare equal: 45000.25 and 45000.9
    // both give 45000, and the sheet then shows a single date.
    const TDateTime day = std::floor(q.QSODate);
    if (!first || day < *first) first = day;
    if (!last || day > *last) last = day;
  }
  // With no submitted contact the date field stays empty.
  if (!first) return {};
  // last is set in the same pass as first, so both hold a value here; a range is printed only when
  // the two days differ.
  return report::DateMDY(*first) + (*last > *first ? " - " + report::DateMDY(*last) : std::string());
}

bool IsCombinedChampCup(std::string_view name) { return name == kRusChampCupCw || name == kRusChampCupSsb; }

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // CR LF goes between lines and not after the last, so an empty memo gives an empty string.
    if (i) s += report::kCrLf;
    s += lines[i];
  }
  return s;
}

// One item: the caption, then each address line followed by CR LF and the
// indent that lines the next one up under the first.
std::string AddressItem(std::string_view caption, const std::vector<std::string>& address, std::size_t indent) {
  std::string s(caption);
  for (const std::string& line : address) {
    s += line;
    s += report::kCrLf;
    // The indent follows every line, the last one too, so the item itself ends in CR LF and
    // blanks.
    s.append(indent, ' ');
  }
  return s;
}

std::string ListingMultText(const std::string& multString) {
  std::string s = multString;
  // Hyphens become blanks first, so only the middle dots turned into hyphens below remain as
  // hyphens: "14-RU·MO" becomes "14 RU-MO".
  for (char& c : s)
    if (c == '-') c = ' ';
  std::string out;
  for (std::size_t pos = 0;;) {  // the middle dot of domestic names reads as "-"
    std::size_t dot = s.find("\u00B7", pos);
    // When no dot is left, npos copies the rest of the string.
    out.append(s, pos, dot == std::string::npos ? std::string::npos : dot - pos);
    if (dot == std::string::npos) break;
    out += '-';
    // The middle dot takes two bytes in UTF-8, so the copy resumes two bytes past where it was
    // found.
    pos = dot + 2;
  }
  return Trim(out);
}

int64_t MultWords(const std::string& multString) {
  std::string s = multString;
  for (char& c : s)
    if (c == '-') c = ' ';
  // Hyphens are turned into blanks so that hyphen-joined multipliers are counted as separate
  // words.
  return WordCount(s, " ");
}

void AddCombinedListing(std::vector<std::string>& out, const TQSODataArr& log) {
  // Two header rows: the second puts "pts" under the last three columns, the QSO, QRA and Zones
  // points.
  out.push_back(L("Date", 10) + ' ' + R("Band", 4) + "  " + R("N", 2) + ' ' + R("Mode", 4) + "   " + R("UTC", 3) +
                "   " + L("Callsign", 12) + "  " + R("Sent", 5) + "  " + R("Rcvd", 5) + "  " + R("QSO", 3) + "  " +
                R("QRA", 3) + ' ' + R("Zones", 5));
  out.push_back(R("", 10) + ' ' + R("", 4) + "  " + R("", 2) + ' ' + R("", 4) + "   " + R("", 3) + "   " + L("", 12) +
                "  " + R("", 5) + "  " + R("", 5) + "  " + R("pts", 3) + "  " + R("pts", 3) + "  " + R("pts", 3));
  // Numbers the band changes in log order; the mark appears only on the contact where the band
  // differs from the previous submitted one, as 1, then 2, and so on.
  int changes = 0;
  const TQSOData* prev = nullptr;
  for (const TQSOData& q : log) {
    if (IsDeleted(q)) continue;
    std::string mark;
    // prev moves only past submitted contacts, so a deleted contact between two bands neither adds
    // nor hides a change.
    if (prev && prev->Band != q.Band) mark = IntToStr(++changes);
    prev = &q;
    out.push_back(R(report::DateMDY(q.QSODate), 10) + "  " + R(q.Band, 3) + "  " + R(mark, 2) + "  " + R(q.Mode, 3) +
                  "  " + R(q.QSOTime, 5) + "  " + L(q.Call, 12) + "  " + R(q.SentExch, 5) + "  " + R(q.RcvdExch, 5) +
                  "  " + R(report::EmptyWhenZero(q.Points), 3) + "  " + R(report::EmptyWhenZero(q.ExtraPoints), 3) +
                  "  " + R(report::EmptyWhenZero(q.BonusPoints), 3));
  }
}

void AddPlainListing(std::vector<std::string>& out, const std::string& contest, const TQSODataArr& log) {
  out.push_back(L("Date", 10) + ' ' + R("Band", 4) + "  " + R("Mode", 4) + "   " + R("UTC", 3) + "   " +
                L("Callsign", 12) + "  " + R("Sent", 5) + "     " + R("Rcvd", 5) + "     " + R(" Mults ", 7) + "    " +
                R("Pts", 3));
  // These contests show points through Hundredths and leave the RST out of the exchange columns.
  const bool hundredths = PointsInHundredths(contest) || contest == kQvjn;
  for (const TQSOData& q : log) {
    if (IsDeleted(q)) continue;
    std::string head = L(report::DateMDY(q.QSODate), 10) + ' ' + R(q.Band, 4) + "  " + R(q.Mode, 4) + "  " +
                       R(q.QSOTime, 5) + "  " + L(q.Call, 12) + "  ";
    std::string mults = ListingMultText(q.MultString);
    if (hundredths) {
      // A zero score is left blank rather than formatted.
      std::string pts = q.Points == 0 ? std::string() : report::Hundredths(q.Points);
      out.push_back(head + L(q.SentExch, 8) + "  " + L(q.RcvdExch, 8) + "   " + L(mults, 7) + "  " + R(pts, 5));
    } else {
      out.push_back(head + L(q.RSTSent + " " + q.SentExch, 8) + "  " + L(q.RSTRcvd + " " + q.RcvdExch, 8) + "   " +
                    L(mults, 7) + "  " + R(report::EmptyWhenZero(q.Points), 3));
    }
  }
}

const TOperatorInfo& OperatorAt(const TOperatorInfoArr& ops, std::size_t i) {
  static const TOperatorInfo kNone;
  // Past the end of ops a default-constructed operator is returned, so the three columns are
  // always filled; a missing operator gives empty text.
  return i < ops.size() ? ops[i] : kNone;
}

std::string ThreeColumns(std::string_view caption, const TOperatorInfoArr& ops,
                         std::string TOperatorInfo::*field) {
  // field points at a string member, so one helper prints any operator row; only the first three
  // operators appear in these rows.
  return std::string(caption) + "      " + L(OperatorAt(ops, 0).*field, 15) + ' ' + L(OperatorAt(ops, 1).*field, 15) +
         ' ' + L(OperatorAt(ops, 2).*field, 15);
}

void AddRussianSheet(std::vector<std::string>& out, const SummarySource& src, const StandardReportAnswers& a,
                     const TOperatorInfoArr& ops) {
  out.push_back("Соревнования   : " + a.ContestName);
  out.push_back("Позывной       : " + a.Call);
  out.push_back("Дата           : " + ContestDates(src.Log));
  out.push_back("Подгруппа      : " + a.Class);
  out.push_back("");
  out.push_back("Операторы      :          1               2               3");
  out.push_back(ThreeColumns("Фамилия        :", ops, &TOperatorInfo::LastName));
  out.push_back(ThreeColumns("Имя            :", ops, &TOperatorInfo::Name));
  out.push_back(ThreeColumns("Отчество       :", ops, &TOperatorInfo::SecName));
  out.push_back(ThreeColumns("Спорт. разряд  :", ops, &TOperatorInfo::SportsRank));
  out.push_back(ThreeColumns("Личный позывной:", ops, &TOperatorInfo::Call));
  out.push_back("");
  out.push_back(AddressItem("Адрес          : ", a.Address, 17));
  out.push_back("E-mail         : " + a.EMail);
  out.push_back("Зачетное время : " + a.Period);
  out.push_back("");
  out.push_back("ТАБЛИЦА  РЕЗУЛЬТАТОВ:");
  out.push_back("");
  out.push_back("Диапазон  Связей  Очков   Очков   Очков");
  out.push_back("                    за      за      за");
  out.push_back("                  связи  кор-тов   зоны");
  // One row per contest band with its contacts and base points; extra and bonus points appear only
  // in the totals.
  for (const std::string& band : src.Contest.Bands) {
    int64_t qsos = 0, points = 0;
    for (const TQSOData& q : src.Log)
      if (!IsDeleted(q) && q.Band == band) {
        ++qsos;
        points += q.Points;
      }
    out.push_back("  " + R(band, 3) + "      " + R(IntToStr(qsos), 5) + "  " + R(IntToStr(points), 5));
  }
  // The totals run over every submitted contact, so a contact on a band missing from the contest's
  // list counts here though no band row shows it.
  int64_t qsos = 0, points = 0, extra = 0, bonus = 0;
  for (const TQSOData& q : src.Log) {
    if (IsDeleted(q)) continue;
    ++qsos;
    points += q.Points;
    extra += q.ExtraPoints;
    bonus += q.BonusPoints;
  }
  out.push_back("Всего:     " + R(qsos, 5) + "  " + R(points, 5) + "   " + R(extra, 5) + "  " + R(bonus, 5));
  out.push_back("");
  // The overall result is the sum of the three point kinds: 900 + 120 + 30 = 1050.
  out.push_back("ОБЩИЙ РЕЗУЛЬТАТ:  " + R(points, 5) + " + " + R(extra, 5) + " +" + R(bonus, 5) + " = " +
                R(points + extra + bonus, 6) + " очков");
  out.push_back("");
  out.push_back("Я свидетельствую, что в данных соревнованиях соблюдал");
  out.push_back("требования Инструкции Госсвязьнадзора РФ, Правила по");
  out.push_back("радиоспорту и Положение о соревнованияхю");
  out.push_back("");
  std::string calls = "Оператор(ы): ";
  // Each call is followed by a blank, the last one too.
  for (const TOperatorInfo& op : ops) calls += op.Call + " ";
  out.push_back(calls);
  out.push_back("");
  out.push_back("Аппаратура/антенны: " + Join(a.Equipment));
  out.push_back("");
  out.push_back("Примечания: " + Join(a.Comments));
  out.push_back("");
  out.push_back("Дата: " + report::DateMDY(src.Today));
  out.push_back(std::string(report::kProgramLabel));
}

// Title, call (with the RDA line where the sheet asks for it), operators,
// category, name and address: the head of both English sheets.
void AddEnglishHead(std::vector<std::string>& out, const SummarySource& src, const StandardReportAnswers& a,
                    const TOperatorInfoArr& ops, bool askRda) {
  out.push_back(std::string(17, ' ') + a.ContestName + " summary sheet");
  out.push_back("");
  out.push_back("      Contest Dates : " + ContestDates(src.Log));
  out.push_back("");
  out.push_back("      Callsign Used : " + a.Call);
  if (askRda) {
    // The question is asked only when the callback is set; otherwise kRdaBlank is printed.
    std::string rda = src.AskRDA ? src.AskRDA() : std::string(kRdaBlank);
    out.push_back("                RDA : " + rda);
  }
  std::string operators = "          Operators :";
  for (const TOperatorInfo& op : ops) operators += " " + op.Call;
  out.push_back(operators);
  out.push_back("");
  const std::string category = Trim(a.Class);
  // The report dialog's class wins; the Cabrillo category is used only when the class is blank
  // after trimming.
  out.push_back("           Category : " + (category.empty() ? Trim(a.CabrilloCategory) : category));
  out.push_back("");
  std::string name = Trim(a.Name);
  // With no name given, the first operator's name and last name are used; with no operators the
  // field stays empty.
  if (name.empty() && !ops.empty()) name = ops[0].Name + " " + ops[0].LastName;
  out.push_back("               Name : " + name);
  out.push_back(AddressItem("            Address : ", a.Address, 21));
}

void AddEnglishFoot(std::vector<std::string>& out, const SummarySource& src, const StandardReportAnswers& a) {
  out.push_back("Equipment/antennas : " + Join(a.Equipment));
  out.push_back("");
  out.push_back("Comments :  " + Join(a.Comments));
  out.push_back("");
  out.push_back("");
  out.push_back("I have observed all competition rules as well as all regulations");
  out.push_back("established for amateur radio in my country.  My report is correct and true to the");
  out.push_back("best of my knowledge.  I agree to be bound by the decisions of the Awards");
  out.push_back("Committee.");
  out.push_back("");
  out.push_back("Date : " + report::DateMDY(src.Today));
  out.push_back(std::string(report::kProgramLabel));
}

int64_t SubmittedCount(const TQSODataArr& log) {
  int64_t n = 0;
  for (const TQSOData& q : log)
    if (!IsDeleted(q)) ++n;
  return n;
}

// Countries of another continent worked on at least four of the eight lowest bands.
int64_t IntercontinentalCount(const SummarySource& src) {
  int64_t n = 0;
  const TMultArray& mults = src.State.Mults1;
  // Entry 0 of the list is skipped.
  for (std::size_t i = 1; i < mults.size(); ++i) {
    // The low eight bits of the first band word hold one bit per band, so popcount counts the
    // bands worked: 0b00101101 has four bits set and counts.
    if (std::popcount(static_cast<unsigned>(mults[i].Bands[0] & 0xFF)) < 4) continue;
    // Without a ContinentOf callback the continent is empty, which counts as another continent
    // unless the station's own continent is empty too.
    std::string cont = src.ContinentOf ? src.ContinentOf(mults[i].Name) : std::string();
    if (cont != src.Station.Cont) ++n;
  }
  return n;
}

void AddKardeSheet(std::vector<std::string>& out, const SummarySource& src, const StandardReportAnswers& a,
                   const TOperatorInfoArr& ops) {
  AddEnglishHead(out, src, a, ops, false);
  out.push_back("             E-mail : " + a.EMail);
  out.push_back("");
  out.push_back("Climed score");
  out.push_back("");
  out.push_back("   Band   QSOs    Points   Mults");
  out.push_back(std::string(32, '-'));
  SummaryTable table(src.Contest, src.Log);
  // Rows go band by band, each with every mode, so 6 bands and 2 modes give 12 rows, empty cells
  // included.
  for (std::size_t b = 0; b < table.Bands(); ++b)
    for (std::size_t m = 0; m < table.Modes(); ++m) {
      const SummaryCell& c = table.Cell(m, b);
      out.push_back(R(src.Contest.Bands[b] + src.Contest.Modes[m], 7) + "   " + R(c.QSOs, 4) + "   " +
                    R(c.Points, 7) + "    " + R(c.MultWords, 3));
    }
  out.push_back(std::string(32, '-'));
  // Points and multipliers come from the scoring state, not from the table; the contacts column
  // counts every submitted contact, including those the table skips.
  const int64_t total = src.State.TotalPoints, mults = src.State.TotalMults;
  out.push_back(R("Total", 7) + "  " + R(SubmittedCount(src.Log), 5) + "   " + R(total, 7) + "    " + R(mults, 3) +
                " ");
  out.push_back("");
  int64_t ic = IntercontinentalCount(src);
  out.push_back("Intercontinental countries worked on" + std::string(report::kCrLf) +
                "at least four bands: " + IntToStr(ic));
  out.push_back("");
  // 500 points, 40 multipliers and 3 countries give 500*(40+3) = 21500.
  out.push_back("Score: " + IntToStr(total) + "*(" + IntToStr(mults) + "+" + IntToStr(ic) +
                ")=" + IntToStr(total * (mults + ic)) + " points");
  out.push_back("");
  AddEnglishFoot(out, src, a);
}

void AddGeneralSheet(std::vector<std::string>& out, const SummarySource& src, const StandardReportAnswers& a,
                     const TOperatorInfoArr& ops) {
  const std::string& name = src.Contest.Name;
  const std::string& country = src.Station.Country;
  // The RDA line is asked for only in kRdxc, and only for a country that starts with "UA" or is
  // one of the two entries named.
  bool askRda = name == kRdxc && (country.starts_with("UA") || country == "R1FJ" || country == "R1MV");
  bool cup = PointsInHundredths(name);
  AddEnglishHead(out, src, a, ops, askRda);
  out.push_back("             E-mail : " + a.EMail);
  out.push_back("");
  out.push_back("");
  out.push_back("Band/Mode   QSOs    Points   Mults");
  out.push_back(std::string(34, '-'));
  SummaryTable table(src.Contest, src.Log);
  // Sums the table's points, extra and bonus included, so that for WAE the QTC points can be taken
  // as what the state total holds beyond them.
  int64_t tablePoints = 0;
  for (std::size_t b = 0; b < table.Bands(); ++b)
    for (std::size_t m = 0; m < table.Modes(); ++m) {
      const SummaryCell& c = table.Cell(m, b);
      tablePoints += c.Points;
      // Six for the mode ("PSK125"), the gap after it two shorter: the columns stay where they were.
      std::string head = R(src.Contest.Bands[b], 4) + ' ' + L(src.Contest.Modes[m], 6) + "  " + R(c.QSOs, 4);
      if (cup)
        out.push_back(head + "  " + R(report::Hundredths(c.Points), 9) + "   " + R(c.MultWords, 3));
      else
        out.push_back(head + "   " + R(c.Points, 7) + "    " + R(c.MultWords, 3));
    }
  out.push_back(std::string(34, '-'));
  const int64_t qsos = SubmittedCount(src.Log), total = src.State.TotalPoints, mults = src.State.TotalMults;
  if (name == kWaeSsb || name == kWaeCw) {
    // QTC points are in the total but in no table row.
    out.push_back(R("Total", 7) + "     " + R(qsos, 5) + "   " + R(tablePoints, 7) + "    " + R(mults, 3));
    // A state total of 1200 with 1000 in the table shows 200 as the QTC total.
    out.push_back(R("Total QTC", 11) + "  " + R(total - tablePoints, 4));
  } else if (cup) {
    out.push_back(R("Total", 7) + "     " + R(qsos, 5) + "  " + R(report::Hundredths(total), 9) + "   " +
                  R(mults, 3) + " ");
  } else {
    out.push_back(R("Total", 7) + "     " + R(qsos, 5) + "   " + R(total, 7) + "    " + R(mults, 3) + " ");
  }
  out.push_back("");
  // Only kUa3r prints the count of different calls.
  if (name == kUa3r) {
    out.push_back("Different callsigns: " + IntToStr(src.DifferentCalls));
    out.push_back("");
  }
  if (cup)
    out.push_back("Claimed Score: " + L(report::Hundredths(src.ClaimedScore), 9) + " points");
  else
    out.push_back("Claimed Score: " + IntToStr(src.ClaimedScore) + " points");
  out.push_back("");
  AddEnglishFoot(out, src, a);
}

}  // namespace

std::function<std::string(const std::string&)> ContinentLookup(const CountryList& list, const TContest* contest) {
  // list is held by reference and contest by pointer, so both must stay alive while the function
  // is used; the continent is whatever FindCountry leaves in a default-constructed TCountry.
  return [&list, contest](const std::string& prefix) {
    TCountry country;
    FindCountry(list, contest, prefix, country);
    return country.Cont;
  };
}

SummaryTable::SummaryTable(const TContest& contest, const TQSODataArr& log)
    : modes_(contest.Modes.size()), bands_(contest.Bands.size()), cells_(modes_ * bands_) {
  for (const TQSOData& q : log) {
    if (IsDeleted(q)) continue;
    int32_t b = ContestBandIndex(contest, q.Band);
    int32_t m = ContestModeIndex(contest, q.Mode);
    // A band or mode the contest does not list gives a negative index, and the contact is left out
    // of the table.
    if (b < 0 || m < 0) continue;
    // Cells are stored by mode, then band, as Cell reads them: with 6 bands, mode 1 and band 2 sit
    // at 1*6+2 = 8.
    SummaryCell& c = cells_[static_cast<std::size_t>(m) * bands_ + static_cast<std::size_t>(b)];
    c.MultWords += MultWords(q.MultString);
    // Points is widened first, so the three values are added in 64 bits.
    c.Points += static_cast<int64_t>(q.Points) + q.ExtraPoints + q.BonusPoints;
    ++c.QSOs;
  }
}

std::vector<std::string> BuildQSOReport(const TContest& contest, const StandardReportAnswers& a, const TQSODataArr& log) {
  std::vector<std::string> out;
  // One line per contact plus the header lines, so pushing rarely reallocates.
  out.reserve(log.size() + 8);
  out.push_back("Contest: " + a.ContestName);
  out.push_back("Callsign: " + a.Call);
  out.push_back("");
  if (IsCombinedChampCup(contest.Name))
    AddCombinedListing(out, log);
  else
    AddPlainListing(out, contest.Name, log);
  return out;
}

std::vector<std::string> BuildSummary(const SummarySource& src, const StandardReportAnswers& a,
                                      const TOperatorInfoArr& ops) {
  std::vector<std::string> out;
  const std::string& name = src.Contest.Name;
  if (IsCombinedChampCup(name))
    AddRussianSheet(out, src, a, ops);
  else if (name == kKarde)
    AddKardeSheet(out, src, a, ops);
  else
    AddGeneralSheet(out, src, a, ops);
  return out;
}

}  // namespace quorva
