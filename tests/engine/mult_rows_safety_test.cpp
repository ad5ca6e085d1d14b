// Every multiplier row meets contacts still being typed: empty and one-letter
// calls and exchanges, blanks, Cyrillic, times that are not times. None may
// read past its texts (the sanitizer build watches), append to a list, or give
// a text or an entry beyond the field's capacity.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/call_mults.h"
#include "engine/codepoints.h"
#include "engine/contest_names.h"
#include "engine/mult_case.h"

namespace quorva {
namespace {

std::vector<std::string_view> AllRowNames() {
  std::vector<std::string_view> names = {kDarc10, kQvjn};
  for (auto table : {WorldMultRows(), NationalMultRows(), NorthAmericanMultRows(), RegionalMultRows()})
    for (const MultRow& row : table) names.insert(names.end(), row.names.begin(), row.names.end());
  return names;
}

TEST(MultRowsOnPartlyTypedContacts, StayWithinTheirTextsAndFields) {
  const char* const owns[] = {"DL", "K", "UA", "UR", "JA", "ON", "HB", "PA", "G", "4X", ""};
  const char* const calls[] = {"", "K", "R", "4", "UA4", "R1FJ", "K1ABC/KH6", "Д1Ж"};
  const char* const exchanges[] = {"", " ", "5", "A", "-", "5 MA", "ДФ", "KO85TR 001"};
  const char* const times[] = {"10:16", "", "1"};
  test::ScoringFixture f;
  test::SetUpCase(f, {kCqWwDxCw, "DL", "", "", "K DL 05 | 05 K | MA", "", 0});
  const std::size_t sizes[] = {f.state.Mults1.size(), f.state.Mults2.size(), f.state.Mults3.size()};
  f.Log(f.Qso("K1ABC", "20m", "CW", "10:14", "5"));
  for (std::string_view name : AllRowNames()) {
    f.contest.Name = std::string(name);
    for (const char* own : owns) {
      f.station.Country = own;
      f.station.State = own;
      for (const char* call : calls)
        for (const char* exch : exchanges)
          for (const char* time : times) {
            TQSOData q = f.Qso(call, "20m", "CW", time, exch);
            CheckNewMults(f.Ctx(), q);
            ASSERT_LE(CpLength(q.MultString), 10u) << name;
            TMultArray mults;
            TQSOData scratch = f.Qso(call, "20m", "CW", time, exch);
            GetCallMults(f.Ctx(), scratch, mults);
            ASSERT_LE(mults.size(), 3u) << name;
            for (const TMultData& m : mults) ASSERT_LE(CpLength(m.Name), 10u) << name;
          }
    }
    EXPECT_EQ(f.state.Mults1.size(), sizes[0]) << name;
    EXPECT_EQ(f.state.Mults2.size(), sizes[1]) << name;
    EXPECT_EQ(f.state.Mults3.size(), sizes[2]) << name;
  }
}

}  // namespace
}  // namespace quorva
