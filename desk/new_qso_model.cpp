/*
 * Implements the single-radio entry model. Operator edits, rig readings and key commands change
 * the state s_. Most public entry points hold a Publisher, so the copy that Snapshot hands out is
 * taken once, when the outermost call returns. A change of the call runs the analysis chain:
 * country, previous contacts, exchange prediction, log check, multiplier grid and worked-band
 * squares. Changes to the other fields mostly rewrite the keyer exchange file. Band and mode
 * changes may retune the rig and reset the default reports. Save passes the typed contact to
 * CommitEntryContact and, on success, clears the fields and fetches the next sent exchange. After
 * ContestChanged, the next FormActivate rebuilds the band and mode lists.
 */
#include "desk/new_qso_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "contests/exchange_to_send.h"
#include "contests/log_check.h"
#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/exchange_normalize.h"
#include "engine/ini_file.h"
#include "engine/locator.h"
#include "engine/log_totals.h"
#include "engine/numbers.h"
#include "engine/qso_points.h"
#include "engine/text_utils.h"
#include "engine/translate.h"
#include "platform/keyer/keyer_file_writer.h"
#include "platform/rig/rig_control.h"
#include "desk/rig_commands.h"
#include "desk/entry_road.h"
#include "engine/record_upkeep.h"

namespace quorva {

namespace {

// The empty contest that Contest returns while none is chosen, so callers can read its name and
// lists without a null check.
const TContest g_noContest;

// Contests that need no received exchange.
constexpr std::string_view kNoExchangeContests[] = {kDxpedition, kKdrWeek, kWff};
// Contests whose received exchange is typed from its start.
constexpr std::string_view kRcvdFromStart[] = {kIota,  kRusCupCw,         kRusCupDigi,      kRusCupSsb,
                                               kQvjn,  kVhfFieldDay,      kSouthDistrictCup};
// The same after the pause that ends the typing of a call.
constexpr std::string_view kRcvdFromStartAfterPause[] = {kIota, kRusCupCw, kRusCupSsb, kQvjn, kSouthDistrictCup};
// Digital modes keep the mode shown whatever the rig reports.
constexpr std::string_view kDigitalModes[] = {"RTTY", "PSK", "PSK31", "QPSK", "BPSK"};

// Exact, case-sensitive linear search over one of the fixed name tables above.
template <std::size_t N>
bool OneOf(std::string_view s, const std::string_view (&set)[N]) {
  return std::find(std::begin(set), std::end(set), s) != std::end(set);
}

// Formats two numbers into a 64-byte buffer; longer output is cut by snprintf. The padding that
// the width specifiers add is trimmed away.
std::string Trimmed(const char* fmt, double a, double b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return Trim(buf);
}

// Index of the first exact match, or -1 when the text is not in the list.
int IndexOf(const std::vector<std::string>& v, std::string_view s) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == s) return static_cast<int>(i);
  return -1;
}

// Pads on the left only, e.g. ("5", 3, '0') gives "005"; a string already n long or longer comes
// back unchanged.
std::string PadLeftTo(std::string s, std::size_t n, char c) {
  if (s.size() < n) s.insert(0, n - s.size(), c);
  return s;
}

}  // namespace

// Publishes the state once the outermost operation has finished.
// Also holds the keyer file's writes back until the action is over: they
// wake its thread once.
struct EntryModel::Publisher {
  // FillAbsentPorts must already have run, because hold_ is built from ports_.KeyerFile. The
  // destructor body runs before hold_ is destroyed, so the state is published before the held
  // keyer writes are released.
  explicit Publisher(EntryModel& m) : m_(m), hold_(m.ports_.KeyerFile) { ++m_.publishDepth_; }
  // Nested operations (Save calling NextSentExchange, say) raise the depth to 2 or more; only the
  // call that brings it back to 0 publishes.
  ~Publisher() {
    if (--m_.publishDepth_ == 0) m_.Publish();
  }
  EntryModel& m_;
  KeyerFileHold hold_;
};

// logPrevious_ gets a lambda that reads s_.Mode() at each call, so it always sees the current
// mode. The Publisher is taken only after FillAbsentPorts, since the Publisher reads the filled
// keyer port. The date is floored to the start of the UTC day.
EntryModel::EntryModel(EntryEnvironment env, EntryPorts ports, EntryRules rules)
    : env_(env), ports_(ports), rules_(rules), logPrevious_(env.LogQSOs, env.Contest, env.PrevQSOs, [this] { return s_.Mode(); }) {
  FillAbsentPorts(ports_, logPrevious_);
  // Creation: RUN, nothing typed, the lists to be built at the first activation.
  Publisher p(*this);
  SetSPMode(false);
  ports_.Team->SetSerialLocked(false);
  s_.Date = std::floor(Now());
}

// The published copy is the only state meant for other threads; it is read under the same mutex
// that Publish writes under.
EntryState EntryModel::Snapshot() const {
  std::lock_guard lock(publishedMutex_);
  return published_;
}

// Copies the whole state; it is called only when the publishing depth returns to zero.
void EntryModel::Publish() {
  std::lock_guard lock(publishedMutex_);
  published_ = s_;
}

// Hands out the pending request and leaves an empty one in its place, so each request is served
// once.
FocusRequest EntryModel::TakeFocus() { return std::exchange(focus_, FocusRequest{}); }

// Gathers the current contest, scoring, log, country lists, domestic list, station setup, previous
// contacts and log file name into the context the scoring helpers take.
ScoringContext EntryModel::Ctx() const {
  ContestSession& c = env_.Contest;
  return ScoringContext{Contest(),          c.Scoring,    env_.LogQSOs,   c.Countries, c.AltCountries,
                        c.DomesticList,     c.StationCFG, env_.PrevQSOs,  env_.LogFileName};
}

const TContest& EntryModel::Contest() const {
  return env_.Contest.CurrentContest ? *env_.Contest.CurrentContest : g_noContest;
}

// Uses the injected clock when there is one, otherwise a default UTC clock.
TDateTime EntryModel::Now() const { return ports_.UtcClock ? ports_.UtcClock->NowUtc() : UtcClock().NowUtc(); }

RigControl* EntryModel::Rig() const { return ports_.Rig ? ports_.Rig() : nullptr; }

// Needs the switch and a rig object, but not a rig that answers; RigFreq adds the readiness check.
bool EntryModel::RigOn() const { return env_.Switches.UseKelvado && Rig() != nullptr; }

// Empty when rig control is off, there is no rig, or the rig is not ready; otherwise whatever the
// rig reports, which may itself be empty.
std::optional<int32_t> EntryModel::RigFreq() const {
  if (!RigOn() || !Rig()->IsReady()) return std::nullopt;
  return Rig()->Freq();
}

// Called from PollRig only when a rig exists but is not ready, so Rig() is not null here.
void EntryModel::ShowRigLost() {
  // The band and mode shown stay: they are the operator's until the rig is
  // read again. A rig still connecting has not failed yet: no warning.
  s_.FreqText = "No CAT";
  s_.Caption = std::string(kEntryCaption);
  // A rig with no error yet still gets "No CAT" and the plain caption, but RigLost and the red
  // message stay unset.
  if (Rig()->LastError().empty()) return;
  s_.RigLost = true;
  // The message is replaced only when it does not already contain the lost-rig text, so repeated
  // polls leave it alone.
  if (const std::string lost = RigLostMessage(1); s_.Message.find(lost) == std::string::npos) s_.Message = lost;
  s_.MessageRed = true;
}

// Keeps the shown state and the auto-send settings, which the macros read, in step.
void EntryModel::SetSPMode(bool sp) {
  s_.SPMode = sp;
  env_.AutoSend.SPMode = sp;
}

// Backslashes become slashes, e.g. "DL\AB1CD" gives "DL/AB1CD"; the typed field itself is not
// changed.
std::string EntryModel::LogCall(const std::string& call) {
  std::string s = call;
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// Integer kHz with three decimals: 14025300 gives "14025.300", and -1500 gives "-1.500".
std::string EntryModel::FreqKHzText(int64_t hz) {
  const int64_t a = hz < 0 ? -hz : hz;
  return (hz < 0 ? "-" : "") + IntToStr(a / 1000) + "." + PadLeftTo(IntToStr(a % 1000), 3, '0');
}

// A short number is scaled by tens until it lands in a band. With a 20 m row of 14000000–14350000
// and no row covering the smaller values, 14025 becomes 140250, then 1402500, then 14025000, which
// is returned.
std::optional<int32_t> EntryModel::TypedFrequency(const TBandPlan& plan, double maxBandFreq, int64_t v) {
  // Multiplying by ten never reaches a band from zero or below; and once past
  // the top band it never comes back. Both end the search.
  if (v <= 0) return std::nullopt;
  while (true) {
    for (const TBandInfo& b : plan)
      if (b.StartFreq <= v && v <= b.EndFreq) return static_cast<int32_t>(v);
    if (static_cast<double>(v) > maxBandFreq) return std::nullopt;
    v *= 10;  // v is at most the top band's end here, so this stays far inside 64 bits
  }
}

// --- Keyer exchange file ----------------------------------------------------

void EntryModel::WriteKeyer(uint8_t event, bool withFields, bool callOnly) {
  if (!ports_.KeyerFile) return;
  KeyerIniContext ctx{Contest().Name, env_.Options.Properties.CWDigitSubst, env_.Contest.StationCFG.Call};
  if (!withFields)
    ports_.KeyerFile->WriteKeyerIni(ctx, "", "", "", "", "", "", event);
  else if (callOnly)
    ports_.KeyerFile->WriteKeyerIni(ctx, s_.Call, "", "", "", "", "", event);
  else
    ports_.KeyerFile->WriteKeyerIni(ctx, s_.Call, s_.RSTSent, s_.Sent, s_.RSTRcvd, s_.Rcvd, "", event);
}

// --- Fields -----------------------------------------------------------------

std::string& EntryModel::FieldRef(EntryField field) {
  // Every field not listed here, Call included, resolves to the call text.
  switch (field) {
    case EntryField::RSTSent:
      return s_.RSTSent;
    case EntryField::Sent:
      return s_.Sent;
    case EntryField::RSTRcvd:
      return s_.RSTRcvd;
    case EntryField::Rcvd:
      return s_.Rcvd;
    case EntryField::Note:
      return s_.Note;
    case EntryField::Time:
      return s_.Time;
    default:
      return s_.Call;
  }
}

// Unchanged text returns at once, so the change handlers run only on a real change. This also ends
// chains in which a handler assigns the same value back.
void EntryModel::Assign(EntryField field, const std::string& text) {
  std::string& f = FieldRef(field);
  if (f == text) return;
  f = text;
  if (field == EntryField::Call)
    CallChanged();
  else
    OtherFieldChanged(field);
}

void EntryModel::SetCall(const std::string& text) {
  Publisher p(*this);
  Assign(EntryField::Call, text);
}

void EntryModel::SetField(EntryField field, const std::string& text) {
  Publisher p(*this);
  Assign(field, text);
}

void EntryModel::OtherFieldChanged(EntryField field) {
  std::string& f = FieldRef(field);
  // A field that holds only a CR/LF pair is emptied; Time is exempt.
  if (field != EntryField::Time && f == "\r\n") f.clear();  // a pasted line end
  switch (field) {
    case EntryField::RSTSent:
      WriteKeyer(2);
      break;
    case EntryField::Sent:
      WriteKeyer(3);
      break;
    case EntryField::RSTRcvd:
      WriteKeyer(4);
      break;
    case EntryField::Rcvd:
      // During a call change the grid is rebuilt once, at the end of CallChanged, rather than here
      // as well.
      if (!callChanging_) ShowMults();
      WriteKeyer(5);
      break;
    default:
      break;
  }
}

// The struck-out flag follows every call; the keyer file is rewritten only when the text differs.
void EntryModel::SetOnFreq(const std::string& text, bool struckOut) {
  Publisher p(*this);
  s_.OnFreqStruckOut = struckOut;
  if (s_.OnFreqText == text) return;
  s_.OnFreqText = text;
  WriteKeyer(2);
}

// Clears every rig-related message and display, so nothing from the last poll stays on screen.
void EntryModel::RigControlOff() {
  Publisher p(*this);
  RemoveMessage(kMsgWrongBand);
  RemoveMessage(kMsgWrongMode);
  RemoveMessage(RigLostMessage(1));
  s_.RigLost = false;
  s_.MessageRed = false;
  s_.Caption = std::string(kEntryCaption);
  s_.FreqText.clear();  // no rig to answer: nothing to say about it
  s_.LastCQText.clear();
}

// --- Call analysis ----------------------------------------------------------

void EntryModel::CallChanged() {
  // Slow mode skips the keyer writes and the CR/LF clearing but still runs the analysis.
  const bool slow = env_.Options.Properties.SlowMode;
  // A leading backslash makes the text a chat line.
  if (!s_.Call.empty() && s_.Call[0] == '\\') return;
  if (!slow) {
    WriteKeyer(9, true, true);
    if (s_.Call == "\r\n") s_.Call.clear();
    if (s_.Call.empty()) s_.AutoCallSent = false;
    WriteKeyer(1);
  }
  // Text that parses as a number is a typed frequency (see CallCommand) and never triggers the
  // automatic call macro.
  if (!StrToFloatStrict(s_.Call)) AutoCall();
  RemoveCheckMessages();

  // The order matters: the prediction reads the previous-contacts listing, and the log check and
  // grid read the predicted exchange.
  const std::string call = LogCall(s_.Call);
  ports_.Windows->RenewDXInfo(call, Contest().UseWAE != 0);
  const TCountry country = LookUpCountry(call);
  ShowCountryInfo(call, country);
  s_.CallCountry = country;
  // The earlier contacts of this call come first: the prediction reads them.
  // The listing replaces the last one whole, so it is not emptied before.
  ports_.Previous->ShowPrevious(call);
  {
    // A predicted exchange changes the received field; its multipliers are
    // shown once, below, not once for it and once for the call.
    struct Changing {
      // Bound by reference to callChanging_, so resetting it clears the member itself.
      bool& flag;
      // The flag is cleared even if Predict leaves by an exception.
      ~Changing() { flag = false; }
    } changing{callChanging_ = true};
    Predict(call);
  }
  CheckDupe();
  ShowMults();
  UpdateQSOPic();
}

// The main country list is searched first. When that list is not empty, a match with a name in the
// alternative list replaces the first result.
TCountry EntryModel::LookUpCountry(const std::string& call) const {
  const ContestSession& c = env_.Contest;
  const TContest* contest = c.CurrentContest.get();
  TCountry found;
  FindCountry(c.Countries, contest, call, found);
  if (!c.Countries.Countries.empty()) {
    TCountry alt;
    FindCountry(c.AltCountries, contest, call, alt);
    if (!Trim(alt.Name).empty()) found = std::move(alt);
  }
  return found;
}

void EntryModel::ShowCountryInfo(const std::string& call, const TCountry& country) {
  CountryLabels& l = s_.Labels;
  // Calls shorter than two code points, or with no country found, blank every label.
  if (CpLength(call) < 2 || Trim(country.Name).empty()) {
    l = CountryLabels{};
    return;
  }
  l.Country = "[" + country.Cont + "] " + country.Name;
  l.ITU = country.ITU;
  l.CQ = country.CQ;
  const auto lat = StrToFloatAnySep(country.Lat), lon = StrToFloatAnySep(country.Long);
  if (!lat || !lon) return;  // a position that is no number leaves the rest as it was
  const DateTimeParts today = DecodeDateTime(Now());
  // The longitude is passed with its sign flipped. Both times are computed for today's UTC date.
  l.Sun = Trim(SunriseUTC(*lat, -*lon, today.Year, today.Month, today.Day)) + " / " +
          Trim(SunsetUTC(*lat, -*lon, today.Year, today.Month, today.Day));
  const TStationCFG& own = env_.Contest.StationCFG;
  const auto ownLat = StrToFloatAnySep(own.Lat), ownLon = StrToFloatAnySep(own.Long);
  if (!ownLat || !ownLon) return;
  const double d = GreatCircleDistance(*lat, *lon, *ownLat, *ownLon);
  // The first figure is the great-circle distance d, and the second is the fixed total minus d.
  l.Distance = Trimmed("%5.0f / %-5.0f km", d, 40074.1558891914 - d);
  const double b = Bearing(*ownLat, *ownLon, *lat, *lon);
  // Long path is the opposite heading, e.g. 250 gives 70 and 100 gives 280.
  const double longPath = b + 180 > 360 ? b - 180 : b + 180;
  l.Head = Trimmed("%3.0f / %-3.0f", b, longPath);
}

// PredictedRcvd returns nothing when the operator typed the field or there is no guess. Otherwise
// the guess goes through Assign, so the received field's keyer write still happens.
void EntryModel::Predict(const std::string& call) {
  if (auto rcvd = PredictedRcvd(Ctx(), rules_.GuessExchange, call, s_.RcvdTyped, s_.Rcvd))
    Assign(EntryField::Rcvd, *rcvd);
}

// Keeps the result, validity and colour for AutoCall, Save and the call box; the message text is
// edited in place.
void EntryModel::CheckDupe() {
  const CallCheck check = CheckEntryCall(Ctx(), LogCall(s_.Call), s_.Band(), s_.Mode(), Now());
  s_.CheckResult = check.Result;
  s_.CallValid = check.Valid;
  s_.CallColor = check.Colour;
  ShowCallCheck(check, s_.Message, s_.MessageRed);
}

// Rebuilds the grid from all seven fields plus the current band and mode selections.
void EntryModel::ShowMults() {
  s_.MultRows = BuildMultRows(Ctx(), rules_, {s_.Call, s_.Band(), s_.Mode(), s_.RSTSent, s_.Sent, s_.RSTRcvd, s_.Rcvd},
                              s_.Bands.size(), s_.BandIndex, s_.ModeIndex, Now());
}

// One square per contest band, capped at kBandSquares. A square is marked for each previous
// contact in the current mode whose band maps into that range.
void EntryModel::UpdateQSOPic() {
  const std::size_t n = std::min(s_.Bands.size(), kBandSquares);
  s_.WorkedBands.assign(n, false);
  const std::string mode = s_.Mode();
  for (const TQSOData& q : env_.PrevQSOs) {
    if (q.Mode != mode) continue;
    const int32_t b = ContestBandIndex(Contest(), q.Band);
    if (b >= 0 && static_cast<std::size_t>(b) < n) s_.WorkedBands[static_cast<std::size_t>(b)] = true;
  }
}

// Fires at most once per call. AutoCallSent is set as soon as the length threshold is reached,
// even when the check blocked the macro, so a call that turns valid later sends nothing. Emptying
// the call resets the flag.
void EntryModel::AutoCall() {
  const AutoSendSettings& a = env_.AutoSend;
  if (!ports_.Macros->Available()) return;  // automatic sending is not enabled without a player
  if (!a.ESMEnabled || !a.MacrosAutostart || s_.SPMode) return;
  if (static_cast<int64_t>(CpLength(s_.Call)) < a.MacrosAutostartChars) return;
  // The check result is still that of the previous keystroke.
  if (s_.CheckResult == kQSOValid && !s_.AutoCallSent) ports_.Macros->SendMacro(a.MacroCallAuto);
  s_.AutoCallSent = true;
}

void EntryModel::RemoveMessage(std::string_view text) { RemoveMessageText(s_.Message, text); }

void EntryModel::RemoveCheckMessages() { quorva::RemoveCheckMessages(s_.Message); }

// Leaving the call field refreshes the previous-contacts listing, writes an event-only keyer
// record and runs the prediction again for the final call.
void EntryModel::CallExit() {
  Publisher p(*this);
  const std::string call = LogCall(s_.Call);
  ports_.Previous->ShowPrevious(call);
  WriteKeyer(8, false);
  Predict(call);
}

// Refreshes the partial-call list for the call, the current band and the current mode.
void EntryModel::MasterDTATimer() {
  Publisher p(*this);
  ports_.Windows->UpdatePartialCalls(LogCall(s_.Call), s_.Band(), s_.Mode());
}

// Asks the team server for a serial lock only when connected, not locked by macros, not already
// locked, and locking is allowed. The argument is 1 in S&P and 0 in RUN.
void EntryModel::RcvdEnter() {
  TeamLink& t = *ports_.Team;
  if (t.Connected() && !t.LockByMacros() && !t.SerialLocked() && t.AllowSerialLock())
    t.NetLockSerial(s_.SPMode ? 1 : 0);
}

// --- Activation, rig, band and mode -----------------------------------------

void EntryModel::RestoreRunState() {
  Publisher p(*this);
  SetSPMode(env_.AutoSend.SPMode);
}

void EntryModel::FormActivate(bool active) {
  Publisher p(*this);
  env_.Options.Properties.EntryLayoutReady = true;
  // The cluster page follows the band on every activation; the list setup below runs only while
  // SetupPending is set.
  if (env_.Options.Properties.ClusterAutoSwitch) ports_.Windows->SelectClusterPage(s_.Band());
  if (!s_.SetupPending) return;
  const TContest& contest = Contest();
  // Modes come first, so ModeChange sets the default reports before the band list exists.
  if (s_.Modes.empty()) {
    s_.Modes = contest.Modes;
    s_.ModeIndex = s_.Modes.empty() ? -1 : 0;
    ModeChange(false);
  }
  if (s_.Bands.empty()) {
    s_.Bands = contest.Bands;
    s_.BandIndex = s_.Bands.empty() ? -1 : 0;
    // Returns to the band used last, if the new contest has it.
    if (int i = IndexOf(s_.Bands, s_.LastBand); i >= 0) s_.BandIndex = i;
    s_.MultHeader.clear();
    for (std::string b : s_.Bands) {
      RemoveMessageText(b, "m");
      s_.MultHeader.push_back(b);
    }
    // Stored indexes count only where the file has them.
    auto stored = [&](const char* key, int count, int& index) {
      if (!ports_.MainIni || !ports_.MainIni->ValueExists(kEntrySection, key)) return;
      const int32_t v = ports_.MainIni->ReadInteger(kEntrySection, key, 0);
      index = v >= 0 && v < count ? v : (count > 0 ? 0 : -1);
    };
    stored("Band", static_cast<int>(s_.Bands.size()), s_.BandIndex);
    stored("Mode", static_cast<int>(s_.Modes.size()), s_.ModeIndex);
    SyncMultsBoxes();
    ports_.Windows->UpdateMults();
  }
  s_.WorkedBands.assign(std::min(s_.Bands.size(), kBandSquares), false);
  // Reads the rig once so the new lists follow it.
  if (RigOn()) PollRig(active);
  // Every setup starts in RUN.
  SetSPMode(false);
  // One placeholder row per contest multiplier, with a blank mark per band, until the first
  // analysis fills the grid.
  s_.MultRows.assign(static_cast<std::size_t>(std::max(0, contest.MultCount)),
                     MultGridRow{"???", std::vector<MultMark>(s_.Bands.size(), MultMark::Blank)});
  s_.SetupPending = false;
}

// Empties the lists and sets SetupPending, so the next FormActivate rebuilds them from the new
// contest.
void EntryModel::ContestChanged() {
  Publisher p(*this);
  s_.Bands.clear();
  s_.Modes.clear();
  s_.BandIndex = s_.ModeIndex = -1;
  s_.SetupPending = true;
}

void EntryModel::SessionSetup() {
  Publisher p(*this);
  NextSentExchange();
  WriteKeyer(6);
  WriteKeyer(10, false);
}

// Without a contest the sent field stays as it is. GetSentExchange gets the link state and a
// callback that asks the server for a serial.
void EntryModel::NextSentExchange() {
  Publisher p(*this);
  TeamLink& team = *ports_.Team;
  if (env_.Contest.CurrentContest)
    Assign(EntryField::Sent, GetSentExchange(Ctx(), s_.Band(), team.Connected(), [&team] { team.NetRequestSerial(); }));
}

// A Publisher is taken only when the field will change, so a call that changes nothing publishes
// nothing.
void EntryModel::OwnSerialWhenTheServerIsSilent() {
  if (!env_.Contest.CurrentContest || !Trim(s_.Sent).empty()) return;
  const std::optional<std::string> own = OwnExchangeWhereTheServerIsAsked(Ctx(), s_.Band());
  if (!own) return;
  Publisher p(*this);
  Assign(EntryField::Sent, *own);
}

// ExchangeOfServerSerial decides whether this contest takes the server's serial; when it says no,
// nothing changes.
void EntryModel::TakeServerSerial(const std::string& serial) {
  if (!env_.Contest.CurrentContest) return;
  const std::optional<std::string> text = ExchangeOfServerSerial(Ctx(), s_.Band(), serial);
  if (!text) return;
  Publisher p(*this);
  Assign(EntryField::Sent, *text);
}

// The logged fields go in first. RcvdTyped is set before CallChanged, so the prediction cannot
// overwrite the logged received exchange.
void EntryModel::LoadForEdit(const TQSOData& q) {
  Publisher p(*this);
  Assign(EntryField::Sent, q.SentExch);
  Assign(EntryField::Rcvd, q.RcvdExch);
  Assign(EntryField::RSTSent, q.RSTSent);
  Assign(EntryField::RSTRcvd, q.RSTRcvd);
  Assign(EntryField::Note, q.Note);
  s_.RcvdTyped = true;
  // The analysis runs even when the field already held this call.
  s_.Call = q.Call;
  CallChanged();
}

// Remembers what was last given to the multipliers window, so PollRig can tell when that window is
// behind.
void EntryModel::SyncMultsBoxes() {
  s_.MultsBand = s_.BandIndex;
  s_.MultsMode = s_.ModeIndex;
  ports_.Windows->SyncMultsBoxes(s_.BandIndex, s_.ModeIndex);
}

// Returns early for a rig that is not ready. A rig that answers again clears the lost state. A
// missing rig or unknown frequency counts as f = 0.
void EntryModel::PollRig(bool /*active*/) {
  Publisher p(*this);
  const TProperties& props = env_.Options.Properties;
  RigControl* rig = Rig();
  if (rig && !rig->IsReady()) {
    ShowRigLost();
    return;
  }
  if (s_.RigLost) {
    s_.RigLost = false;
    RemoveMessage(RigLostMessage(1));
    s_.MessageRed = false;
  }
  const int64_t f = rig ? rig->Freq().value_or(0) : 0;
  const int64_t cq = env_.Switches.CQFreq;
  // In RUN, moving more than the limit from the CQ frequency switches to S&P. With a CQ at
  // 14025000 and a limit of 500, a rig at 14026000 is 1000 away and switches.
  if (props.AutoSwitchToSP && !s_.SPMode && std::llabs(f - cq) > props.AutoSwitchToSPHz) {
    SetSPMode(true);
    ports_.Windows->RunStateSwitched(true);
  }
  if (f != 0) ports_.Windows->RequestSpotFreq(static_cast<int32_t>(f));

  const std::optional<int32_t> rigMode = rig ? rig->Mode() : std::nullopt;
  const RigSelection found =
      SelectFromRig(env_.BandPlan.BandPlan, f, rigMode, OneOf(s_.Mode(), kDigitalModes), s_.Bands, s_.Modes,
                    s_.BandIndex, s_.ModeIndex, s_.Message, s_.MessageRed);
  // ModeChange clears RigModeSync. RetuneAllowed stays set until the next BandChange, which may
  // then retune.
  if (found.Band) s_.RetuneAllowed = true;
  if (found.Mode) s_.RigModeSync = true;

  // Also while another window has the keyboard (the operator turned the
  // rig's knob with the main bar in front): the reports of the new mode must
  // be in the fields before the next contact is saved.
  if ((s_.RigModeSync || s_.RetuneAllowed) && (s_.MultsBand != s_.BandIndex || s_.MultsMode != s_.ModeIndex)) {
    SyncMultsBoxes();
    ModeChange(true);
  }

  const std::string mode = s_.Mode();
  const int32_t width = mode == "CW"    ? props.SpotWidthCW
                        : mode == "SSB"  ? props.SpotWidthSSB
                        : mode == "RTTY" ? props.SpotWidthRTTY
                                         : props.SpotWidthOther;
  // The on-frequency tolerance is half the spot width of the current mode; modes other than CW,
  // SSB and RTTY use the "other" width.
  s_.OnFreqTolerance = width / 2;
  s_.Caption = std::string(kEntryCaption);
  s_.FreqText = FreqKHzText(f);
  if (ports_.Team->Connected()) {
    const int64_t a = f < 0 ? -f : f;
    // e.g. 14025300 is sent as "  14025.300 - " followed by the PC name, with the kHz part padded
    // to seven characters.
    ports_.Team->NetSendFreq(PadLeftTo(IntToStr(f / 1000), 7, ' ') + "." + PadLeftTo(IntToStr(a % 1000), 3, '0') +
                             " - " + ports_.Team->PCName());
  }
  // "No CAT" replaces the "0.000" set above, and the last CQ text is dropped.
  if (f == 0) {
    s_.FreqText = "No CAT";
    s_.LastCQText.clear();
  }
}

// An index outside the list selects no mode (-1).
void EntryModel::SelectMode(int index, bool withSender) {
  Publisher p(*this);
  s_.ModeIndex = index >= 0 && index < static_cast<int>(s_.Modes.size()) ? index : -1;
  ModeChange(withSender);
}

void EntryModel::ModeChange(bool withSender) {
  const std::string mode = s_.Mode();
  // The rig is told the mode only while RigModeSync is set; rig types containing "FT-" get the
  // name with a leading "#".
  if (RigOn() && s_.RigModeSync) {
    std::string type = Rig()->RigType();
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char ch) { return std::toupper(ch); });
    const std::string name = type.find("FT-") != std::string::npos ? "#" + mode : mode;
    Rig()->SetMode(RigModeOfMode(name, Rig()->Freq().value_or(0)), nullptr);
  }
  // Both reports are reset to the mode's defaults, replacing anything typed.
  Assign(EntryField::RSTRcvd, DefaultRST(mode));
  Assign(EntryField::RSTSent, DefaultRST(mode));
  RemoveCheckMessages();
  if (withSender) {
    CheckDupe();
    ports_.Windows->UpdatePartialCalls(LogCall(s_.Call), s_.Band(), mode);
    ShowMults();
  }
  s_.RigModeSync = false;
  SyncMultsBoxes();
  UpdateQSOPic();
}

// An index outside the list selects no band (-1).
void EntryModel::SelectBand(int index) {
  Publisher p(*this);
  s_.BandIndex = index >= 0 && index < static_cast<int>(s_.Bands.size()) ? index : -1;
  BandChange();
}

void EntryModel::BandChange() {
  const std::string band = s_.Band();
  TBandPlan& plan = env_.BandPlan.BandPlan;
  const int planIndex = PlanBandIndex(plan, band);
  TBandInfo* row = planIndex < 0 ? nullptr : &plan[static_cast<std::size_t>(planIndex)];
  // Retunes to the plan row's last frequency only when retuning is allowed and the band is in the
  // plan.
  if (RigOn() && s_.RetuneAllowed && row) SetRigFreq(*Rig(), row->LastFreq, nullptr);
  if (env_.Options.Properties.ClusterAutoSwitch) ports_.Windows->SelectClusterPage(band);
  RemoveCheckMessages();
  CheckDupe();
  const std::string& name = Contest().Name;
  // These contests get a new sent exchange for the band; kVhfFieldDay also asks again after
  // SyncMultsBoxes.
  const bool perBandExchange = name == kVhfChampFo || name == kVhfFieldDay;
  const ScoringContext c = Ctx();
  auto request = [this] { ports_.Team->NetRequestSerial(); };
  if (perBandExchange) Assign(EntryField::Sent, GetSentExchange(c, band, ports_.Team->Connected(), request));
  ports_.Windows->UpdatePartialCalls(LogCall(s_.Call), band, s_.Mode());
  if (!band.empty()) s_.LastBand = band;
  // A band left without retuning keeps its last frequency: storing 0 there
  // would tune the rig to 0 Hz on the next return to the band.
  s_.RetuneAllowed = false;
  SyncMultsBoxes();
  if (name == kVhfFieldDay) Assign(EntryField::Sent, GetSentExchange(c, band, ports_.Team->Connected(), request));
  // The needed-here marks of the multiplier grid follow the band.
  ShowMults();
}

void EntryModel::ToggleRunSP() {
  Publisher p(*this);
  SetSPMode(!s_.SPMode);
}

// Tunes back to the marked CQ frequency when there is one and rig control is on, and returns to
// RUN.
void EntryModel::LastCQClick() {
  Publisher p(*this);
  if (RigOn() && env_.Switches.CQFreq > 0) SetRigFreq(*Rig(), env_.Switches.CQFreq, nullptr);
  if (s_.SPMode) {
    SetSPMode(false);
    ports_.Windows->RunStateSwitched(false);
  }
}

// --- Keys -------------------------------------------------------------------

bool EntryModel::CallCommand() {
  Publisher p(*this);
  if (!s_.Call.empty() && s_.Call[0] == '\\') {
    ports_.Team->NetSendChat("<" + ports_.Team->PCName() + ">:" + s_.Call.substr(1));
    Assign(EntryField::Call, "");
    return true;
  }
  if (RigOn()) {
    if (auto v = StrToInt64Strict(s_.Call)) {
      if (auto hz = TypedFrequency(env_.BandPlan.BandPlan, env_.BandPlan.MaxBandFreq, *v))
        Rig()->SetFreq(*hz, nullptr);
      Assign(EntryField::Call, "");
      return true;
    }
  }
  return false;
}

// Returns whether Enter goes on as Space. "?" asks for the call. Empty in RUN sends CQ and marks
// the frequency. Empty in S&P sends the own call. A call in RUN sends the answer or dupe macro. A
// valid call in S&P sends the own call. While the team transmits, only the keying is skipped.
bool EntryModel::CallEnter() {
  Publisher p(*this);
  const AutoSendSettings& a = env_.AutoSend;
  bool space = true;
  if (AutoSendOn()) {
    // While another station of the team transmits nothing is keyed; the rest goes on.
    const bool busy = ports_.Team->TXBusy();
    auto send = [&](uint16_t n) {
      if (!busy) ports_.Macros->SendMacro(n);
    };
    const std::string call = Trim(s_.Call);
    if (call == "?") {
      Assign(EntryField::Call, "");
      send(a.MacroAskCall);
      return false;
    }
    if (call.empty() && !s_.SPMode) {
      send(a.MacroCQ);
      MarkCQFreq();
      space = false;
    } else if (call.empty()) {
      send(a.MacroMyCall);
    } else if (!s_.SPMode) {
      if (s_.CheckResult == kQSOValid)
        send(a.MacrosAutostart ? a.MacroAnswerAuto : a.MacroAnswer);
      else
        send(a.MacrosAutostart ? a.MacroDupeAuto : a.MacroDupe);
    } else if (s_.CheckResult == kQSOValid) {
      send(a.MacroMyCall);
    }
  }
  return space && a.EnterMovesToRcvd;
}

// The received field gets the keyboard, with the cursor at its start for the contests listed in
// kRcvdFromStart.
void EntryModel::CallSpace() {
  focus_ = {EntryField::Rcvd, OneOf(Contest().Name, kRcvdFromStart)};
}

// While the team transmits, the key does nothing, not even a save. Without auto-send, Enter only
// saves when that option is on.
void EntryModel::RcvdReturn() {
  Publisher p(*this);
  if (ports_.Team->TXBusy()) return;
  const AutoSendSettings& a = env_.AutoSend;
  if (AutoSendOn()) {
    // An empty exchange (except in kDxpedition) or one containing '?' asks for the number, and the
    // contact is not saved.
    if ((s_.Rcvd.empty() && Contest().Name != kDxpedition) || s_.Rcvd.find('?') != std::string::npos) {
      ports_.Macros->SendMacro(a.MacroAskNR);
      return;
    }
    ports_.Macros->SendMacro(s_.SPMode ? a.MacroSentNo : a.MacroCFM);
  }
  if (a.EnterSavesQSO) Save();
}

bool EntryModel::AutoSendOn() const { return env_.AutoSend.ESMEnabled && ports_.Macros->Available(); }

void EntryModel::SendMacro(uint16_t n) { ports_.Macros->SendMacro(n); }

// The frequency kept here is what PollRig's automatic S&P switch and LastCQClick compare and
// return to. The CQ spot is added only with its option.
void EntryModel::MarkCQFreq() {
  Publisher p(*this);
  if (!RigOn()) return;
  // A rig that does not answer has no frequency to mark or to go back to.
  const std::optional<int32_t> f = RigFreq();
  if (!f) return;
  if (env_.Options.Properties.MarkCQFreq) ports_.Windows->AddCQSpot();
  env_.Switches.CQFreq = *f;
  s_.LastCQText = FreqKHzText(env_.Switches.CQFreq);
}

void EntryModel::SetTypeAhead(bool on) {
  Publisher p(*this);
  s_.CallColor = on ? CallColour::TypeAhead : CallColour::Window;
}

void EntryModel::AutoCallTerminated() {
  focus_ = {EntryField::Rcvd, OneOf(Contest().Name, kRcvdFromStartAfterPause)};
}

// Without a readable frequency the fields are kept and false is returned; otherwise the spot is
// added and the entry cleared.
bool EntryModel::SpotCall() {
  Publisher p(*this);
  RigControl* rig = Rig();
  const std::optional<int32_t> f = rig ? rig->Freq() : std::nullopt;
  if (!f) return false;
  ports_.Windows->AddSpot(FormatSpotLine(s_.Call, EntryTimeTextPlain(Now()), env_.Contest.StationCFG.Call, *f), true);
  Clear();
  return true;
}

std::optional<std::string> EntryModel::ClusterDXLine() const {
  RigControl* rig = Rig();
  const std::optional<int32_t> f = rig ? rig->Freq() : std::nullopt;
  if (!f) return std::nullopt;
  // e.g. 14025300 gives "DX 14025.3" followed by the call.
  return "DX " + FormatFixed(*f / 1000.0, 1) + " " + s_.Call;
}

void EntryModel::SetBandText(const std::string& text) {
  Publisher p(*this);
  // Unknown band text selects no band, while unknown mode text below keeps the current mode.
  s_.BandIndex = IndexOf(s_.Bands, text);
}

void EntryModel::SetModeText(const std::string& text) {
  Publisher p(*this);
  if (const int i = IndexOf(s_.Modes, text); i >= 0) s_.ModeIndex = i;
}

// Takes the text after the first '-' of the on-frequency spot, trimmed, as the call, which runs
// the full analysis.
void EntryModel::SpotToCall() {
  Publisher p(*this);
  const std::size_t dash = s_.OnFreqText.find('-');
  if (dash == std::string::npos) return;
  Assign(EntryField::Call, Trim(CpCopy(s_.OnFreqText.substr(dash + 1), 1, 25)));
}

void EntryModel::DateTick() {
  Publisher p(*this);
  // After the contest, the date is the operator's and the clock no longer moves it.
  if (!env_.Switches.PostContest) s_.Date = std::floor(Now());
}

// --- Save and clear ---------------------------------------------------------

bool EntryModel::Save() {
  TeamLink& team = *ports_.Team;
  // The serial the server hands out is the one logged; without any answer
  // from it the station's own, never an empty exchange.
  team.AwaitSerial();
  // Runs before p is taken, so a filled-in own serial publishes by itself.
  if (team.MayAwaitServerSerial()) OwnSerialWhenTheServerIsSilent();
  Publisher p(*this);
  EntryDialogs& dialogs = *ports_.Dialogs;

  EntryContact in;
  in.Fields = {s_.Call, s_.Band(), s_.Mode(), s_.RSTSent, s_.Sent, s_.RSTRcvd, s_.Rcvd};
  in.Note = s_.Note;
  in.DXPrefix = s_.CallCountry.Prefix;
  in.CallValid = s_.CallValid;
  in.SPMode = s_.SPMode;
  in.PostContest = env_.Switches.PostContest;
  in.Date = s_.Date;
  in.Time = s_.Time;
  const ScoringContext c = Ctx();
  // The frequency comes from the rig when it answers, otherwise from the start of the shown band.
  const EntryRoad road{c, rules_.MultRows, dialogs, *ports_.Grid, team, kNoExchangeContests,
                       [this](const std::string& band) {
                         // Without an answering rig, as with rig control off:
                         // the band shown and its start, never a stale 0.
                         if (const std::optional<int32_t> f = RigFreq()) return *f;
                         return GetStartFreq(env_.BandPlan.BandPlan, band);
                       }};
  const EntrySaveResult saved = CommitEntryContact(in, road, Now());
  if (!saved.Saved) {
    // On refusal the fields stay and the keyboard goes to the field the road names, if any.
    if (saved.Focus != EntryField::None) focus_ = {saved.Focus};
    return false;
  }
  const TQSOData& q = saved.QSO;
  const TDateTime t = saved.When;

  WriteKeyer(7);
  // In S&P the worked station is put on the band map at the logged frequency, truncated to whole
  // units.
  if (env_.Options.Properties.PutWkdToBandMap && s_.SPMode)
    ports_.Windows->AddSpot(
        FormatSpotLine(s_.Call, EntryTimeTextPlain(t), env_.Contest.StationCFG.Call, std::trunc(q.Freq)), true);
  ports_.Windows->UpdateMults();
  c.Scoring.Stat.DifCalls = IntToStr(ShownDistinctCalls(c));
  ports_.Windows->RefreshStats();
  // The first contact of the log also applies the log colours.
  if (env_.LogQSOs.size() == 1) ports_.Windows->ApplyLogColors();

  Assign(EntryField::Call, "");
  Assign(EntryField::Rcvd, "");
  ports_.Previous->ClearList();
  env_.DeletedQSOs.clear();
  Clear();
  // A connected station that may not hold a lock releases the serial after each contact.
  if (team.Connected() && !team.AllowSerialLock()) {
    team.NetLockSerial(0);
    team.SetSerialLocked(false);
  }
  // Asked after Clear, so the exchange is the one for the current band.
  Assign(EntryField::Sent, GetSentExchange(Ctx(), s_.Band(), team.Connected(), [&team] { team.NetRequestSerial(); }));
  ports_.Windows->ContactSaved();
  // After the contest, the time is typed per contact, so the keyboard goes there.
  focus_ = {env_.Switches.PostContest ? EntryField::Time : EntryField::Call};
  s_.RcvdTyped = false;
  s_.AutoCallSent = false;
  ports_.Windows->StartSpotUpdate();
  if (env_.Switches.UseBandMaster) ports_.Windows->RefreshBandMap();
  return true;
}

// Emptying the call runs the analysis of an empty call. The reports return to the mode's defaults.
// RcvdTyped is reset so prediction resumes, and CheckResult is reset so the next AutoCall does not
// see this contact's result.
void EntryModel::Clear() {
  Publisher p(*this);
  Assign(EntryField::Call, "");
  Assign(EntryField::Rcvd, "");
  const std::string rst = DefaultRST(s_.Mode());
  Assign(EntryField::RSTRcvd, rst);
  Assign(EntryField::RSTSent, rst);
  Assign(EntryField::Note, "");
  ports_.Previous->ClearList();
  env_.PrevQSOs.clear();
  focus_ = {EntryField::Call};
  s_.RcvdTyped = false;
  s_.CallColor = CallColour::Window;
  s_.CheckResult = 0;
  WriteKeyer(8, false);
  s_.AutoCallSent = false;
}

}  // namespace quorva
