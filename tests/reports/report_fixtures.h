/*
 * Builders for a contest and a QSO with fixed defaults, so each report test states only the fields
 * it checks.
 */
#pragma once
// Small builders shared by the report tests.
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/contest.h"
#include "engine/qso_record.h"

namespace quorva::testing_fixtures {

// Only name, Cabrillo format, bands and modes vary; the Cabrillo name is always TEST-CONTEST.
inline TContest MakeContest(std::string_view name, uint8_t format = 1, std::vector<std::string> bands = {},
                            std::vector<std::string> modes = {}) {
  TContest c;
  c.Name = name;
  c.CabrilloName = "TEST-CONTEST";
  c.CabrilloFormat = format;
  c.Bands = std::move(bands);
  c.Modes = std::move(modes);
  return c;
}

// Every QSO gets the same id, date, time 14:07 and 599 both ways; points default to 1, and tests
// pass -1 for a contact deleted by a team station.
inline TQSOData Qso(std::string call, std::string band, std::string mode, double freq, std::string sent,
                    std::string rcvd, int32_t points = 1) {
  TQSOData q;
  q.QSOId = "1_60123456";
  q.QSODate = EncodeDateTime(2026, 3, 7);
  q.QSOTime = "14:07";
  q.Call = std::move(call);
  q.Band = std::move(band);
  q.Mode = std::move(mode);
  q.Freq = freq;
  q.RSTSent = "599";
  q.SentExch = std::move(sent);
  q.RSTRcvd = "599";
  q.RcvdExch = std::move(rcvd);
  q.Points = points;
  return q;
}

}  // namespace quorva::testing_fixtures
