#pragma once
// The main window's side of the keyer programs: the macro keys F1 to F12 and
// Ctrl+F1 to Ctrl+F12, the transmit state the keyer programs report, and
// their log-input commands, which fill the single-radio entry window from
// "loginput.ini" and save it.
//
// "loginput.ini" lies in the keyer files directory of the options, beside
// "dorvik.INI": the two files are the one exchange between the program and
// the keyer programs, and the directory is one the operator chose.
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "contests/contest_state.h"
#include "engine/auto_send.h"
#include "engine/options.h"
#include "net/station_net.h"
#include "windows/macro_entry.h"
#include "desk/outside_devices.h"
#include "desk/team_link.h"

class QTimer;
class QWidget;

namespace quorva {

class EntryModel;

inline constexpr std::string_view kLogInputFileName = "loginput.ini";

// Log-input commands of "CwType_Message" and the replies of the same number.
inline constexpr uint8_t kCmdSave = 128;
inline constexpr uint8_t kCmdFillSave = 129;
inline constexpr uint8_t kCmdFillSave2 = 130;
inline constexpr uint8_t kCmdFill = 131;
inline constexpr uint8_t kCmdFill2 = 132;
inline constexpr uint8_t kCmdReset = 133;

// Field bits of a log-input command, in the order they are applied.
inline constexpr uint32_t kLogInputBits[] = {0x4,    0x8,     0x10,    0x40,    0x20,
                                              0x400,  0x20000, 0x40000, 0x80000, 0x100000};

class KeyerDesk final : public QObject {
  Q_OBJECT
 public:
  // net holds the team's macro numbers that take a serial; null: none.
  KeyerDesk(OutsideDevices& devices, ProgramOptions& options, AutoSendSettings& esm, ContestSession& contest,
            TeamLink& team, const TNetwork* net, QObject* parent = nullptr);
  ~KeyerDesk() override;

  // Messages arriving there are handled here from now on; the owner of
  // messages clears its handler before this goes.
  void Attach(KeyerMessages* messages);

  // "Use Soniket" is checked.
  std::function<bool()> UseVoiceKeyer;
  // The entry window the macro keys act on (the two-radio window in SO2R mode); null: none.
  std::function<MacroEntryWindow*()> ActiveEntry;
  // The single-radio entry window: its mode list decides CW or voice, keyer
  // programs fill and save it.
  EntryModel* Entry = nullptr;
  std::function<bool()> SaveEntry;                  // its Save button; true when saved
  std::function<void()> EntryChanged;               // shows the model again
  std::function<void(bool callField)> FocusEntries;  // each visible entry window
  // Status panel 3 of the single-radio window.
  std::function<void(bool transmitting)> ShowTXState;

  // The menu items F1 to F12 and Ctrl+F1 to Ctrl+F12 (macros 1 to 24).
  void RunMacros(uint16_t n);
  // Puts the 24 items on host, working in every window of the program.
  void InstallMacroActions(QWidget* host);
  // Alt+F1 to Alt+F12 and other codes that go to the keyer programs as they are.
  void SendKeyerCode(uint32_t code);

  // "CwType_Message" from a keyer program.
  void CwTypeMessage(uint32_t wParam, int32_t lParam);
  bool EntryIncomplete() const;
  void ReadLogInput(uint32_t mask, bool reset);
  std::string LogInputFile() const;

  // The one-shot save timer.
  QTimer* TykorinTimer() const { return TykorinTimer_; }
  void TykorinTimerTimer();

 private:
  void SaveCheck(uint32_t wParam);
  void Reply(uint32_t wParam, int32_t done);

  OutsideDevices& devices_;
  ProgramOptions& options_;
  AutoSendSettings& esm_;
  ContestSession& contest_;
  TeamLink& team_;
  const TNetwork* net_;
  QTimer* TykorinTimer_;
  uint32_t tag_ = 0;
  bool saving_ = false;
};

}  // namespace quorva
