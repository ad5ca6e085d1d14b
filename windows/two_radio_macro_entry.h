#pragma once
// The two-radio entry window as the window the macro keys act on in SO2R mode.
#include <memory>

#include "windows/macro_entry.h"

namespace quorva {

class TNewQSO2RWin;

// The last CQ frequency stays the single-radio window's (rig 1 and its
// label), as the macro keys keep it in either mode: single does that part.
std::unique_ptr<MacroEntryWindow> MakeTwoRadioMacroEntry(TNewQSO2RWin& window, MacroEntryWindow& single);

}  // namespace quorva
