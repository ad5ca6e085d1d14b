#pragma once
// The main window's commands that move the radio: tuning a rig with its split
// VFOs, stepping the band or the mode of the single-radio entry window, and
// going back to the frequency and mode the radio had before a spot was taken.
#include <cstdint>
#include <string>

namespace quorva {

class EntryModel;
class RigControl;

// Tunes rig to hz. A rig in split gets the VFO it is set to as well, by the
// VFO state read after each step: 128 and 256 set VFO A, 1024 and 512 VFO B.
// False with the reason at the first command or reading the rig refuses.
bool SetRigFreq(RigControl& rig, int32_t hz, std::string* error);

// The next band of count (up), or the one before, from current, going round;
// -1 when there is none. Nothing selected counts as before the first.
int NextBandIndex(int current, int count, bool up);
// "BandUp" / "BandDn": the next or previous band of the entry window, with
// the rig retuned to the band's last frequency when rig control is on.
void StepBand(EntryModel& entry, bool up);
// "Change mode": the next mode, the rig's mode following.
void StepMode(EntryModel& entry);

// "Return to previous freq": the saved frequency when there is one, then the
// saved mode (errors are not the operator's to answer).
void ReturnToSavedFreq(RigControl& rig, int32_t savedFreq, int32_t savedMode);

}  // namespace quorva
