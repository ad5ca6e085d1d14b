#pragma once
// The entry window that the macro keys act on: the single-radio window, or
// the two-radio window in SO2R mode.
#include <memory>

namespace quorva {

class TNewQSOWin;

class MacroEntryWindow {
 public:
  virtual ~MacroEntryWindow() = default;
  // Stops the automatic CQ: timer off, countdown hidden, status panel 2
  // showing "A-CQ" when the option is on and nothing otherwise.
  virtual void StopAutoCQ() = 0;
  // The radio being worked becomes the transmitting radio (two radios only).
  virtual void TakeTransmitter() = 0;
  // RUN (false) or S&P (true) of the radio being worked.
  virtual bool SPMode() const = 0;
  // The CQ/S&P command.
  virtual void ToggleRunSP() = 0;
  // Arms the automatic CQ with the option's interval.
  virtual void StartAutoCQ() = 0;
  // The rig frequency of the CQ just sent becomes the last CQ frequency.
  virtual void MarkCQFreq() = 0;
  // A sent exchange still waiting for the server's serial, which did not
  // come, becomes the station's own next serial: the macro sends a number.
  virtual void OwnSerialWhenTheServerIsSilent() = 0;
};

// The single-radio entry window behind that interface.
std::unique_ptr<MacroEntryWindow> MakeMacroEntry(TNewQSOWin& window);

}  // namespace quorva
