/*
 * Holds the entry window's save path and its helpers. These fill absent ports with do-nothing
 * objects, format the time, keep the check messages, pick band and mode from the rig, build the
 * multiplier grid rows and predict the received exchange. CommitEntryContact checks the fields in
 * a fixed order and builds the record. It passes the record through the file encoding, writes it
 * to the log file and only after that shows it, sends it to the team and warns about an empty sent
 * exchange.
 */
#include "desk/entry_road.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "contests/contact_commit.h"
#include "contests/exchange_to_send.h"
#include "contests/log_check.h"
#include "engine/codepoints.h"
#include "engine/exchange_normalize.h"
#include "engine/log_totals.h"
#include "engine/numbers.h"
#include "engine/qso_points.h"
#include "engine/text_utils.h"
#include "engine/translate.h"

namespace quorva {

namespace {

// Used when no dialogs are given: errors go nowhere and every question answers No. So a save with
// an empty received exchange is refused unless the contest is exempt.
class SilentDialogs final : public EntryDialogs {
 public:
  void Error(const std::string&) override {}
  bool Confirm(const std::string&) override { return false; }
};

// The last contact of the log is the first counted one without a sent exchange.
bool FirstWithoutSentExchange(const TQSODataArr& log) {
  // The loop scans every record except the last, from the back; a one-record log skips it and
  // gives true. Records with Points -1 are passed over. Example: in a log of three, an empty
  // SentExch at index 1 with Points 0 gives false, so the warning is not repeated.
  if (log.empty()) return false;
  for (std::size_t i = log.size() - 1; i-- > 0;)
    if (log[i].Points != -1 && Trim(log[i].SentExch).empty()) return false;
  return true;
}

}  // namespace

// Only null ports are filled. The statics live for the whole program, so the pointers stay valid
// after return. previous is stored as given and must outlive ports.
void FillAbsentPorts(EntryPorts& ports, PrevQSOView& previous) {
  static SilentDialogs noDialogs;
  static NullLogGrid noGrid;
  static NoTeamLink noTeam;
  static NullDeskWindows noWindows;
  static NullMacroPlayer noMacros;
  if (!ports.Dialogs) ports.Dialogs = &noDialogs;
  if (!ports.Grid) ports.Grid = &noGrid;
  if (!ports.Previous) ports.Previous = &previous;
  if (!ports.Team) ports.Team = &noTeam;
  if (!ports.Windows) ports.Windows = &noWindows;
  if (!ports.Macros) ports.Macros = &noMacros;
}

std::string EntryTimeText(TDateTime t) {
  const DateTimeParts p = DecodeDateTime(t);
  char buf[8];
  // % 100 keeps each field at two digits, so "hh:mm" and the terminator fit the 8 bytes. Example:
  // 9:05 gives "09:05".
  std::snprintf(buf, sizeof buf, "%02d:%02d", p.Hour % 100, p.Minute % 100);
  return buf;
}

std::string EntryTimeTextPlain(TDateTime t) {
  std::string s = EntryTimeText(t);
  // Drops the colon: "09:05" becomes "0905".
  s.erase(2, 1);
  return s;
}

void RemoveMessageText(std::string& message, std::string_view text) {
  // Removes every occurrence. An empty text would be found at 0 forever, so it is skipped.
  for (std::size_t at; !text.empty() && (at = message.find(text)) != std::string::npos;) message.erase(at, text.size());
}

void RemoveCheckMessages(std::string& message) {
  RemoveMessageText(message, kMsgDupe);
  RemoveMessageText(message, kMsgWrongCountry);
  RemoveMessageText(message, kMsgWrongContinent);
}

CallCheck CheckEntryCall(const ScoringContext& c, const std::string& call, const std::string& band,
                         const std::string& mode, TDateTime now) {
  CallCheck r;
  // A blank call skips CheckQSO, and Result keeps its default value.
  if (!Trim(call).empty()) r.Result = CheckQSO(c, call, band, mode, now);
  r.Valid = r.Result == kQSOValid;
  if (r.Valid) return r;
  r.Colour = CallColour::Dupe;
  // Any invalid result other than dupe or wrong country gets the wrong-continent text.
  r.Message = r.Result == kQSODupe ? kMsgDupe : r.Result == kQSOWrongCountry ? kMsgWrongCountry : kMsgWrongContinent;
  return r;
}

void ShowCallCheck(const CallCheck& check, std::string& message, bool& messageRed) {
  // A valid check only clears the red flag; the message text stays as it was.
  messageRed = !check.Valid;
  if (!check.Valid) message = std::string(check.Message);
}

RigSelection SelectFromRig(TBandPlan& plan, int64_t f, std::optional<int32_t> rigMode, bool keepMode,
                           const std::vector<std::string>& bands, const std::vector<std::string>& modes,
                           int& bandIndex, int& modeIndex, std::string& message, bool& messageRed) {
  auto indexOf = [](const std::vector<std::string>& v, const std::string& s) {
    const auto it = std::find(v.begin(), v.end(), s);
    // An empty name never matches, even when the list holds an empty entry.
    return it == v.end() || s.empty() ? -1 : static_cast<int>(it - v.begin());
  };
  RigSelection found;
  std::string band;
  // The first band whose range holds f wins. Its LastFreq is set to f, which changes the plan
  // itself.
  for (TBandInfo& b : plan)
    if (b.StartFreq <= f && f <= b.EndFreq) {
      band = b.Name;
      b.LastFreq = static_cast<int32_t>(f);
      break;
    }
  // The contest may name the plan's band otherwise ("6" for "6m").
  bandIndex = indexOf(bands, ContestBandOf(bands, band));
  // An unknown band replaces the whole message with the wrong-band text. A found band only removes
  // that text and keeps any other message.
  found.Band = bandIndex >= 0;
  if (!found.Band) {
    message = std::string(kMsgWrongBand);
    messageRed = true;
  } else {
    RemoveMessageText(message, kMsgWrongBand);
    messageRed = false;
  }
  // Without a reading there is no mode to compare: the mode shown stays.
  if (!rigMode || keepMode) return found;
  std::string mode;
  // The rig's mode code becomes a mode name, which is then looked up in the list the same way as
  // the band.
  ModeOfRigMode(*rigMode, mode);
  modeIndex = indexOf(modes, mode);
  found.Mode = modeIndex >= 0;
  if (!found.Mode) {
    message = std::string(kMsgWrongMode);
    messageRed = true;
  } else {
    RemoveMessageText(message, kMsgWrongMode);
    messageRed = false;
  }
  return found;
}

std::vector<MultGridRow> BuildMultRows(const ScoringContext& c, const EntryRules& rules, const EntryFields& f,
                                       std::size_t bands, int bandIndex, int modeIndex, TDateTime now) {
  // A negative MultCount counts as no kinds.
  const std::size_t kinds = static_cast<std::size_t>(std::max(0, c.CurrentContest.MultCount));
  TMultArray mults;
  if (rules.GetCallMults) {
    TQSOData q;
    // The record is filled as a save would fill it, with every text cut to the file's field
    // widths. So the multipliers shown are those of the contact as it would be logged.
    q.QSODate = std::floor(now);
    q.QSOTime = EntryTimeText(now);
    q.Call = CpCopy(EntryModel::LogCall(f.Call), 1, qso_layout::Call.capacity);
    q.Band = CpCopy(f.Band, 1, qso_layout::Band.capacity);
    q.Mode = CpCopy(f.Mode, 1, qso_layout::Mode.capacity);
    q.RSTSent = CpCopy(f.RSTSent, 1, qso_layout::RSTSent.capacity);
    q.SentExch = CpCopy(f.Sent, 1, qso_layout::SentExch.capacity);
    q.RSTRcvd = CpCopy(f.RSTRcvd, 1, qso_layout::RSTRcvd.capacity);
    q.RcvdExch = CpCopy(f.Rcvd, 1, qso_layout::RcvdExch.capacity);
    rules.GetCallMults(c, q, mults, rules.MultRows);
  }
  // Rows the answer does not reach show the unknown mark rather than the
  // multiplier of an earlier call.
  std::vector<MultGridRow> rows(std::max(kinds, mults.size()),
                                MultGridRow{"???", std::vector<MultMark>(bands, MultMark::Blank)});
  for (std::size_t i = 0; i < mults.size(); ++i) {
    MultGridRow& row = rows[i];
    if (mults[i].Name.empty()) continue;
    row.Name = mults[i].Name;
    // A mode outside the four mask slots (none selected) marks no band.
    if (modeIndex < 0 || modeIndex > 3) continue;
    // Each mode slot is a 16-bit mask with bit j standing for band j; bands from 16 on are never
    // marked Worked. Example: mask 0b101 with bandIndex 1 makes bands 0 and 2 Worked, band 1
    // NeededHere and the rest NeededElsewhere.
    const uint16_t mask = mults[i].Bands[static_cast<std::size_t>(modeIndex)];
    for (std::size_t j = 0; j < bands; ++j) {
      if (j < 16 && (mask >> j) & 1u)
        row.Bands[j] = MultMark::Worked;
      else
        row.Bands[j] = static_cast<int>(j) == bandIndex ? MultMark::NeededHere : MultMark::NeededElsewhere;
    }
  }
  return rows;
}

std::optional<std::string> PredictedRcvd(const ScoringContext& c, GuessExchangeFn guess, const std::string& call,
                                         bool rcvdTyped, const std::string& rcvd) {
  // Without a guess routine the prediction is empty text, which still replaces the field.
  auto predict = [&](bool full) { return guess ? guess(c, call, full) : std::string(); };
  // Nothing typed yet gives the full guess, and a field typed and then emptied gives the short
  // one. Anything the operator typed stays, signalled by nullopt.
  if (!rcvdTyped) return predict(true);
  if (rcvd.empty()) return predict(false);
  return std::nullopt;
}

EntrySaveResult CommitEntryContact(const EntryContact& in, const EntryRoad& road, TDateTime now) {
  EntrySaveResult r;
  const EntryFields& f = in.Fields;
  const TContest& contest = road.Ctx.CurrentContest;
  // The checks run in this order. Each stops at the first failure with Focus on the field to
  // correct, and r.Saved stays false.
  if (Trim(f.Call).empty()) {
    road.Dialogs.Error(Translate("Callsign field is empty!"));
    r.Focus = EntryField::Call;
    return r;
  }
  // A contact without a band or a mode of the contest can be neither
  // dupe-checked, scored nor counted: the operator chooses one first.
  if (!contest.Bands.empty() && Trim(f.Band).empty()) {
    road.Dialogs.Error(Translate("Band field is empty!"));
    r.Focus = EntryField::Band;
    return r;
  }
  if (!contest.Modes.empty() && Trim(f.Mode).empty()) {
    road.Dialogs.Error(Translate("Mode field is empty!"));
    r.Focus = EntryField::Mode;
    return r;
  }
  // Contests in NoExchangeContests save an empty received exchange without asking.
  const bool exempt = std::find(road.NoExchangeContests.begin(), road.NoExchangeContests.end(),
                                std::string_view(contest.Name)) != road.NoExchangeContests.end();
  if (Trim(f.Rcvd).empty() && !exempt && !road.Dialogs.Confirm(Translate("Received number is empty! Save anyway?"))) {
    r.Focus = EntryField::Rcvd;
    return r;
  }

  const TDateTime t = now;
  TQSOData q;
  q.ModTime = t;
  q.QSOId = MakeQSOId(road.Team.StationID(), t);
  if (in.PostContest) {
    // The time is read as "hh:mm" from positions 1-2 and 4-5. Example: "14:07" gives 14 and 7, and
    // a missing digit fails the strict parse.
    const auto hour = StrToIntStrict(Trim(CpCopy(in.Time, 1, 2)));
    const auto minute = StrToIntStrict(Trim(CpCopy(in.Time, 4, 2)));
    // A date of 0 or less counts as no date.
    if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59 || in.Date <= 0) {
      road.Dialogs.Error(Translate("Wrong date or time format!"));
      r.Focus = EntryField::Date;
      return r;
    }
    // floor keeps only the day; the typed time is stored as text.
    q.QSODate = std::floor(in.Date);
    q.QSOTime = in.Time;
  } else {
    q.QSODate = std::floor(t);
    q.QSOTime = EntryTimeText(t);
  }
  // The log, the check, the points and the multipliers all see the slash.
  q.Call = EntryModel::LogCall(f.Call);
  q.Band = f.Band;
  // Without a frequency source the record gets 0.
  q.Freq = road.Freq ? road.Freq(q.Band) : 0;
  q.Mode = f.Mode;
  q.RSTSent = f.RSTSent;
  q.SentExch = f.Sent;
  q.RSTRcvd = f.RSTRcvd;
  q.Note = in.Note;
  q.DXPrefix = in.DXPrefix;
  q.RcvdExch = f.Rcvd;
  // The record holds what the file holds: every text cut to its field.
  q = DecodeQSO(EncodeQSO(q).data());

  const ScoringContext& c = road.Ctx;
  // The exchange is normalized on the already cut text.
  q.RcvdExch = NormalizeRcvdExchange(c, q);
  // Mark holds S for S&P and C otherwise. A call the check found invalid is committed with
  // ContactPoints::Keep instead of being scored.
  q.Mark.assign(1, in.SPMode ? 'S' : 'C');

  // The log file first: a contact the file refused is shown and sent nowhere.
  if (LogIoResult written =
          CommitContact(c, q, in.CallValid ? ContactPoints::Score : ContactPoints::Keep, road.MultRows);
      !written) {
    // Nothing has been shown or sent yet, and r.Saved stays false.
    road.Dialogs.Error(Translate("Error writing QSO to log file!") + "\n" + written.error);
    return r;
  }
  road.Grid.ShowQSO(q, -1);
  // A failed team send is only reported; the contact stays in the log file and on the grid.
  if (road.Team.Connected() && !road.Team.NetAddQSO(q))
    road.Dialogs.Error(Translate("Error writing QSO to server! Check your network settings"));
  // A contact without the exchange the contest sends makes a Cabrillo line
  // no robot reads: the operator hears of it at the first such contact, not
  // when the log is sent.
  if (Trim(q.SentExch).empty() && SendsExchange(contest.Name) && FirstWithoutSentExchange(c.LogQSOs))
    road.Dialogs.Error(Translate("The contact was saved with an empty sent exchange.") + "\n" +
                       Translate("Cabrillo readers cannot read these lines.") + " " +
                       CheckStationSettingsText(contest, c.StationCFG));
  // From here the save counts as done, even after a team or warning message. The caller gets the
  // record as written and the time used for its ModTime and QSOId.
  r.Saved = true;
  r.QSO = q;
  r.When = t;
  return r;
}

}  // namespace quorva
