/*
 * Reads and writes a log's contest choice in section General of its settings file. Also names the
 * files that belong to a log, builds the main window caption and gathers the session's parts into
 * the scoring context the engine routines take. Scoring dereferences the selected contest, so
 * callers make sure one is selected first.
 */
#include "desk/desk_session.h"

#include "engine/app_paths.h"
#include "engine/file_util.h"

namespace quorva {

// Missing keys give 0 and false, so a file without the section yields the default choice.
ContestChoice ReadContestChoice(const IniFile& ini) {
  ContestChoice c;
  c.Contest = ini.ReadInteger(kGeneralSection, kKeyContest, 0);
  c.BandLimit = ini.ReadInteger(kGeneralSection, kKeyBandLimit, 0);
  c.TourLength = ini.ReadInteger(kGeneralSection, kKeyTourLength, 0);
  c.SerialNo = ini.ReadInteger(kGeneralSection, kKeySerialNo, 0);
  c.SingleMode = ini.ReadBool(kGeneralSection, kKeySingleMode, false);
  return c;
}

// A log with contacts, or settings that name a contest, is read from the file; only an empty log
// without that entry keeps before.
ContestChoice ContestChoiceOfLog(const IniFile& ini, bool hasContacts, const ContestChoice& before) {
  if (hasContacts || ini.ValueExists(kGeneralSection, kKeyContest)) return ReadContestChoice(ini);
  return before;
}

bool WriteContestChoice(IniFile& ini, const ContestChoice& c) {
  // Every write runs even after an earlier one failed, so as many keys as possible are stored. The
  // result of the batch's End joins theirs.
  IniFile::Batch batch(ini);  // one save for the choice
  bool ok = ini.WriteBool(kGeneralSection, kKeySingleMode, c.SingleMode);
  ok = ini.WriteInteger(kGeneralSection, kKeyContest, c.Contest) && ok;
  ok = ini.WriteInteger(kGeneralSection, kKeyBandLimit, c.BandLimit) && ok;
  ok = ini.WriteInteger(kGeneralSection, kKeyTourLength, c.TourLength) && ok;
  ok = ini.WriteInteger(kGeneralSection, kKeySerialNo, c.SerialNo) && ok;
  return batch.End() && ok;
}

std::string ContestIniPathOf(const std::string& logFileName) { return ChangeFileExt(logFileName, ".ini"); }

bool EnsureMainIniHeader(IniFile& ini) { return ini.EnsureFirstLine(kMainIniHeader); }

// Without a contest the caption ends in "- " with nothing after it.
std::string MainCaption(const TStationCFG& station, const TContest* contest) {
  return "Quorva - " + station.Call + " - " + (contest ? contest->Name : std::string());
}

DeskSession::DeskSession() : QuorvaIni(JoinPath(StartDir(), std::string(kMainIniFile))) {}

// Assigning the new IniFile destroys the object that held the previous path.
void DeskSession::OpenContestIni(const std::string& path) {
  ContestIni = std::make_unique<IniFile>(path);
  Contest.ContestIniFileName = path;
}

ScoringContext DeskSession::Scoring() {
  return ScoringContext{*Contest.CurrentContest, Contest.Scoring,     LogQSOs,  Contest.Countries,
                        Contest.AltCountries,    Contest.DomesticList, Contest.StationCFG, PrevQSOs,
                        LogFileName};
}

}  // namespace quorva
