#include "desk/new_qso_2r_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "contests/exchange_to_send.h"
#include "contests/log_check.h"
#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/ini_file.h"
#include "engine/log_totals.h"
#include "engine/numbers.h"
#include "engine/text_utils.h"
#include "platform/cw_keyboard/cw_keyboard.h"
#include "platform/cw_buffer/keyer_char_buffer.h"
#include "platform/keyer/keyer_file_writer.h"
#include "platform/keyer_messages/keyer_messages.h"
#include "platform/rig/rig_control.h"
#include "platform/voice_keyer/voice_keyer.h"
#include "desk/entry_road.h"
#include "desk/rig_commands.h"
#include "engine/record_upkeep.h"

namespace quorva {

namespace {

const TContest g_noContest;

// Only this contest saves an empty received exchange without asking here.
constexpr std::string_view kNoExchangeContests[] = {kDxpedition};
// Contests whose received exchange is typed from its start.
constexpr std::string_view kRcvdFromStart[] = {kIota, kRusCupCw, kRusCupSsb, kQvjn, kSouthDistrictCup};
// Modes whose mode box the rig does not set, and that the rig's mode is not set for.
constexpr std::string_view kDigitalModes[] = {"RTTY", "PSK", "PSK31"};
constexpr std::string_view kPhoneModes[] = {"SSB", "FM", "Phone"};

// Keyer message codes beside the macro numbers.
constexpr uint32_t kSwitchTXCode = 35;

template <std::size_t N>
bool OneOf(std::string_view s, const std::string_view (&set)[N]) {
  return std::find(std::begin(set), std::end(set), s) != std::end(set);
}

int IndexOf(const std::vector<std::string>& v, std::string_view s) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == s) return static_cast<int>(i);
  return -1;
}

int Clamp12(int n) { return n == 2 ? 2 : 1; }

bool CallChar(char ch) { return ch == '/' || std::isalnum(static_cast<unsigned char>(ch)); }

}  // namespace

TwoRadioModel::TwoRadioModel(EntryEnvironment env, TwoRadioPorts ports, EntryRules rules)
    : env_(env),
      ports_(std::move(ports)),
      rules_(rules),
      logPrevious_(env.LogQSOs, env.Contest, env.PrevQSOs, [this] { return s_.Cur().Mode(); }) {
  FillAbsentPorts(ports_.Entry, logPrevious_);
  // Creation: both radios in RUN until the stored tags are back, radio 1
  // current and transmitting.
  s_.Radio(1).Caption = std::string(kLeftCaption);
  s_.Radio(2).Caption = std::string(kRightCaption);
  s_.Date = std::floor(Now());
}

RadioFocus TwoRadioModel::TakeFocus() { return std::exchange(focus_, RadioFocus{}); }

ScoringContext TwoRadioModel::Ctx() const {
  ContestSession& c = env_.Contest;
  return ScoringContext{Contest(),      c.Scoring,    env_.LogQSOs,  c.Countries, c.AltCountries,
                        c.DomesticList, c.StationCFG, env_.PrevQSOs, env_.LogFileName};
}

const TContest& TwoRadioModel::Contest() const {
  return env_.Contest.CurrentContest ? *env_.Contest.CurrentContest : g_noContest;
}

TDateTime TwoRadioModel::Now() const {
  return ports_.Entry.UtcClock ? ports_.Entry.UtcClock->NowUtc() : UtcClock().NowUtc();
}

RigControl* TwoRadioModel::Rig(int n) const { return ports_.Rigs ? ports_.Rigs(Clamp12(n)) : nullptr; }

void TwoRadioModel::TuneRig(int n, int32_t hz) {
  if (ports_.SetFreq) {
    ports_.SetFreq(Clamp12(n), hz);
    return;
  }
  if (RigControl* rig = Rig(n)) rig->SetFreq(hz, nullptr);
}

bool TwoRadioModel::PhoneMode(const std::string& mode) const { return OneOf(mode, kPhoneModes); }

void TwoRadioModel::Broadcast(uint16_t msg, uint32_t wParam) {
  if (KeyerMessages* m = Get(ports_.Messages); m && msg != 0) m->Broadcast(msg, wParam, 0, nullptr);
}

// --- Keyer exchange file ----------------------------------------------------

void TwoRadioModel::WriteKeyer(uint8_t event, bool withFields, bool callOnly) {
  KeyerFileWriter* file = ports_.Entry.KeyerFile;
  if (!file) return;
  const KeyerIniContext ctx{Contest().Name, env_.Options.Properties.CWDigitSubst, env_.Contest.StationCFG.Call};
  const RadioState& r = s_.Cur();
  if (!withFields)
    file->WriteKeyerIni(ctx, "", "", "", "", "", "", event);
  else if (callOnly)
    file->WriteKeyerIni(ctx, r.Call, "", "", "", "", "", event);
  else if (event == 1) {
    // Only the call's own event carries the reports: this window has no report fields.
    const std::string rst = DefaultRST(r.Mode());
    file->WriteKeyerIni(ctx, r.Call, rst, r.Sent, rst, r.Rcvd, "", event);
  } else {
    file->WriteKeyerIni(ctx, r.Call, "", r.Sent, "", r.Rcvd, "", event);
  }
}

// --- Radios and focus -------------------------------------------------------

void TwoRadioModel::SelectRadio(int n) {
  s_.CurRadio = Clamp12(n);
  const RadioState& r = s_.Cur();
  const std::string call = EntryModel::LogCall(r.Call);
  ports_.Entry.Windows->RenewDXInfo(call, Contest().UseWAE != 0);
  ports_.Entry.Windows->UpdatePartialCalls(call, r.Band(), r.Mode());
}

void TwoRadioModel::EnterRadio(int n) {
  SelectRadio(n);
  // Each radio keeps its own RUN/S&P; the one the macros read is the current radio's.
  env_.AutoSend.SPMode = s_.Cur().SPTag;
  CallChanged();
}

void TwoRadioModel::FieldEntered(RadioFocus f) {
  f.AtStart = false;
  const RadioFocus prev = s_.Focused;
  if (f.Radio != 1 && f.Radio != 2) {
    s_.Focused = {};
    return;
  }
  if (prev == f) return;
  if (prev.Radio != 0 && prev.Radio != f.Radio) s_.LastFocus = prev;
  s_.Focused = f;
  RadioState& r = s_.Radio(f.Radio);
  // The operator's own choice in a box reaches the rig.
  if (f.Field == RadioField::Band) r.BandFromRig = false;
  if (f.Field == RadioField::Mode) r.ModeFromRig = false;
  if (prev.Radio != f.Radio || s_.CurRadio != f.Radio)
    EnterRadio(f.Radio);
  else if (f.Field == RadioField::Band || f.Field == RadioField::Mode)
    SelectRadio(f.Radio);
}

void TwoRadioModel::ChangeRXFocus() {
  if (s_.Focused.Radio == 0) return;
  // The window moves the keyboard; entering the field selects its radio.
  focus_ = s_.LastFocus;
  s_.LastFocus = s_.Focused;
}

void TwoRadioModel::EndPendingRXSwitch() {
  if (!s_.PendingRXSwitch) return;
  s_.PendingRXSwitch = false;
  ChangeRXFocus();
}

void TwoRadioModel::SwitchTXRadio() {
  WriteKeyer(9, true, true);
  if (!PhoneMode(s_.Cur().Mode())) Broadcast(ports_.Ids.CWMsgId, kSwitchTXCode);
  s_.TXRadio = s_.CurRadio;
  // The keyer programs have already been told; the CW keyboard program may be missing.
  if (CwKeyboard* k = Get(ports_.CwKeyboardProgram)) k->SetTransmitRadio(s_.TXRadio - 1, nullptr);
}

// --- Call analysis ----------------------------------------------------------

void TwoRadioModel::CallChanged() {
  // The call and what follows from it reach the keyer file in one rewrite.
  const KeyerFileHold hold(ports_.Entry.KeyerFile);
  RadioState& r = s_.Cur();
  if (s_.CurRadio == s_.TXRadio) WriteKeyer(9, true, true);
  if (r.Call == "\r\n") r.Call.clear();
  if (r.Call.empty()) s_.AutoCallSent = false;
  WriteKeyer(1);
  if (!StrToFloatStrict(r.Call)) AutoCall();
  RemoveCheckMessages(s_.Message);

  const std::string call = EntryModel::LogCall(r.Call);
  ports_.Entry.Windows->RenewDXInfo(call, Contest().UseWAE != 0);
  ports_.Entry.Windows->UpdatePartialCalls(call, r.Band(), r.Mode());
  TCountry country;
  FindCountry(env_.Contest.Countries, env_.Contest.CurrentContest.get(), call, country);
  s_.CallCountry = country;
  ports_.Entry.Previous->ShowPrevious(call);
  Predict();
  CheckRadioDupe(0);
  ShowRadioMults(s_.CurRadio);
  // The list is shown when the call field is left, not while typing.
  ports_.Entry.Previous->ClearList();
}

void TwoRadioModel::Predict() {
  RadioState& r = s_.Cur();
  const auto rcvd = PredictedRcvd(Ctx(), rules_.GuessExchange, EntryModel::LogCall(r.Call), r.RcvdTyped, r.Rcvd);
  if (rcvd) SetRcvd(s_.CurRadio, *rcvd);
}

void TwoRadioModel::AutoCall() {
  const AutoSendSettings& a = env_.AutoSend;
  const RadioState& r = s_.Cur();
  if (!a.ESMEnabled || !a.MacrosAutostart || r.SPTag) return;
  if (static_cast<int64_t>(CpLength(r.Call)) < a.MacrosAutostartChars) return;
  // The check result is still that of the previous keystroke.
  if (s_.CheckResult == kQSOValid && !s_.AutoCallSent) SendMacro2R(a.MacroCallAuto);
  s_.AutoCallSent = true;
}

void TwoRadioModel::CheckRadioDupe(int n) {
  RadioState& r = n == 0 ? s_.Cur() : s_.Radio(n);
  const CallCheck check = CheckEntryCall(Ctx(), EntryModel::LogCall(r.Call), r.Band(), r.Mode(), Now());
  s_.CheckResult = check.Result;
  s_.CallValid = check.Valid;
  r.CallColor = check.Colour;
  ShowCallCheck(check, s_.Message, s_.MessageRed);
}

void TwoRadioModel::ShowRadioMults(int n) {
  RadioState& r = s_.Radio(n);
  const std::string rst = DefaultRST(r.Mode());
  r.MultRows = BuildMultRows(Ctx(), rules_, {r.Call, r.Band(), r.Mode(), rst, r.Sent, rst, r.Rcvd}, r.Bands.size(),
                             r.BandIndex, r.ModeIndex, Now());
}

void TwoRadioModel::SetCall(int radio, const std::string& text) {
  RadioState& r = s_.Radio(radio);
  if (r.Call == text) return;
  r.Call = text;
  // Either call field runs the analysis of the current radio.
  CallChanged();
}

void TwoRadioModel::SetSent(int radio, const std::string& text) {
  RadioState& r = s_.Radio(radio);
  if (r.Sent == text) return;
  r.Sent = text == "\r\n" ? std::string() : text;
  WriteKeyer(3);
}

void TwoRadioModel::SetRcvd(int radio, const std::string& text) {
  RadioState& r = s_.Radio(radio);
  if (r.Rcvd == text) return;
  r.Rcvd = text == "\r\n" ? std::string() : text;
  ShowRadioMults(s_.CurRadio);
  WriteKeyer(5);
}

void TwoRadioModel::CallExit() {
  const std::string call = EntryModel::LogCall(s_.Cur().Call);
  ports_.Entry.Previous->ShowPrevious(call);
  WriteKeyer(8, false);
  Predict();
}

// --- Activation, rigs, bands and modes --------------------------------------

void TwoRadioModel::RestoreRunState(bool tag1, bool tag2) {
  s_.Radio(1).SPTag = tag1;
  // Only one radio runs.
  s_.Radio(2).SPTag = !tag1 && !tag2 ? true : tag2;
  s_.Panel2 = env_.Switches.AutoCQChecked ? "A-CQ" : "";
}

void TwoRadioModel::FillGridHeaders() {
  for (RadioState& r : s_.Radios) {
    r.MultHeader.clear();
    for (std::string b : r.Bands) {
      RemoveMessageText(b, "m");
      r.MultHeader.push_back(b);
    }
  }
}

void TwoRadioModel::FormActivate() {
  if (env_.Options.Properties.ClusterAutoSwitch) ports_.Entry.Windows->SelectClusterPage(s_.Cur().Band());
  // The rest builds the window for a contest, once after each change of it:
  // every later activation would otherwise ask for new serials and pull the
  // keyboard back to the left radio.
  if (!s_.SetupPending) return;
  const TContest& contest = Contest();
  for (int n = 1; n <= 2; ++n) {
    RadioState& r = s_.Radio(n);
    if (!r.Modes.empty()) continue;
    r.Modes = contest.Modes;
    r.ModeIndex = r.Modes.empty() ? -1 : 0;
    ModeChange(n, false);
  }
  if (s_.Cur().Bands.empty()) {
    for (RadioState& r : s_.Radios) {
      r.Bands = contest.Bands;
      r.BandIndex = r.Bands.empty() ? -1 : 0;
      if (int i = IndexOf(r.Bands, r.LastBand); i >= 0) r.BandIndex = i;
    }
    FillGridHeaders();
    // Stored indexes count only where the file has them.
    auto stored = [&](const char* key, int count, int& index) {
      const IniFile* ini = ports_.Entry.MainIni;
      if (!ini || !ini->ValueExists(kEntry2RSection, key)) return;
      const int32_t v = ini->ReadInteger(kEntry2RSection, key, 0);
      index = v >= 0 && v < count ? v : (count > 0 ? 0 : -1);
    };
    RadioState &r1 = s_.Radio(1), &r2 = s_.Radio(2);
    stored("Band1", static_cast<int>(r1.Bands.size()), r1.BandIndex);
    stored("Band2", static_cast<int>(r2.Bands.size()), r2.BandIndex);
    stored("Mode1", static_cast<int>(r1.Modes.size()), r1.ModeIndex);
    stored("Mode2", static_cast<int>(r2.Modes.size()), r2.ModeIndex);
    SyncMultsBoxes();
    ports_.Entry.Windows->UpdateMults();
  }
  env_.AutoSend.SPMode = s_.Cur().SPTag;
  for (RadioState& r : s_.Radios)
    r.MultRows.assign(static_cast<std::size_t>(std::max(0, contest.MultCount)),
                      MultGridRow{"???", std::vector<MultMark>(r.Bands.size(), MultMark::Blank)});
  NextSentExchange();
  s_.SetupPending = false;
  focus_ = {1, RadioField::Call};
}

void TwoRadioModel::ContestChanged() {
  for (RadioState& r : s_.Radios) {
    r.Bands.clear();
    r.Modes.clear();
    r.BandIndex = r.ModeIndex = -1;
  }
  s_.SetupPending = true;
}

void TwoRadioModel::NextSentExchange() {
  if (!env_.Contest.CurrentContest) return;
  TeamLink& team = *ports_.Entry.Team;
  for (int n = 1; n <= 2; ++n)
    SetSent(n, GetSentExchange(Ctx(), s_.Radio(n).Band(), team.Connected(), [&team] { team.NetRequestSerial(); }));
}

void TwoRadioModel::OwnSerialWhenTheServerIsSilent() {
  if (!env_.Contest.CurrentContest) return;
  for (int n = 1; n <= 2; ++n) {
    if (!Trim(s_.Radio(n).Sent).empty()) continue;
    if (const std::optional<std::string> own = OwnExchangeWhereTheServerIsAsked(Ctx(), s_.Radio(n).Band())) SetSent(n, *own);
  }
}

void TwoRadioModel::TakeServerSerial(const std::string& serial) {
  if (!env_.Contest.CurrentContest) return;
  for (int n = 1; n <= 2; ++n)
    if (const std::optional<std::string> text = ExchangeOfServerSerial(Ctx(), s_.Radio(n).Band(), serial)) SetSent(n, *text);
}

void TwoRadioModel::LoadForEdit(const TQSOData& q) {
  SetSent(1, q.SentExch);
  SetSent(2, q.SentExch);
  s_.Cur().Rcvd = q.RcvdExch;
  s_.Cur().RcvdTyped = true;
  // The analysis runs even when the field already held this call.
  s_.Cur().Call = q.Call;
  CallChanged();
}

void TwoRadioModel::SyncMultsBoxes() {
  s_.MultsBand = s_.Cur().BandIndex;
  s_.MultsMode = s_.Cur().ModeIndex;
  ports_.Entry.Windows->SyncMultsBoxes(s_.MultsBand, s_.MultsMode);
}

void TwoRadioModel::PollRig(int n) {
  RadioState& r = s_.Radio(n);
  RigControl* rig = Rig(n);
  if (rig && !rig->IsReady()) {
    // The band and mode shown stay the operator's until the rig is read
    // again. A rig still connecting has not failed yet: no warning.
    r.Caption = std::string(n == 1 ? kLeftCaption : kRightCaption) + " - No CAT";
    if (rig->LastError().empty()) return;
    r.RigLost = true;
    ShowRigsLost();
    return;
  }
  if (r.RigLost) {
    r.RigLost = false;
    ShowRigsLost();
  }
  const int32_t f = rig ? rig->Freq().value_or(0) : 0;
  const std::optional<int32_t> rigMode = rig ? rig->Mode() : std::nullopt;
  const RigSelection found = SelectFromRig(env_.BandPlan.BandPlan, f, rigMode, OneOf(r.Mode(), kDigitalModes), r.Bands,
                                           r.Modes, r.BandIndex, r.ModeIndex, s_.Message, s_.MessageRed);
  if (found.Band) r.BandFromRig = true;
  if (found.Mode) r.ModeFromRig = true;
  r.Caption = std::string(n == 1 ? kLeftCaption : kRightCaption) + " - " + EntryModel::FreqKHzText(f);
}

void TwoRadioModel::ShowRigsLost() {
  // One line in the status line for the rigs that do not answer.
  static const std::string kBoth = "Rigs 1 and 2 do not answer";
  const bool was = s_.Message.find(kBoth) != std::string::npos ||
                   s_.Message.find(RigLostMessage(1)) != std::string::npos ||
                   s_.Message.find(RigLostMessage(2)) != std::string::npos;
  for (const std::string& m : {kBoth, RigLostMessage(1), RigLostMessage(2)}) RemoveMessageText(s_.Message, m);
  const bool lost1 = s_.Radio(1).RigLost, lost2 = s_.Radio(2).RigLost;
  if (lost1 || lost2) {
    s_.Message = lost1 && lost2 ? kBoth : RigLostMessage(lost1 ? 1 : 2);
    s_.MessageRed = true;
  } else if (was) {
    s_.MessageRed = false;
  }
}

void TwoRadioModel::RigControlOff() {
  for (int n = 1; n <= 2; ++n) {
    RadioState& r = s_.Radio(n);
    if (!r.RigLost) continue;
    r.RigLost = false;
    r.Caption = std::string(n == 1 ? kLeftCaption : kRightCaption);
  }
  ShowRigsLost();
}

void TwoRadioModel::PollRigs(bool active) {
  PollRig(1);
  PollRig(2);
  const RadioState &r1 = s_.Radio(1), &r2 = s_.Radio(2);
  if (!(r1.BandFromRig || r1.ModeFromRig || r2.BandFromRig || r2.ModeFromRig) || !active) return;
  if (s_.MultsBand == s_.Cur().BandIndex && s_.MultsMode == s_.Cur().ModeIndex) return;
  SyncMultsBoxes();
  ModeChange(r1.BandFromRig || r1.ModeFromRig ? 1 : 2, true);
}

void TwoRadioModel::SelectMode(int radio, int index, bool withSender) {
  RadioState& r = s_.Radio(radio);
  r.ModeIndex = index >= 0 && index < static_cast<int>(r.Modes.size()) ? index : -1;
  ModeChange(Clamp12(radio), withSender);
}

void TwoRadioModel::ModeChange(int n, bool withSender) {
  RadioState& r = s_.Radio(n);
  const std::string mode = r.Mode();
  RigControl* rig = Rig(n);
  if (RigOn() && rig && !r.ModeFromRig && !OneOf(mode, kDigitalModes)) {
    const std::string name = AnsiUpperCase(rig->RigType()).find("FT-") != std::string::npos ? "#" + mode : mode;
    rig->SetMode(RigModeOfMode(name, rig->Freq().value_or(0)), nullptr);
  }
  RemoveCheckMessages(s_.Message);
  if (withSender) {
    CheckRadioDupe(0);
    const RadioState& cur = s_.Cur();
    ports_.Entry.Windows->UpdatePartialCalls(EntryModel::LogCall(cur.Call), cur.Band(), cur.Mode());
    ShowRadioMults(s_.CurRadio);
  }
  r.ModeFromRig = false;
  SyncMultsBoxes();
}

void TwoRadioModel::SelectBand(int radio, int index) {
  RadioState& r = s_.Radio(radio);
  r.BandIndex = index >= 0 && index < static_cast<int>(r.Bands.size()) ? index : -1;
  BandChange(Clamp12(radio));
}

void TwoRadioModel::StepBand(bool up) {
  RadioState& r = s_.Cur();
  const int next = NextBandIndex(r.BandIndex, static_cast<int>(r.Bands.size()), up);
  if (next < 0) return;
  // The operator's step reaches the rig even when the band came from it.
  r.BandFromRig = false;
  SelectBand(s_.CurRadio, next);
}

void TwoRadioModel::BandChange(int n) {
  RadioState& r = s_.Radio(n);
  // The rig of the radio whose box changed goes to that box's band; the band
  // keeps its last frequency, so a return to it tunes where the rig was.
  if (RigOn() && !r.BandFromRig) {
    const TBandPlan& plan = env_.BandPlan.BandPlan;
    if (const int i = PlanBandIndex(plan, r.Band()); i >= 0) TuneRig(n, plan[static_cast<std::size_t>(i)].LastFreq);
  }
  const RadioState& cur = s_.Cur();
  if (env_.Options.Properties.ClusterAutoSwitch) ports_.Entry.Windows->SelectClusterPage(cur.Band());
  RemoveCheckMessages(s_.Message);
  CheckRadioDupe(0);
  ports_.Entry.Windows->UpdatePartialCalls(EntryModel::LogCall(cur.Call), cur.Band(), cur.Mode());
  for (RadioState& each : s_.Radios)
    if (!each.Band().empty()) each.LastBand = each.Band();
  r.BandFromRig = false;
  SyncMultsBoxes();
  // The needed-here marks of the grid follow the band.
  ShowRadioMults(n);
}

void TwoRadioModel::ToggleRunSP(int radio) {
  const int n = Clamp12(radio);
  RadioState& r = s_.Radio(n);
  r.SPTag = !r.SPTag;
  RadioState& other = s_.Radio(n == 1 ? 2 : 1);
  if (!r.SPTag && !other.SPTag) other.SPTag = true;
  if (s_.CurRadio == n) {
    env_.AutoSend.SPMode = r.SPTag;
    return;
  }
  // The button of the other radio takes the keyboard there; entering it
  // makes that radio current with its new state.
  focus_ = s_.LastFocus.Radio == n ? s_.LastFocus : RadioFocus{n, RadioField::Call};
}

// --- Sending ----------------------------------------------------------------

void TwoRadioModel::SendMacro2R(uint16_t n) {
  // The keyer's Esc stops this station's CW whatever the team does, and the
  // Insert macro waiting behind a typed-ahead call with it.
  if (n == 0) {
    if (KeyerCharBuffer* buffer = Get(ports_.KeyerBuffer)) buffer->AbortSending();
    if (s_.TypeAheadOn) {
      s_.TypeAheadOn = false;
      s_.Cur().CallColor = CallColour::Window;
    }
  }
  if (ports_.Entry.Team->TXBusy()) return;
  if (SO2RMode() && s_.CurRadio != s_.TXRadio) SwitchTXRadio();
  s_.PendingRXSwitch = false;
  const AutoSendSettings& a = env_.AutoSend;
  if (n == a.MacroAnswer || n == a.MacroAnswerAuto) WriteKeyer(9, false);
  const TProperties& props = env_.Options.Properties;
  if (props.AutoCQ && n == props.MacroAutoCQ) StartAutoCQ();
  if (!PhoneMode(s_.Cur().Mode())) {
    // In CW the CW sender keys stored message n too (the keyer programs play their own).
    if (n != 0 && s_.Cur().Mode() == "CW")
      if (KeyerCharBuffer* buffer = Get(ports_.KeyerBuffer)) buffer->PlayMessage(n);
    Broadcast(ports_.Ids.CWMsgId, n);
    return;
  }
  if (ports_.UseVoiceKeyer && ports_.UseVoiceKeyer()) {
    if (VoiceKeyer* voice = Get(ports_.Voice)) voice->Play(n, 0, 0, nullptr);  // a failing voice keyer is ignored
    return;
  }
  Broadcast(ports_.Ids.SSBMsgId, n);
}

void TwoRadioModel::StartAutoCQ() {
  const int32_t interval = env_.Options.Properties.AutoCQInterval;
  s_.CQIntervalMs = interval * 1000;
  s_.CQCountdown = interval;
  s_.CQClockRunning = true;
  s_.CQTimerOn = true;
}

void TwoRadioModel::StopAutoCQ() {
  s_.CQTimerOn = false;
  s_.CQClockRunning = false;
  s_.Panel2 = env_.Options.Properties.AutoCQ ? "A-CQ" : "";
}

void TwoRadioModel::CQTimerTimer() {
  // Switched off meanwhile: the repetition ends here instead of keying on.
  if (!env_.Options.Properties.AutoCQ) {
    StopAutoCQ();
    return;
  }
  s_.CQCountdown = env_.Options.Properties.AutoCQInterval;
  // With both radios in S&P the timer runs on and sends nothing.
  if (!s_.Radio(1).SPTag || !s_.Radio(2).SPTag) SendMacro2R(static_cast<uint16_t>(env_.Options.Properties.MacroAutoCQ));
}

void TwoRadioModel::CQClockTick() {
  if (!s_.CQClockRunning) return;
  if (s_.CQCountdown > 0) --s_.CQCountdown;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", (s_.CQCountdown / 60) % 100, s_.CQCountdown % 60);
  s_.Panel2 = buf;
}

// --- Keys -------------------------------------------------------------------

bool TwoRadioModel::CallEnter() {
  RadioState& r = s_.Cur();
  if (RigOn()) {
    if (auto v = StrToInt64Strict(r.Call)) {
      if (auto hz = EntryModel::TypedFrequency(env_.BandPlan.BandPlan, env_.BandPlan.MaxBandFreq, *v))
        TuneRig(s_.CurRadio, *hz);
      SetCall(s_.CurRadio, "");
      return false;
    }
  }
  const AutoSendSettings& a = env_.AutoSend;
  if (!a.ESMEnabled) return a.EnterMovesToRcvd;
  const bool run = !r.SPTag;
  if (r.Call == "?") {
    SetCall(s_.CurRadio, "");
    SendMacro2R(a.MacroAskCall);
    return false;
  }
  if (r.Call.empty()) {
    if (run) {
      SendMacro2R(a.MacroCQ);
      // The other radio is worked while the CQ goes out.
      s_.PendingRXSwitch = true;
      ChangeRXFocus();
    } else {
      SendMacro2R(a.MacroMyCall);
    }
    return false;
  }
  const bool valid = s_.CheckResult == kQSOValid;
  if (run)
    SendMacro2R(valid ? (a.MacrosAutostart ? a.MacroAnswerAuto : a.MacroAnswer)
                      : (a.MacrosAutostart ? a.MacroDupeAuto : a.MacroDupe));
  else if (valid)
    SendMacro2R(a.MacroMyCall);
  return true;
}

void TwoRadioModel::CallSpace() {
  focus_ = {s_.CurRadio, RadioField::Rcvd, OneOf(Contest().Name, kRcvdFromStart)};
}

void TwoRadioModel::RcvdReturn() {
  const AutoSendSettings& a = env_.AutoSend;
  if (a.ESMEnabled) {
    if (s_.Cur().Rcvd.find('?') != std::string::npos) {
      SendMacro2R(a.MacroAskNR);
      return;
    }
    SendMacro2R(s_.Cur().SPTag ? a.MacroSentNo : a.MacroCFM);
  }
  if (a.EnterSavesQSO) Save();
}

void TwoRadioModel::SwitchRadioKey() {
  s_.PendingRXSwitch = false;
  if (s_.Focused.Radio == 0) return;
  ChangeRXFocus();
}

void TwoRadioModel::InsertSendsCall() {
  if (!env_.AutoSend.InsSendsCall) return;
  RadioState& r = s_.Cur();
  r.CallColor = CallColour::TypeAhead;
  if (KeyerCharBuffer* buffer = Get(ports_.KeyerBuffer))
    for (char ch : Utf8ToCp1251(r.Call)) buffer->PutSymToTxBuffer(static_cast<uint8_t>(ch));
  s_.TypeAheadOn = true;
}

bool TwoRadioModel::TypeAheadChar(char ch) {
  if (!s_.TypeAheadOn || !CallChar(ch)) return false;
  if (KeyerCharBuffer* buffer = Get(ports_.KeyerBuffer)) buffer->PutSymToTxBuffer(static_cast<uint8_t>(ch));
  return true;
}

void TwoRadioModel::TypeAheadTimer() {
  // Stopped by Esc meanwhile: no macro follows.
  if (!s_.TypeAheadOn) return;
  s_.TypeAheadOn = false;
  s_.Cur().CallColor = CallColour::Window;
  SendMacro2R(env_.AutoSend.MacroIns);
}

void TwoRadioModel::AutoCallTerminateTimer() {
  focus_ = {s_.CurRadio, RadioField::Rcvd, OneOf(Contest().Name, kRcvdFromStart)};
}

void TwoRadioModel::SwapRigs() {
  RigControl* rig1 = Rig(1);
  RigControl* rig2 = Rig(2);
  if (!rig1 || !rig2) return;
  const auto f1 = rig1->Freq(), f2 = rig2->Freq();
  const auto m1 = rig1->Mode(), m2 = rig2->Mode();
  // Half a swap would leave both rigs on one frequency.
  if (!f1 || !f2 || !m1 || !m2) return;
  rig2->SetFreq(*f1, nullptr);
  rig2->SetMode(*m1, nullptr);
  rig1->SetFreq(*f2, nullptr);
  std::string mode;
  ModeOfRigMode(*m2, mode);
  if (AnsiUpperCase(rig1->RigType()).find("FT-") != std::string::npos) mode = "#" + mode;
  rig1->SetMode(RigModeOfMode(mode, *f2), nullptr);
}

void TwoRadioModel::SpotCurrentCall() {
  s_.SkipKeyPress = true;
  RigControl* rig = Rig(s_.CurRadio);
  const std::optional<int32_t> f = RigOn() && rig ? rig->Freq() : std::nullopt;
  // Without a rig reading there is nothing to spot, and the entry stays.
  if (!f) return;
  ports_.Entry.Windows->AddSpot(
      FormatSpotLine(s_.Cur().Call, EntryTimeTextPlain(Now()), env_.Contest.StationCFG.Call, *f), true);
  Clear();
}

void TwoRadioModel::SendDXToCluster() {
  RigControl* rig = Rig(s_.CurRadio);
  const std::optional<int32_t> f = rig ? rig->Freq() : std::nullopt;
  if (!f || !ports_.TelnetSend) return;
  ports_.TelnetSend("DX " + FormatFixed(*f / 1000.0, 1) + " " + s_.Cur().Call);
}

void TwoRadioModel::CWSpeed(bool up) {
  if (KeyerCharBuffer* buffer = Get(ports_.KeyerBuffer)) buffer->ChangeSpeed(up);
  Broadcast(ports_.Ids.CWMsgId, up ? kKeyerSpeedUp : kKeyerSpeedDown);
}

void TwoRadioModel::TakePartialCall(const std::string& call) {
  const std::string c = Trim(call);
  if (c.empty()) return;
  SetCall(s_.CurRadio, c);
  focus_ = {s_.CurRadio, RadioField::Call};
}

void TwoRadioModel::DateTick() {
  if (!env_.Switches.PostContest) s_.Date = std::floor(Now());
}

// --- Save and clear ---------------------------------------------------------

bool TwoRadioModel::Save() {
  TeamLink& team = *ports_.Entry.Team;
  // Without any answer from the server the station's own serial, never an empty exchange.
  if (team.MayAwaitServerSerial()) OwnSerialWhenTheServerIsSilent();
  const int n = s_.CurRadio;
  const RadioState& r = s_.Cur();
  const std::string rst = DefaultRST(r.Mode());
  EntryContact in;
  in.Fields = {r.Call, r.Band(), r.Mode(), rst, r.Sent, rst, r.Rcvd};
  in.DXPrefix = s_.CallCountry.Prefix;
  // The points go by the check of this radio's own call: the shared result
  // may come from the other radio (a spot the cluster window put there).
  in.CallValid = CheckEntryCall(Ctx(), EntryModel::LogCall(r.Call), r.Band(), r.Mode(), Now()).Valid;
  in.SPMode = r.SPTag;
  in.PostContest = env_.Switches.PostContest;
  in.Date = s_.Date;
  in.Time = s_.Time;
  const ScoringContext c = Ctx();
  // The contact's frequency is that of the radio it was made on.
  const EntryRoad road{c, rules_.MultRows, *ports_.Entry.Dialogs, *ports_.Entry.Grid, team, kNoExchangeContests,
                       [this, n](const std::string& band) {
                         // Without an answering rig, as with rig control off:
                         // the band shown and its start, never a stale 0.
                         RigControl* rig = Rig(n);
                         if (RigOn() && rig && rig->IsReady())
                           if (const std::optional<int32_t> f = rig->Freq()) return *f;
                         return GetStartFreq(env_.BandPlan.BandPlan, band);
                       }};
  const EntrySaveResult saved = CommitEntryContact(in, road, Now());
  if (!saved.Saved) {
    switch (saved.Focus) {
      case EntryField::Call:
        focus_ = {n, RadioField::Call};
        break;
      case EntryField::Rcvd:
        focus_ = {n, RadioField::Rcvd};
        break;
      case EntryField::Date:
        focus_ = {0, RadioField::Date};
        break;
      case EntryField::Band:
        focus_ = {n, RadioField::Band};
        break;
      case EntryField::Mode:
        focus_ = {n, RadioField::Mode};
        break;
      default:
        break;
    }
    return false;
  }
  if (team.Connected()) team.NetLockSerial(2);
  WriteKeyer(7);
  DeskWindows& windows = *ports_.Entry.Windows;
  if (env_.Options.Properties.PutWkdToBandMap && r.SPTag)
    windows.AddSpot(FormatSpotLine(r.Call, EntryTimeTextPlain(saved.When), env_.Contest.StationCFG.Call,
                                   std::trunc(saved.QSO.Freq)),
                    true);
  if (ports_.ClusterUpdateList) ports_.ClusterUpdateList();
  windows.UpdateMults();
  c.Scoring.Stat.DifCalls = IntToStr(ShownDistinctCalls(c));
  windows.RefreshStats();

  SetCall(n, "");
  SetRcvd(n, "");
  ports_.Entry.Previous->ClearList();
  env_.DeletedQSOs.clear();
  Clear();
  NextSentExchange();
  ports_.Entry.Windows->ContactSaved();
  focus_ = env_.Switches.PostContest ? RadioFocus{0, RadioField::Time} : RadioFocus{n, RadioField::Call};
  s_.Radio(n).RcvdTyped = false;
  s_.AutoCallSent = false;
  return true;
}

void TwoRadioModel::Clear() {
  const int n = s_.CurRadio;
  SetCall(n, "");
  SetRcvd(n, "");
  ports_.Entry.Previous->ClearList();
  env_.PrevQSOs.clear();
  focus_ = {n, RadioField::Call};
  s_.Radio(n).RcvdTyped = false;
  s_.Cur().CallColor = CallColour::Window;
  s_.CheckResult = 0;
  WriteKeyer(8, false);
  s_.AutoCallSent = false;
}

}  // namespace quorva
