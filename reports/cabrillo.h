#pragma once
// Cabrillo 3.0 log of the selected contest: header, one QSO line per contact
// in the contest's column layout, the QTC lines of the WAE contests and the
// closing line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/contest.h"
#include "engine/qso_record.h"
#include "engine/qtc_data.h"
#include "engine/station_cfg.h"

namespace quorva {

// What the operator filled in the Cabrillo dialog. Combo texts are taken as
// they stand (untrimmed); memos are given line by line.
struct CabrilloAnswers {
  std::string Call;  // written into the header and every QSO line
  std::string Name;
  std::string Location;
  std::string CatOperator;
  std::string CatTransmitter;
  std::string CatAssisted;
  std::string CatBand;
  std::string CatPower;
  std::string CatMode;
  std::string CatOverlay;
  std::string Club;
  std::string Operators;
  std::vector<std::string> Address;
  std::vector<std::string> Soapbox;
  std::string EMail;
};

// The dialog's answers as it opens: the station's call and categories.
CabrilloAnswers CabrilloAnswersFromStation(const TStationCFG& station);

// Start frequency of a band in Hz from the band plan, -1 when the plan lacks it.
using StartFreqFn = std::function<int32_t(const std::string& band)>;

struct CabrilloSource {
  const TContest& Contest;
  const TQSODataArr& Log;
  int64_t ClaimedScore = 0;           // the contest's claimed score
  StartFreqFn StartFreq;              // empty: no band plan
  const TQTCList* QTCList = nullptr;  // WAE contests only
};

// The categories of the answers in one line, as the header states them
// ("SINGLE-OP ALL HIGH CW"); empty when none is chosen.
std::string CabrilloCategoryText(const TContest& contest, const CabrilloAnswers& answers);

// Whether Generate first asks for the additional operators block.
bool CabrilloAsksAdditionalInfo(std::string_view contestName);
// The extra header information of the Generate step: the additional block for
// the contests that ask for it, the support line of "QVJN", otherwise empty.
std::string CabrilloExtraInfo(std::string_view contestName, std::string_view additionalBlock);

struct CabrilloResult {
  bool ok = false;
  std::vector<std::string> lines;  // one item per line; an item may hold CR LF
  std::string error;
};

// Builds the whole log. The log is only read: a frequency filled in from the
// band plan for a contact without one appears in the line, not in the log.
// Contacts deleted by a team station (Points -1) are not submitted.
// Fails only on a QTC group whose date or time text cannot be read.
CabrilloResult BuildCabrillo(const CabrilloSource& source, const CabrilloAnswers& answers, std::string extraInfo);

// The CONTEST: value, one word of letters, digits and hyphens as robots
// take it: the public Cabrillo contest-name list's name where it has the
// contest, else the catalogue's text in capitals with every run of other
// characters one hyphen (Cyrillic spelt in Latin letters); a text cut at the
// catalogue's 15 characters is completed from the contest's name, and the
// whole name stands in for a missing or non-ASCII text. Never empty. The
// stored contest settings are not changed.
std::string CabrilloContestName(const TContest& contest);

// The submitted contacts whose sent exchange is empty: their QSO lines have
// an empty column that Cabrillo readers cannot parse (a station setting left
// empty where the contest sends it).
std::size_t CabrilloEmptySentExchanges(const TQSODataArr& log);
// The dialog's warning about them, naming the station settings the sent
// exchange lacks, translated; empty when there are none.
std::string CabrilloEmptySentWarning(const TQSODataArr& log, const TContest& contest, const TStationCFG& station);

// Frequency in Hz as whole kilohertz, truncated toward zero.
std::string FreqToKHzText(double hz);
// The designator of a band above 30 MHz ("50", "144", "1.2G", ...), or the
// start in kHz of an HF band; an unknown band as it stands.
std::string BandToCabrilloFreq(std::string_view band);
// The designator of the band a frequency in Hz above 30 MHz lies in; empty
// outside the amateur bands.
std::string CabrilloDesignatorOfFreq(double hz);
// True for the band designators that stand in the frequency column above 30 MHz.
bool IsCabrilloDesignator(std::string_view freq);
// The mode column: CW, PH, FM, RY, or DG for every other mode (the PSK
// variants among them). Only the Cabrillo file uses it: the log, the
// listing and the summary keep the mode as stored.
std::string ModeToCabrillo(std::string_view mode);
// CATEGORY-MODE: DIGI in a contest held in the digital modes alone (RTTY in
// one held in RTTY alone), else the dialog's answer.
std::string CabrilloCategoryMode(const TContest& contest, std::string_view answer);

// Item lists of the dialog's combos.
const std::vector<std::string>& CabrilloLocations();
std::vector<std::string> CabrilloBandItems(std::string_view contestName);
std::vector<std::string> CabrilloOverlayItems(std::string_view contestName);
const std::vector<std::string>& CabrilloOperatorItems();
const std::vector<std::string>& CabrilloTransmitterItems();
const std::vector<std::string>& CabrilloAssistedItems();
const std::vector<std::string>& CabrilloPowerItems();
const std::vector<std::string>& CabrilloModeItems();

}  // namespace quorva
