/*
 * Puts the single-radio entry window behind MacroEntryWindow. Each call goes to the window or to
 * its model, and a change to the model is followed by Refresh so that the window shows it.
 */
#include "windows/macro_entry.h"

#include "windows/new_qso_win.h"

namespace quorva {

namespace {

class SingleRadioMacroEntry final : public MacroEntryWindow {
 public:
  explicit SingleRadioMacroEntry(TNewQSOWin& w) : w_(w) {}
  void StopAutoCQ() override { w_.StopAutoCQ(); }
  // A single radio has no other radio to take the transmitter from.
  void TakeTransmitter() override {}
  bool SPMode() const override { return w_.State().SPMode; }
  void ToggleRunSP() override { w_.sbCQClick(); }
  void StartAutoCQ() override { w_.StartAutoCQ(); }
  void MarkCQFreq() override {
    w_.Model().MarkCQFreq();
    w_.Refresh();
  }
  void OwnSerialWhenTheServerIsSilent() override {
    w_.Model().OwnSerialWhenTheServerIsSilent();
    w_.Refresh();
  }

 private:
  TNewQSOWin& w_;
};

}  // namespace

std::unique_ptr<MacroEntryWindow> MakeMacroEntry(TNewQSOWin& window) {
  return std::make_unique<SingleRadioMacroEntry>(window);
}

}  // namespace quorva
