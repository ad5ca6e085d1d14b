#pragma once
// What both entry windows do alike, whatever fields they keep: the log check
// of a call, the multiplier grid a call would bring, the predicted received
// exchange and the road of a contact from the fields into the log.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desk/new_qso_model.h"

namespace quorva {

// Puts the null forms in the place of absent neighbours; previous stands for
// an absent previous-contact window. Absent message boxes answer every
// question No, so a save never goes on without the operator's word.
void FillAbsentPorts(EntryPorts& ports, PrevQSOView& previous);

// The log check of a call; an empty trimmed call is valid.
struct CallCheck {
  uint8_t Result = 0;
  bool Valid = true;
  CallColour Colour = CallColour::Window;
  std::string_view Message;  // empty when valid
};
CallCheck CheckEntryCall(const ScoringContext& c, const std::string& call, const std::string& band,
                         const std::string& mode, TDateTime now);
// Puts the outcome into the fields of a window: a failed check writes its
// message in red, a valid one only turns the line to the normal colour.
void ShowCallCheck(const CallCheck& check, std::string& message, bool& messageRed);
// Removes every occurrence of text from a message line.
void RemoveMessageText(std::string& message, std::string_view text);
// "Dupe", "Wrong country" and "Wrong continent".
void RemoveCheckMessages(std::string& message);

// A rig reading into an entry's band and mode boxes: the band of the plan
// row that holds f (the row remembers f as its last frequency) and, when
// rigMode is given and keepMode is not set, the mode the rig reports. A band
// or mode the lists lack shows its message in red and selects nothing.
// Tells which of the two the lists had.
struct RigSelection {
  bool Band = false, Mode = false;
};
RigSelection SelectFromRig(TBandPlan& plan, int64_t f, std::optional<int32_t> rigMode, bool keepMode,
                           const std::vector<std::string>& bands, const std::vector<std::string>& modes,
                           int& bandIndex, int& modeIndex, std::string& message, bool& messageRed);

// The fields of one entry as the rules see them.
struct EntryFields {
  std::string Call, Band, Mode, RSTSent, Sent, RSTRcvd, Rcvd;
};
// The multiplier grid rows of a call: one row per multiplier kind (at least
// kinds rows), marked for the bands listed; modeIndex chooses the mask slot.
std::vector<MultGridRow> BuildMultRows(const ScoringContext& c, const EntryRules& rules, const EntryFields& f,
                                       std::size_t bands, int bandIndex, int modeIndex, TDateTime now);

// The received exchange after the prediction of a call: a typed exchange
// stays unless it is empty. Nullopt when the field keeps what it holds.
std::optional<std::string> PredictedRcvd(const ScoringContext& c, GuessExchangeFn guess, const std::string& call,
                                         bool rcvdTyped, const std::string& rcvd);

// One contact as the window holds it before it is saved.
struct EntryContact {
  EntryFields Fields;
  std::string Note, DXPrefix;
  bool CallValid = false;  // the last log check gave 0: the contact earns points
  bool SPMode = false;
  bool PostContest = false;  // date and time as typed
  TDateTime Date = 0;
  std::string Time;
};
// What the road needs beside the contact.
struct EntryRoad {
  const ScoringContext& Ctx;
  MultRowFinder MultRows;
  EntryDialogs& Dialogs;
  QSOListView& Grid;
  TeamLink& Team;
  // Contests that save an empty received exchange without asking.
  std::span<const std::string_view> NoExchangeContests;
  // The contact's frequency in Hz, read when the record is made.
  std::function<int32_t(const std::string& band)> Freq;
};
struct EntrySaveResult {
  bool Saved = false;
  EntryField Focus = EntryField::None;  // where a refused save wants the keyboard
  TQSOData QSO;                         // the record as logged
  TDateTime When = 0;                   // the clock reading of the save
};
// Checks the entry (a call, a band and a mode of the contest, and a received
// exchange or the operator's word), builds the record, scores it and commits it: the log file
// first, then the log grid and the team. A refusal or a failed commit leaves
// everything as it was.
EntrySaveResult CommitEntryContact(const EntryContact& in, const EntryRoad& road, TDateTime now);

// "hh:nn" and "hhnn" of a clock reading.
std::string EntryTimeText(TDateTime t);
std::string EntryTimeTextPlain(TDateTime t);

}  // namespace quorva
