/*
 * Connects the program's macro keys and the keyer programs' messages to the entry window and the
 * team link. F1 to F12 and Ctrl+F1 to Ctrl+F12 run macros 1 to 24 through RunMacros, which settles
 * run or search mode, the team serial and auto-CQ before playing the macro. Attach routes the
 * keyer programs' commands to CwTypeMessage, which reports the transmit state, fills the entry
 * from the log-input file or asks for a save. A save goes through a single-shot timer: SaveCheck
 * keeps the command's tag, the timer's handler saves and replies with that tag, and saving_ holds
 * off other log-input commands while the save runs.
 */
#include "windows/keyer_desk.h"

#include <QAction>
#include <QKeySequence>
#include <QTimer>
#include <QWidget>

#include "contests/log_check.h"
#include "engine/codepage.h"
#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/ini_file.h"
#include "windows/entry_macro_player.h"
#include "desk/new_qso_model.h"

namespace quorva {

namespace {

// The section of the log-input file that ReadLogInput reads every key from.
constexpr const char* kLogInputSection = "QSO";
// The time between an accepted save command and the save itself; SaveCheck restarts it on every
// accepted command.
constexpr int kSaveDelayMs = 50;

}  // namespace

KeyerDesk::KeyerDesk(OutsideDevices& devices, ProgramOptions& options, AutoSendSettings& esm, ContestSession& contest,
                     TeamLink& team, const TNetwork* net, QObject* parent)
    : QObject(parent),
      devices_(devices),
      options_(options),
      esm_(esm),
      contest_(contest),
      team_(team),
      net_(net),
      TykorinTimer_(new QTimer(this)) {
  TykorinTimer_->setObjectName("TykorinTimer");
  // Single-shot, so a burst of save commands gives one save, after the last restart.
  TykorinTimer_->setSingleShot(true);
  TykorinTimer_->setInterval(kSaveDelayMs);
  connect(TykorinTimer_, &QTimer::timeout, this, [this] { TykorinTimerTimer(); });
}

KeyerDesk::~KeyerDesk() = default;

// With a null pointer nothing is attached; messages with any id other than the CW-type one are
// ignored.
void KeyerDesk::Attach(KeyerMessages* messages) {
  if (!messages) return;
  messages->OnMessage = [this](uint16_t msg, uint32_t wParam, int32_t lParam) {
    if (msg == devices_.MessageIds.CwTypeMsgId) CwTypeMessage(wParam, lParam);
  };
}

// --- Macro keys -------------------------------------------------------------

void KeyerDesk::RunMacros(uint16_t n) {
  // While the team's transmitter is busy no macro runs and no entry state below changes.
  if (team_.TXBusy()) return;
  MacroEntryWindow* entry = ActiveEntry ? ActiveEntry() : nullptr;
  if (entry) {
    entry->StopAutoCQ();
    entry->TakeTransmitter();
  }
  const TProperties& p = options_.Properties;
  // The CQ macro marks the CQ frequency only when an entry window is active.
  if (n == esm_.MacroCQ && entry) entry->MarkCQFreq();

  // A team serial is taken with the macro that starts the exchange.
  const TContest* contest = contest_.CurrentContest.get();
  const bool sp = esm_.SPMode;
  if (team_.Connected() && contest && contest->SerialNo && team_.LockByMacros() && net_ &&
      ((n == net_->CQMacroIndex && !sp) || (n == net_->SPMacroIndex && sp)) && !team_.SerialLocked() &&
      team_.AllowSerialLock()) {
    team_.NetLockSerial(sp ? 1 : 0);
    // The exchange goes out with the serial handed out, not the one shown.
    team_.AwaitSerial();
  }
  // Nor empty when the server's serial did not come.
  if (team_.MayAwaitServerSerial() && entry) entry->OwnSerialWhenTheServerIsSilent();

  // With automatic switching, the CQ macro moves an entry in search mode to run, and the my-call
  // macro moves one in run mode to search.
  if (p.AutoSwitchCQ && entry) {
    const bool entrySP = entry->SPMode();
    if (n == esm_.MacroCQ && entrySP)
      entry->ToggleRunSP();
    else if (n == esm_.MacroMyCall && !entrySP)
      entry->ToggleRunSP();
  }
  if (p.AutoCQ && n == p.MacroAutoCQ && entry) entry->StartAutoCQ();

  // The voice keyer is used only in a phone mode, and only when UseVoiceKeyer is set and returns
  // true.
  const std::string mode = Entry ? Entry->State().Mode() : std::string();
  PlayMacro(devices_, n, mode, IsPhoneMode(mode) && UseVoiceKeyer && UseVoiceKeyer());
}

void KeyerDesk::InstallMacroActions(QWidget* host) {
  for (int i = 1; i <= 24; ++i) {
    // Actions 1 to 12 take F1 to F12 and 13 to 24 take Ctrl with the same keys: i = 15 gives f =
    // 3, the keys "Ctrl+F3", the name "CtrlF3", and macro 15.
    const int f = i <= 12 ? i : i - 12;
    const QString keys = (i <= 12 ? QString() : QStringLiteral("Ctrl+")) + QStringLiteral("F%1").arg(f);
    auto* a = new QAction(keys, host);
    a->setObjectName((i <= 12 ? QStringLiteral("F%1") : QStringLiteral("CtrlF%1")).arg(f));
    a->setShortcut(QKeySequence(keys));
    // The keys work in every window of the program, as the main window's menu keys do.
    a->setShortcutContext(Qt::ApplicationShortcut);
    host->addAction(a);
    connect(a, &QAction::triggered, this, [this, i] { RunMacros(static_cast<uint16_t>(i)); });
  }
}

void KeyerDesk::SendKeyerCode(uint32_t code) {
  // Alt+F1 to Alt+F12 are stored messages 25 to 36, keyed here too in CW.
  if (code >= 25 && code <= 36 && Entry && Entry->State().Mode() == "CW" && devices_.KeyerBuffer)
    devices_.KeyerBuffer->PlayMessage(static_cast<int>(code));
  // Every code, stored message or not, is passed on to the keyer windows.
  if (devices_.KeyerWindowMessages) devices_.KeyerWindowMessages->Broadcast(devices_.MessageIds.CWMsgId, code, 0, nullptr);
}

// --- Messages from the keyer programs ---------------------------------------

void KeyerDesk::CwTypeMessage(uint32_t wParam, int32_t lParam) {
  const uint32_t mask = static_cast<uint32_t>(lParam);
  // Only the low byte of wParam picks the command; the whole wParam goes back in the reply as its
  // tag, and lParam is the mask of log-input fields to fill.
  const uint8_t command = wParam & 0xFF;
  // While a save waits for the operator's answer its fields must stay as
  // they are: log-input commands are refused until it is over.
  if (saving_ && command >= kCmdSave && command <= kCmdReset) {
    Reply(wParam, 0);
    return;
  }
  switch (command) {
    // 'o' and 'n' show the transmit state as on or off and, when the team is connected, send it as
    // 0 or 1.
    case 'o':
      if (ShowTXState) ShowTXState(true);
      if (team_.Connected()) team_.NetSendTXState(0);
      break;
    case 'n':
      if (ShowTXState) ShowTXState(false);
      if (team_.Connected()) team_.NetSendTXState(1);
      break;
    case kCmdSave:
      SaveCheck(wParam);
      break;
    case kCmdFillSave:
    case kCmdFillSave2:
      // The fields are filled before the check, so the check sees the values just read.
      ReadLogInput(mask, false);
      SaveCheck(wParam);
      break;
    case kCmdFill:
    case kCmdFill2:
      ReadLogInput(mask, false);
      Reply(wParam, 1);
      break;
    case kCmdReset:
      ReadLogInput(mask, true);
      Reply(wParam, 1);
      break;
    default:
      break;
  }
}

bool KeyerDesk::EntryIncomplete() const {
  // Without an entry model the contact counts as incomplete, so every save is refused.
  if (!Entry) return true;
  const EntryState& s = Entry->State();
  return Trim(s.Call).empty() || Trim(s.Mode()).empty() || Trim(s.Band()).empty() || Trim(s.RSTSent).empty() ||
         Trim(s.RSTRcvd).empty();
}

void KeyerDesk::SaveCheck(uint32_t wParam) {
  if (EntryIncomplete()) {
    Reply(wParam, 0);
    return;
  }
  // A second command within the delay only takes the place of the first.
  tag_ = wParam;
  TykorinTimer_->start();
}

void KeyerDesk::TykorinTimerTimer() {
  TykorinTimer_->stop();
  // The keyer program learns whether the contact is in the log: a save the
  // entry window refused is no success.
  const uint32_t tag = tag_;
  saving_ = true;
  // With no SaveEntry handler the reply is 0.
  const bool saved = SaveEntry && SaveEntry();
  saving_ = false;
  Reply(tag, saved ? 1 : 0);
}

void KeyerDesk::Reply(uint32_t wParam, int32_t done) {
  if (devices_.KeyerWindowMessages) devices_.KeyerWindowMessages->Broadcast(devices_.MessageIds.CWMsgId, wParam, done, nullptr);
}

std::string KeyerDesk::LogInputFile() const {
  return FindFileNoCase(KeyerFilesDir(options_.Devices), std::string(kLogInputFileName));
}

void KeyerDesk::ReadLogInput(uint32_t mask, bool reset) {
  if (!Entry) return;
  EntryModel& m = *Entry;
  // The file is opened anew for each command, so what the keyer program wrote since the last one
  // is read.
  const IniFile ini(LogInputFile());
  auto read = [&](const char* key) { return ini.ReadString(kLogInputSection, key); };
  auto defaultRST = [&] { return DefaultRST(m.State().Mode()); };
  // Reports: bits 0x20 and 0x40 give a blank report the mode's default, the
  // bits 0x20000 and 0x40000 take the text as it stands.
  auto report = [&](EntryField field, const char* key, bool orDefault) {
    const std::string text = read(key);
    if (reset)
      m.SetField(field, defaultRST());
    else
      m.SetField(field, orDefault && Trim(text).empty() ? defaultRST() : text);
  };
  // Fields are set in the order of kLogInputBits, not of the mask; a bit without a case below is
  // skipped.
  for (uint32_t bit : kLogInputBits) {
    if (!(mask & bit)) continue;
    switch (bit) {
      case 0x4: {
        const std::string call = read("Call");
        // Reset clears the call, otherwise it is upper-cased; CallExit and the focus request run
        // either way.
        m.SetCall(reset ? std::string() : AnsiUpperCase(call));
        m.CallExit();
        if (EntryChanged) EntryChanged();
        if (FocusEntries) FocusEntries(reset);
        break;
      }
      case 0x8: {
        const std::string mode = read("Mode");
        // Reset leaves the mode as it is.
        if (!reset) m.SetModeText(mode);
        break;
      }
      case 0x10: {
        const std::string band = read("Band");
        m.SetBandText(reset ? std::string() : band);
        break;
      }
      case 0x40:
        report(EntryField::RSTRcvd, "RprtRcvd", true);
        break;
      case 0x20:
        report(EntryField::RSTSent, "RprtSent", true);
        break;
      case 0x400: {
        const std::string note = read("Note");
        m.SetField(EntryField::Note, reset ? std::string() : note);
        break;
      }
      case 0x20000:
        report(EntryField::RSTSent, "RprtSent", false);
        break;
      case 0x40000:
        report(EntryField::RSTRcvd, "RprtRcvd", false);
        break;
      case 0x80000: {
        const std::string sent = read("NumberSent");
        // Reset moves on to the next sent exchange instead of clearing the field.
        if (reset)
          m.NextSentExchange();
        else
          m.SetField(EntryField::Sent, sent);
        break;
      }
      case 0x100000: {
        const std::string rcvd = read("NumberRcvd");
        m.SetField(EntryField::Rcvd, reset ? std::string() : rcvd);
        // A received number that is not empty is marked as typed.
        if (!m.State().Rcvd.empty()) m.SetRcvdTyped();
        break;
      }
      default:
        break;
    }
  }
  // Listeners are told once more after all fields are set, besides the call's own notice.
  if (EntryChanged) EntryChanged();
}

}  // namespace quorva
