#pragma once
// A logging session over the catalogue's definitions: a contest selected for
// an own station, and contacts saved the way the entry window saves them
// (normalised exchange, the log check deciding whether the contact is
// scored, the one commit road into the log file and the totals).
#include <gtest/gtest.h>

#include <string>

#include "contests/catalogue_fixture.h"
#include "contests/contact_commit.h"
#include "contests/log_check.h"
#include "engine/exchange_normalize.h"
#include "engine/log_totals.h"

namespace quorva::test {

// One contact as typed: call and received exchange, the rest where it matters.
struct Logged {
  const char* call;
  const char* rcvd;
  const char* band = "20m";
  const char* mode = "CW";
  const char* time = "12:00";
  double hz = 0;
  const char* sent = "";
};

class LoggingSession : public CatalogueTest {
 protected:
  TQSODataArr log, prev;
  std::string logFile;
  int logs = 0;

  ScoringContext Ctx() {
    return ScoringContext{*session.CurrentContest, session.Scoring,   log, session.Countries, session.AltCountries,
                          session.DomesticList,    session.StationCFG, prev, logFile};
  }
  // A new, empty log under the contest selected for this own station.
  void Start(std::string_view contest, const char* country, const char* call, const char* state = "",
             const char* cont = "EU") {
    log.clear();
    logFile = JoinPath(dir_, "log" + std::to_string(++logs) + ".qdk");
    ASSERT_TRUE(SelectAs(contest, country, cont, state, call));
    ResetLogTotals(session.Scoring);
  }
  void Save(const Logged& k) {
    TQSOData q;
    q.Call = k.call;
    q.Band = k.band;
    q.Mode = k.mode;
    q.Freq = k.hz;
    q.QSODate = EncodeDateTime(2026, 6, 20);
    q.QSOTime = k.time;
    q.RSTSent = q.RSTRcvd = q.Mode == "CW" || q.Mode == "RTTY" ? "599" : "59";
    q.SentExch = k.sent;
    q.RcvdExch = k.rcvd;
    q.QSOId = "1_" + std::to_string(log.size());
    q.DXPrefix = Ctx().Country(q.Call).Prefix;
    q.RcvdExch = NormalizeRcvdExchange(Ctx(), q);
    const int hour = std::stoi(q.QSOTime.substr(0, 2)), minute = std::stoi(q.QSOTime.substr(3, 2));
    const bool valid = CheckQSO(Ctx(), q.Call, q.Band, q.Mode, EncodeDateTime(2026, 6, 20, hour, minute)) == kQSOValid;
    ASSERT_TRUE(CommitContact(Ctx(), q, valid ? ContactPoints::Score : ContactPoints::Keep));
  }
};

}  // namespace quorva::test
