#pragma once
// The state of a running quorvadesk that is not any window's: the contest
// session, the log, the two settings files and the contest list. Windows show
// it and change it; nothing here knows about widgets.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contests/contest_state.h"
#include "engine/auto_send.h"
#include "engine/band_plan.h"
#include "engine/ini_file.h"
#include "engine/options.h"
#include "engine/qso_record.h"
#include "engine/scoring_context.h"
#include "net/spot_table.h"
#include "net/team_freqs.h"

namespace quorva {

// "quorva.ini": window states and options, in the working directory.
inline constexpr std::string_view kMainIniFile = "quorva.ini";
// First line of "quorva.ini": the comment character and the title.
inline constexpr std::string_view kMainIniHeader = ";;Quorva configuration file";
inline constexpr std::string_view kCountryListFile = "CTY.DAT";
inline constexpr std::string_view kSlowModeFlagFile = "slow.flg";
inline constexpr std::string_view kDictionaryFile = "trans.dic";

// Section "General" of the contest settings file.
inline constexpr std::string_view kGeneralSection = "General";
inline constexpr std::string_view kKeyContest = "Contest";
inline constexpr std::string_view kKeyBandLimit = "BandLimit";
inline constexpr std::string_view kKeyTourLength = "TourLength";
inline constexpr std::string_view kKeySerialNo = "SerialNo";
inline constexpr std::string_view kKeySingleMode = "SingleMode";

// Sections of the windows that keep their values in a settings file.
inline constexpr std::string_view kMainFormSection = "Form1";
inline constexpr std::string_view kStationSection = "StationConfigWin";
inline constexpr std::string_view kContestSelectSection = "ContestSelectWin";
inline constexpr std::string_view kTourLengthSection = "TourLengthWin";

// The contest choice of a log, as section "General" keeps it.
struct ContestChoice {
  int32_t Contest = 0;     // line of "Contests.dorvik"
  int32_t BandLimit = 0;   // 0 no limits, 1 ten-minute rule, 2 ten changes per hour
  int32_t TourLength = 0;  // item of the tour-length dialog
  int32_t SerialNo = 0;    // 0 fixed value, 1 serial number
  bool SingleMode = false;

  bool operator==(const ContestChoice&) const = default;
};
ContestChoice ReadContestChoice(const IniFile& ini);
// The contest a log is opened under. Settings that name a contest give it; a
// log without that entry was logged under the contest a start gives it (the
// defaults of ReadContestChoice), unless it holds no contact yet: a new log
// goes on with the contest of the log before.
ContestChoice ContestChoiceOfLog(const IniFile& ini, bool hasContacts, const ContestChoice& before);
// All five keys; false when the file could not be written.
bool WriteContestChoice(IniFile& ini, const ContestChoice& choice);

// The contest settings file that belongs to a log: its name with ".ini".
std::string ContestIniPathOf(const std::string& logFileName);
// Puts the title line at the top of "quorva.ini" when it is not there yet
// (creating the file when it is missing); false when it could not be written.
bool EnsureMainIniHeader(IniFile& ini);

// "Quorva - <own call> - <contest name>".
std::string MainCaption(const TStationCFG& station, const TContest* contest);

struct DeskSession {
  DeskSession();

  ContestSession Contest;
  TQSODataArr LogQSOs;
  TQSODataArr DeletedQSOs;  // contacts deleted here, for "Restore last QSO"
  TQSODataArr PrevQSOs;     // earlier contacts with the call being entered
  std::string LogFileName;
  ProgramOptions Options = StartOptions();
  AutoSendSettings ESM;
  BandPlanState BandPlan;
  // Lines of "Contests.dorvik", in the order the selection window lists them.
  std::vector<std::string> ContestNames;
  // The team's frequencies as the other stations report them; kept for the run only.
  TeamFreqList TeamFreqs;
  // The DX-cluster spots; in memory only, shared with the worker threads.
  SpotTable Spots;

  IniFile QuorvaIni;
  // Follows the log: replaced when the log file changes.
  std::unique_ptr<IniFile> ContestIni;

  // Points the contest settings file at path (the custom contests read it by
  // name, so the session's copy of the name follows).
  void OpenContestIni(const std::string& path);
  // What the scoring routines work on; only while a contest is selected.
  ScoringContext Scoring();
};

}  // namespace quorva
