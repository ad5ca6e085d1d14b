#pragma once
// Two statistics of the operating itself, as text for the report preview:
// how the contacts of each band split between calling CQ (RUN) and searching
// (S&P), for the whole log and for each station of a team, and the contacts
// per clock hour and band.
#include <string>
#include <vector>

#include "engine/contest.h"
#include "engine/qso_record.h"

namespace quorva {

// The whole log's table, then one block per station (the text before the first
// "_" of the record identifiers, in order of first appearance). A contact
// counts as RUN when its mark begins with "C" and as S&P when it begins with
// "S"; a band without either shows 0.00 % for both.
std::vector<std::string> RunSPReport(const TContest& contest, const TQSODataArr& log);

// One row per clock hour from the hour of the earliest contact to that of the
// latest, one column per band of the contest and the row's total; empty for
// an empty log. Contacts on bands outside the contest's list count nowhere.
std::vector<std::string> HourRateReport(const TContest& contest, const TQSODataArr& log);

}  // namespace quorva
