#include "net/spot_new_mult.h"

#include <cmath>
#include <cstdio>

#include "engine/call_mults.h"
#include "engine/guess_exchange.h"

namespace quorva {
namespace {

// The last equal item, as the entry window's lists are searched.
int LastIndexOf(const std::vector<std::string>& v, const std::string& s) {
  int found = -1;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == s) found = static_cast<int>(i);
  return found;
}

}  // namespace

bool IsSpotNewMult(const ScoringContext& c, const std::string& Call, const std::string& Band, const std::string& Mode,
                   const std::vector<std::string>& bands, const std::vector<std::string>& modes, TDateTime nowUtc,
                   MultRowFinder rows) {
  const int bandIndex = LastIndexOf(bands, Band);
  const int modeIndex = LastIndexOf(modes, Mode);
  // The masks have four mode slots and 16 band bits: a mode or band beyond
  // them has no mark to test, and a spot there is not called new.
  if (bandIndex < 0 || modeIndex < 0 || modeIndex > 3 || bandIndex > 15) return false;

  TQSOData q;
  q.Call = Call;
  q.QSODate = std::floor(nowUtc);
  const DateTimeParts p = DecodeDateTime(nowUtc);
  char hhnn[8];
  std::snprintf(hhnn, sizeof hhnn, "%02d:%02d", p.Hour % 100, p.Minute % 100);
  q.QSOTime = hhnn;
  q.Band = Band;
  q.Mode = Mode;
  q.RcvdExch = GuessExchange(c, Call, true);

  TMultArray mults;
  GetCallMults(c, q, mults, rows);
  for (const TMultData& m : mults)
    if (!m.Name.empty() && !((m.Bands[static_cast<std::size_t>(modeIndex)] >> bandIndex) & 1u)) return true;
  return false;
}

}  // namespace quorva
