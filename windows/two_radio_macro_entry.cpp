/*
 * Lets the macro keys drive the two-radio entry window: each call goes to that window and its
 * current radio, except MarkCQFreq, which goes to the single-radio entry. The adapter holds only
 * references, so both windows must outlive it.
 */
#include "windows/two_radio_macro_entry.h"

#include "windows/new_qso_2r_win.h"

namespace quorva {

namespace {

class TwoRadioMacroEntry final : public MacroEntryWindow {
 public:
  TwoRadioMacroEntry(TNewQSO2RWin& window, MacroEntryWindow& single) : w_(window), single_(single) {}
  void StopAutoCQ() override { w_.StopAutoCQ(); }
  void TakeTransmitter() override { w_.MakeCurrentRadioTransmit(); }
  // S&P means the current radio is not in run mode.
  bool SPMode() const override { return !w_.CurrentRadioInRun(); }
  void ToggleRunSP() override { w_.sbCQClick(w_.State().CurRadio); }
  void StartAutoCQ() override { w_.StartAutoCQ(); }
  void MarkCQFreq() override { single_.MarkCQFreq(); }
  void OwnSerialWhenTheServerIsSilent() override {
    // Refresh follows so the window shows the model's new serial.
    w_.Model().OwnSerialWhenTheServerIsSilent();
    w_.Refresh();
  }

 private:
  TNewQSO2RWin& w_;
  MacroEntryWindow& single_;
};

}  // namespace

std::unique_ptr<MacroEntryWindow> MakeTwoRadioMacroEntry(TNewQSO2RWin& window, MacroEntryWindow& single) {
  return std::make_unique<TwoRadioMacroEntry>(window, single);
}

}  // namespace quorva
