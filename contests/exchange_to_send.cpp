/*
 * Works out the exchange that the own station sends in the current contest. Each SendRow links a
 * set of contest names to a function that builds the text from a SendInput. SendInput reads the
 * station settings and the log. Serials follow the last sent exchange, or the log's largest serial
 * when that one holds none. In a team, a row may call the request callback to ask the server for
 * the serial and return an empty text instead. The public functions run this one lookup in
 * different ways: they test whether the server is asked, give the exchange without the server, and
 * find which empty station settings leave the exchange blank.
 */
#include "contests/exchange_to_send.h"

#include <optional>

#include "engine/contest_names.h"
#include "engine/dupe_rules.h"
#include "engine/rule_table.h"
#include "engine/rule_text.h"
#include "engine/translate.h"

namespace quorva {
using namespace rules;

namespace {

constexpr std::string_view kFirstSerial = "001";

// The members are references into the caller's objects. A SendInput is built as a temporary in
// GetSentExchange and used only during that one call.
struct SendInput {
  const ScoringContext& c;
  const std::string& band;
  bool connected;
  const std::function<void()>& request;

  const TStationCFG& st() const { return c.StationCFG; }
  const std::string& State() const { return c.StationCFG.State; }
  bool StateSet() const { return !Trim(c.StationCFG.State).empty(); }
  bool Own(std::initializer_list<std::string_view> set) const { return OneOf(c.StationCFG.Country, set); }
  bool OwnStarts(std::initializer_list<std::string_view> set) const {
    return StartsOneOf(c.StationCFG.Country, set);
  }
  // In a team the server gives the serial: ask it and send nothing yet.
  bool AskServer() const {
    if (!connected) return false;
    if (request) request();
    return true;
  }
  const TQSOData* Last() const { return c.LogQSOs.empty() ? nullptr : &c.LogQSOs.back(); }
  // The serial after the one cut from a sent exchange; none for a text that
  // does not convert (a contact logged under another layout).
  static std::optional<std::string> After(std::optional<int64_t> serial) {
    if (!serial) return std::nullopt;
    return PadNumber(*serial + 1, 3);
  }
  static std::optional<int64_t> Number(std::string_view piece) {
    auto v = ToInt(piece);
    return v ? std::optional<int64_t>(*v) : std::nullopt;
  }
  // The largest serial that cut finds in the sent exchanges of the records
  // that match; none when no piece is a number.
  template <typename Cut, typename Match>
  static std::optional<int64_t> Largest(const TQSODataArr& log, Cut cut, Match match) {
    std::optional<int64_t> best;
    for (const TQSOData& q : log)
      if (match(q))
        if (auto v = cut(q.SentExch); v && (!best || *v > *best)) best = v;
    return best;
  }
  // The serial after the last contact's, its piece cut by cut; none when the
  // log holds no serial. When the last contact sent none (logged under another
  // layout, or its exchange typed over), the log's largest serial goes on:
  // a serial already sent is never sent again.
  template <typename Cut>
  std::optional<std::string> NextFrom(Cut cut) const {
    const TQSOData* last = Last();
    if (!last) return std::nullopt;
    if (auto v = cut(last->SentExch)) return After(v);
    return After(Largest(c.LogQSOs, cut, [](const TQSOData&) { return true; }));
  }
  // "001" for an empty log, else the whole last sent exchange plus 1.
  std::string NextSerial() const { return NextFrom(Whole).value_or(std::string(kFirstSerial)); }

  static std::optional<int64_t> Whole(const std::string& s) { return Number(s); }
  // A negative result from ExtractNumber counts as no number.
  static std::optional<int64_t> FoundNumber(const std::string& s) {
    int32_t v = ExtractNumber(s);
    return v < 0 ? std::nullopt : std::optional<int64_t>(v);
  }
  // For example, "012 MI" with a space as the stop gives 12. Without the stop character, the whole
  // text is converted.
  static std::optional<int64_t> UpTo(const std::string& s, char stop) {
    std::size_t at = s.find(stop);
    return Number(at == std::string::npos ? s : s.substr(0, at));
  }
};

using SendFn = std::string (*)(const SendInput& in);
struct SendRow {
  ContestNames names;
  SendFn text;
};

// The home side sends State; the others a serial, asking the server first when `ask`.
template <bool ask>
std::string HomeOrSerial(const SendInput& in, bool home) {
  if (home) return in.State();
  if (ask && in.AskServer()) return {};
  return in.NextSerial();
}

// A layout "first" for the first contact, else `later` around the next serial.
template <typename Cut, typename Wrap>
std::string Combined(const SendInput& in, std::string first, Cut cut, Wrap later) {
  auto next = in.NextFrom(cut);
  return next ? later(*next) : first;
}

// The table is built once, on the first call, and lives for the rest of the program.
const std::vector<SendRow>& Rows() {
  static const std::vector<SendRow> rows = {
      // Fixed exchanges.
      {{kAllAsianCw, kAllAsianSsb, kArrl160, kArrlDxCw, kArrlDxSsb, kCq160Ssb, kCq160Cw, kCqVhf, kEpcRussia,
        kEuHfChamp, kJarts, kKdrWeek, kMakrothen, kOldNewYear, kFloridaQp, kGeorgiaQp, kMinnesotaQp, kNaqpCw, kNaqpSsb,
        kNaqpRtty, kQm8flMemorial, kRusYlOm, kSccRtty, kSezioni, kVeviZozidi, kTaraGridDip, kToec, kQk3vtCup, kWff},
       [](const SendInput& in) { return in.State(); }},
      {{kGacw, kOkRtty, kCqWwDxSsb, kCqWwDxCw}, [](const SendInput& in) { return in.st().CQ; }},
      {{kYuDx}, [](const SendInput& in) { return in.st().ITU; }},
      {{kBlackSeaCup, kTembrikCup, kIaruHf, kNauryz, kOzChR, kRcc},
       [](const SendInput& in) { return in.StateSet() ? in.State() : in.st().ITU; }},
      {{kCqmm}, [](const SendInput& in) { return in.st().Cont + in.State(); }},
      {{kKcj}, [](const SendInput& in) { return in.Own({"JA"}) ? in.State() : in.st().Cont; }},
      {{kLzDx}, [](const SendInput& in) { return in.Own({"LZ"}) ? in.State() : in.st().ITU; }},
      {{kRusRtty}, [](const SendInput& in) { return in.OwnStarts({"UA"}) ? in.State() : in.st().CQ; }},
      {{kCqRjRtty}, [](const SendInput& in) { return in.Own({"K", "VE"}) ? in.State() + "-" + in.st().CQ : in.st().CQ; }},
      {{kJidx, kJidxHfCw, kJidxPhone}, [](const SendInput& in) { return in.Own({"JA", "JD1/M"}) ? in.State() : in.st().CQ; }},
      // Plain serials.
      {{kCroatianCw, kDlDxRtty, kDxpedition, kRusYouth, kUa3rSprint, kVenezuela, kWaeRtty},
       [](const SendInput& in) { return in.NextSerial(); }},
      {{kAnatolianRtty, kAnatolianPsk, kBartgSprint, kDarcCorona, kCqM, kIaruFielddayCw, kIaruFielddaySsb,
        kPellosiMemorial, kOceaniaCw, kOceaniaSsb, kRefSsb, kRefCw, kVolgaChamp, kSacCw, kSacSsb, kSartg,
        kUbaFielddayCw, kUbaFielddaySsb, kWaeCw, kWaeSsb, kCqWpxCw, kCqWpxSsb, kWpxRtty},
       [](const SendInput& in) { return HomeOrSerial<true>(in, false); }},
      // A fixed exchange for the home side, a serial for the others.
      {{kKingOfSpainCw, kKingOfSpainSsb, kEaRtty}, [](const SendInput& in) { return HomeOrSerial<false>(in, in.OwnStarts({"EA"})); }},
      {{kMia}, [](const SendInput& in) { return HomeOrSerial<false>(in, in.StateSet()); }},
      {{kRacWinter}, [](const SendInput& in) { return HomeOrSerial<false>(in, in.Own({"VE", "CY9", "CY0"})); }},
      {{kRusPsk}, [](const SendInput& in) { return HomeOrSerial<false>(in, in.OwnStarts({"UA"})); }},
      {{kStPeteCup},
       [](const SendInput& in) { return HomeOrSerial<false>(in, OneOf(CallChars34(in.st().Call), {"1A", "1C", "1D", "1F"})); }},
      {{kUa3r}, [](const SendInput& in) { return HomeOrSerial<false>(in, CallChars34(in.st().Call) == "3R"); }},
      {{kArrlRtty}, [](const SendInput& in) { return HomeOrSerial<false>(in, in.Own({"K", "VE"})); }},
      {{kHaDxOld}, [](const SendInput& in) { return HomeOrSerial<false>(in, in.Own({"HA"})); }},
      {{kEpcUkraine, kUdxc}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.Own({"UR"})); }},
      {{kHaDx}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.Own({"HA"})); }},
      {{kHolyland}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.Own({"4X"})); }},
      {{kOkOmDx}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.Own({"OK", "OM"})); }},
      {{kPacc}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.Own({"PA"})); }},
      {{kSpDx, kSpDxRtty}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.Own({"SP"})); }},
      {{kUa2Qp}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.Own({"UA2"})); }},
      {{kWag}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.Own({"DL"})); }},
      {{kYoDx}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.Own({"YO"})); }},
      {{kArrl10}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.Own({"K", "KH6", "KL", "VE", "XE"})); }},
      {{kAriDx}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.OwnStarts({"I"})); }},
      {{kRda, kRdxc}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.OwnStarts({"UA", "R1"})); }},
      {{kUkDxCw, kUkDxSsb, kUkDxRtty}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.OwnStarts({"G"})); }},
      {{kUnDx}, [](const SendInput& in) { return HomeOrSerial<true>(in, in.Own({"UN"})); }},
      {{kPolarRadist, kArcticCup, kPolarSprint},
       [](const SendInput& in) { return HomeOrSerial<true>(in, Starts(in.State(), "AC")); }},
      {{kPortalContest},
       [](const SendInput& in) {
         // An empty State falls back to a plain serial.
         if (in.AskServer()) return std::string();
         return in.State().empty() ? in.NextSerial() : in.State();
       }},
      {{kCustomHf, kCustomHfDigi, kCustomVhf, kCustomVhfDigi},
       [](const SendInput& in) {
         // A custom contest sends State unless its SerialNo setting is 1.
         if (in.c.CurrentContest.SerialNo != 1) return in.State();
         return HomeOrSerial<true>(in, false);
       }},
      // A serial combined with the own exchange.
      {{kAsiaChamp, kAsiaChampCw, kAsiaChampSsb, kRusChampCw, kRusChampSsb, kR0Champ, kR0Open},
       [](const SendInput& in) {
         if (in.AskServer()) return std::string();
         // The whole last text is read as one number. For example, a State of "15" gives "15001"
         // first and then "15002", so the State prefix is carried inside the number. This holds
         // only while State is all digits.
         return Combined(in, in.State() + "001", SendInput::Whole, [](std::string n) { return n; });
       }},
      {{kRusChampCupCw, kRusChampCupSsb},
       [](const SendInput& in) { return Combined(in, in.State() + "001", SendInput::Whole, [](std::string n) { return n; }); }},
      {{kRusCupCw, kRusCupSsb, kRusCupDigi, kSouthDistrictCup},
       [](const SendInput& in) {
         if (in.AskServer()) return std::string();
         // The serial is the sent text without its last four characters, and State is written
         // after it again. For example, a four-character State "ABCD" gives "001ABCD" and then
         // "002ABCD".
         auto cut = [](const std::string& s) { return SendInput::Number(AllButLast(s, 4)); };
         return Combined(in, "001" + in.State(), cut, [&](std::string n) { return n + in.State(); });
       }},
      {{kUa4n},
       [](const SendInput& in) {
         if (in.AskServer()) return std::string();
         // The serial is read from a fixed slice of the sent text, Chars(s, 3, 3), and the next
         // serial is written after State again.
         auto cut = [](const std::string& s) { return SendInput::Number(Chars(s, 3, 3)); };
         return Combined(in, in.State() + "001", cut, [&](std::string n) { return in.State() + n; });
       }},
      {{kHurnalMemorial},
       [](const SendInput& in) {
         if (in.AskServer()) return std::string();
         // As for UA4N, but the slice is Chars(s, 2, 4).
         auto cut = [](const std::string& s) { return SendInput::Number(Chars(s, 2, 4)); };
         return Combined(in, in.State() + "001", cut, [&](std::string n) { return in.State() + n; });
       }},
      {{kUkrRttyChamp},
       [](const SendInput& in) {
         // This row never asks the server.
         auto cut = [](const std::string& s) { return SendInput::Number(Chars(s, 3, 4)); };
         return Combined(in, in.State() + "001", cut, [&](std::string n) { return in.State() + n; });
       }},
      {{kUralCup},
       [](const SendInput& in) {
         if (in.AskServer()) return std::string();
         auto cut = [](const std::string& s) { return SendInput::Number(From(s, 3)); };
         return Combined(in, in.State() + "001", cut, [&](std::string n) { return in.State() + n; });
       }},
      {{kUkrChampCw, kUkrChampSsb, kUkrChampRtty, kUkrCupLp},
       [](const SendInput& in) {
         // Only Ukrainian stations send an exchange here.
         if (!in.Own({"UR"}) || in.AskServer()) return std::string();
         auto cut = [](const std::string& s) { return SendInput::Number(From(s, 3)); };
         return Combined(in, in.State() + "001", cut, [&](std::string n) { return in.State() + n; });
       }},
      {{kHelvetia},
       [](const SendInput& in) {
         if (in.AskServer()) return std::string();
         // Outside HB only a plain serial is sent. Inside HB the number is taken from wherever it
         // appears in the text.
         if (!in.Own({"HB"})) return in.NextSerial();
         return Combined(in, "001/" + in.State(), SendInput::FoundNumber, [&](std::string n) { return n + "/" + in.State(); });
       }},
      {{kIota, kRsgb160},
       [](const SendInput& in) {
         if (in.AskServer()) return std::string();
         // An empty State means a plain serial only, with no State written after it.
         if (!in.StateSet()) return in.NextSerial();
         return Combined(in, "001" + in.State(), SendInput::FoundNumber, [&](std::string n) { return n + in.State(); });
       }},
      {{kQvjn},
       [](const SendInput& in) {
         if (in.AskServer()) return std::string();
         return Combined(in, "001 " + in.State(), SendInput::FoundNumber,
                         [&](std::string n) { return n + " " + in.State(); });
       }},
      {{kKarde},
       [](const SendInput& in) {
         // The number is found anywhere in the text, so the CQ zone after the "-" is not read as
         // part of the serial. This row never asks the server.
         return Combined(in, "001-" + in.st().CQ, SendInput::FoundNumber, [&](std::string n) { return n + "-" + in.st().CQ; });
       }},
      {{kMichiganQp, kOhioQp},
       [](const SendInput& in) {
         // The serial is the text before the first space. This row never asks the server.
         auto cut = [](const std::string& s) { return SendInput::UpTo(s, ' '); };
         return Combined(in, "001 " + in.State(), cut, [&](std::string n) { return n + " " + in.State(); });
       }},
      {{kRsgb2128},
       [](const SendInput& in) {
         // Stations whose country does not begin with G send a plain serial. The server is never
         // asked here.
         if (!in.OwnStarts({"G"})) return in.NextSerial();
         auto cut = [](const std::string& s) { return SendInput::UpTo(s, ' '); };
         return Combined(in, "001 " + in.State(), cut, [&](std::string n) { return n + " " + in.State(); });
       }},
      {{kUbaDxSsb, kUbaDxCw},
       [](const SendInput& in) {
         if (in.AskServer()) return std::string();
         if (!in.Own({"ON"})) return in.NextSerial();
         // The serial is the text before the first "/". Stations outside ON send a plain serial.
         auto cut = [](const std::string& s) { return SendInput::UpTo(s, '/'); };
         return Combined(in, "001/" + in.State(), cut, [&](std::string n) { return n + "/" + in.State(); });
       }},
      {{kVhfFieldDay, kVhfChampFo},
       [](const SendInput& in) {
         if (in.AskServer()) return std::string();
         // Serials count per band: from the newest contact on the entry window's
         // band, or the band's largest serial when that one sent none.
         const TQSODataArr& log = in.c.LogQSOs;
         auto cut = [](const std::string& s) { return SendInput::Number(AllButLast(s, 6)); };
         // The walk stops at the newest record on this band. The serial is that record's text
         // without its last six characters, or the band's largest serial when that record holds
         // none. A band with no record, or no serial at all, starts at "001".
         for (std::size_t i = log.size(); i-- > 0;) {
           if (log[i].Band != in.band) continue;
           auto serial = cut(log[i].SentExch);
           if (!serial) serial = SendInput::Largest(log, cut, [&](const TQSOData& q) { return q.Band == in.band; });
           auto next = SendInput::After(serial);
           return next ? *next + in.State() : "001" + in.State();
         }
         return "001" + in.State();
       }},
      {{kHfStars},
       [](const SendInput& in) {
         // The last contact's received exchange is echoed as a number padded to three digits. For
         // example, "7" gives "007". When the log is empty or that text is not a number, State is
         // sent.
         const TQSOData* last = in.Last();
         auto v = last ? SendInput::Number(last->RcvdExch) : std::nullopt;
         return v ? PadNumber(*v, 3) : in.State();
       }},
  };
  return rows;
}

}  // namespace

namespace {
// The index is built once from the table. An empty name looks up kArrl160's row, which sends
// State.
const SendRow* FindSendRow(std::string_view name) {
  static const RuleIndex<SendRow> index({std::span<const SendRow>(Rows())});
  return index.Find(name.empty() ? kArrl160 : name);
}
}  // namespace

bool SendsExchange(std::string_view name) { return FindSendRow(name) != nullptr; }

// The exchange is worked out with connected set to true, and the text is thrown away. The result
// is true only when the row called AskServer, which is what fires the callback.
bool TakesSerialFromServer(const ScoringContext& c, const std::string& band) {
  bool asksServer = false;
  GetSentExchange(c, band, true, [&asksServer] { asksServer = true; });
  return asksServer;
}

// When the server would be asked, the exchange is worked out again with connected set to false.
// That gives the text the row builds without the server.
std::optional<std::string> OwnExchangeWhereTheServerIsAsked(const ScoringContext& c, const std::string& band) {
  if (!TakesSerialFromServer(c, band)) return std::nullopt;
  return GetSentExchange(c, band, false, {});
}

std::optional<std::string> ExchangeOfServerSerial(const ScoringContext& c, const std::string& band,
                                                  std::string_view serial) {
  if (!TakesSerialFromServer(c, band)) return std::nullopt;
  // A contest without serials by its settings still sends the number it asked for.
  std::string text(serial);
  // text starts as the serial, so it stays the serial when SetSentExchange leaves it unchanged.
  SetSentExchange(c.CurrentContest, c.StationCFG, serial, text);
  return text;
}

std::string GetSentExchange(const ScoringContext& c, const std::string& band, bool connected,
                            const std::function<void()>& NetRequestSerial) {
  const SendRow* row = FindSendRow(c.CurrentContest.Name);
  // A contest with no row sends nothing.
  if (!row) return {};
  return row->text(SendInput{c, band, connected, NetRequestSerial});
}

std::vector<std::string_view> LackingExchangeSettings(const TContest& contest, const TStationCFG& station) {
  // The contest's own rule is asked with each empty setting filled in: no
  // second table of which contest reads which setting to keep in step.
  const auto sends = [&contest](const TStationCFG& s) {
    ScoringState state;
    TQSODataArr log, prev;
    const CountryList countries, alt;
    const TDomesticList domestic;
    const std::string logFile;
    // The context is empty apart from the contest and the station, and the band is empty. Serial
    // rows therefore give "001", and per-band rows give "001" plus State.
    const ScoringContext c{contest, state, log, countries, alt, domestic, s, prev, logFile};
    return !Trim(GetSentExchange(c, {}, false, {})).empty();
  };
  std::vector<std::string_view> lacking;
  // If the exchange is already non-empty, nothing is reported as lacking.
  if (sends(station)) return lacking;
  const std::pair<std::string TStationCFG::*, std::string_view> fields[] = {
      {&TStationCFG::State, kStationStateField},
      {&TStationCFG::CQ, kStationCQField},
      {&TStationCFG::ITU, kStationITUField},
      {&TStationCFG::Cont, kStationContField},
  };
  // Each empty field is filled with "1" on its own, and is listed when that alone makes the
  // exchange non-empty. For example, in KCJ a non-JA station with an empty Cont sends nothing;
  // filling Cont gives "1", so Cont is listed.
  for (const auto& [field, name] : fields) {
    if (!Trim(station.*field).empty()) continue;
    TStationCFG filled = station;
    filled.*field = "1";
    if (sends(filled)) lacking.push_back(name);
  }
  return lacking;
}

std::string CheckStationSettingsText(const TContest& contest, const TStationCFG& station) {
  std::string names;
  for (std::string_view name : LackingExchangeSettings(contest, station))
    names += (names.empty() ? "" : ", ") + Translate(name);
  // The lacking field names are translated and joined with ", " inside brackets. When none is
  // found, only the translated sentence and a full stop are given.
  return Translate("Check the station settings") + (names.empty() ? "" : " (" + names + ")") + ".";
}

}  // namespace quorva
