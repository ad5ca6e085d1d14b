/*
 * Radio commands of the main window: tuning a rig with split VFOs, cyclic band and mode steps on
 * the entry model, and restoring a saved frequency and mode. StepBand and StepMode grant the model
 * its permission before selecting, so that the selection may drive the rig.
 */
#include "desk/rig_commands.h"

#include "platform/rig/rig_control.h"
#include "desk/new_qso_model.h"

namespace quorva {

bool SetRigFreq(RigControl& rig, int32_t hz, std::string* error) {
  if (!rig.SetFreq(hz, error)) return false;
  // Each step reads the state again, as the command before may have changed it.
  struct Step {
    int32_t vfo;
    bool b;
  };
  const Step steps[] = {{kVfoAA, false}, {kVfoAB, false}, {kVfoBB, true}, {kVfoBA, true}};
  for (const Step& s : steps) {
    // A failed VFO reading stops with the rig's last error, and the frequency set above stays set.
    const std::optional<int32_t> vfo = rig.Vfo();
    if (!vfo) {
      if (error) *error = rig.LastError();
      return false;
    }
    if (*vfo != s.vfo) continue;
    if (!(s.b ? rig.SetFreqB(hz, error) : rig.SetFreqA(hz, error))) return false;
  }
  return true;
}

int NextBandIndex(int current, int count, bool up) {
  if (count <= 0) return -1;
  // With count 3: up from 2 or from -1 gives 0, and down from 0 or from -1 gives 2.
  if (up) return current < 0 || current + 1 >= count ? 0 : current + 1;
  return current <= 0 ? count - 1 : current - 1;
}

void StepBand(EntryModel& entry, bool up) {
  const EntryState& s = entry.State();
  const int next = NextBandIndex(s.BandIndex, static_cast<int>(s.Bands.size()), up);
  if (next < 0) return;
  entry.AllowRetune();
  entry.SelectBand(next);
}

void StepMode(EntryModel& entry) {
  const EntryState& s = entry.State();
  const int next = NextBandIndex(s.ModeIndex, static_cast<int>(s.Modes.size()), true);
  if (next < 0) return;
  // The mode change sets the rig's mode and clears the permission again.
  entry.AllowRigModeSync();
  entry.SelectMode(next);
}

void ReturnToSavedFreq(RigControl& rig, int32_t savedFreq, int32_t savedMode) {
  // A saved frequency of zero or less means none. The mode is restored either way, and both
  // results are ignored.
  if (savedFreq > 0) rig.SetFreq(savedFreq, nullptr);
  rig.SetMode(savedMode, nullptr);
}

}  // namespace quorva
