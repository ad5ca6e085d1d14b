/*
 * Checks the catalogue's VHF, field-day, WFF, DXpedition and custom contests through the
 * CatalogueCaseTest helpers. The tests cover the fields and multiplier lists each selection
 * yields, band names without a metre sign, and how the WFF domestic list depends on the station's
 * own reference. They also cover the custom contests reading tour length and serial numbering from
 * a settings file in the test directory, and a custom contest without multiplier kinds keeping the
 * previous lists. SetUp points the session at default.ini before any test writes it through
 * Settings.
 */
#include "catalogue_cases.h"
#include "engine/contest_names.h"

namespace quorva::test {
namespace {

// Six HF bands shared by several rows of the field table below.
constexpr const char* kHF6 = "160m 80m 40m 20m 15m 10m";

class VhfCustomTest : public CatalogueCaseTest {
 protected:
  // Runs the base set-up first so that dir_ is ready, then names default.ini inside it; the file
  // itself exists only once a test calls Settings.
  void SetUp() override {
    CatalogueCaseTest::SetUp();
    session.ContestIniFileName = JoinPath(dir_, "default.ini");
  }
  // Writes default.ini as a [General] section followed by the given key lines, which callers end
  // with CR LF.
  void Settings(const std::string& general) { Write("default.ini", "[General]\r\n" + general); }
};

// Each row names a selection and the contest fields it must produce, compared by CheckFields after
// selecting it.
TEST_F(VhfCustomTest, Fields) {
  CheckFields({
      {"CQ WW VHF Contest", {}, "CQ WW VHF Contest", "CQ-VHF", 2, "CW SSB FM", "6 2", 1, 1, 0, 0},
      {"IARU Region 1 Fieldday (CW)", {}, "IARU Region 1 Fieldday (CW)", "IARU Region 1 F", 1, "CW",
       "160m 80m 40m 20m 15m 10m SAT", 1, 1, 0, 1},
      {"IARU Region 1 Fieldday (SSB)", {}, "IARU Region 1 Fieldday (SSB)", "IARU Region 1 F", 1, "SSB",
       "160m 80m 40m 20m 15m 10m SAT", 1, 1, 0, 1},
      {"UBA Fieldday (SSB)", {}, "UBA Fieldday (SSB)", "UBA Fieldday (S", 1, "SSB", "160m 80m 40m 20m 15m 10m SAT", 1, 1, 0,
       1},
      {"Полевой День УКВ", {}, "Полевой День УКВ", "Полевой День УК", 1, "CW SSB FM", "2m 70cm 23cm", 1, 0, 0, 1},
      {"УКВ чемпионат ФО", {}, "УКВ чемпионат ФО", "УКВ чемпионат Ф", 1, "CW SSB FM", "2m 70cm 23cm", 1, 1, 0, 1},
      {"WFF GreenDay", {}, "WFF GreenDay", "WFF GreenDay", 8, "CW SSB", "80m 40m 30m 20m 17m 15m 12m 10m", 1, 1, 0, 0},
      {"Custom contest", {}, "Custom contest", "Custom HF", 1, "CW SSB", kHF6, 1, 0, 0, 0},
      {"Custom contest VHF", {}, "Custom contest VHF", "Custom VHF", 1, "CW SSB FM", "6m 2m 70cm 23cm", 1, 0, 0, 0},
      {"Custom contest (digital)", {}, "Custom contest (digital)", "Custom HF DIGI", 1, "RTTY PSK", kHF6, 1, 0, 0, 0},
      {"Custom contest VHF (digital)", {}, "Custom contest VHF (digital)", "Custom VHF DIGI", 1, "RTTY PSK",
       "6m 2m 70cm 23cm", 1, 0, 0, 0},
      {"DXpedition mode", {}, "DXpedition mode", "DXpedition mode", 1, "CW SSB RTTY", "160m 80m 40m 30m 20m 17m 15m 12m 10m",
       1, 1, 0, 0},
  });
}

TEST_F(VhfCustomTest, Lists) {
  // A station with its own WFF reference: the rows below expect WFF then to show the DXCC list,
  // while the default station gets the 999 WFF references.
  const Station reference{"UA", "EU", "UAFF-123"};
  CheckLists({
      {"CQ WW VHF Contest", {}, 1, 0, "", "", "Grid locators"},
      {"CQ WW VHF Contest", {}, 3, 0, "", "", nullptr},
      {"UBA Fieldday (CW)", {}, 1, 40, "K", "UN", "DXCC"},
      {"УКВ чемпионат ФО", {}, 2, 0, "", "", "Grid squares"},
      {"WFF GreenDay", reference, 1, 40, "K", "UN", "DXCC"},
      {"WFF GreenDay", {}, 1, 2, "UAFF-001", "UAFF-999", "WFF References"},
      {"DXpedition mode", {}, 1, 40, "K", "UN", "DXCC"},
  });
}

// This contest stores its bands as bare numbers, so "2" is index 1 and "2m" is not found (-1).
TEST_F(VhfCustomTest, CqVhfBandsHaveNoMetreSign) {
  ASSERT_TRUE(Select(kCqVhf));
  EXPECT_EQ(ContestBandIndex(Contest(), "2"), 1);
  EXPECT_EQ(ContestBandIndex(Contest(), "2m"), -1);
}

// WFF with a reference keeps whatever domestic list the previous contest loaded; only without a
// reference does the WFF list replace it.
TEST_F(VhfCustomTest, WffWithOwnReferenceLeavesTheDomesticList) {
  ASSERT_TRUE(Select(kRusRtty));
  ASSERT_TRUE(SelectAs(kWff, "UA", "EU", "UAFF-123"));
  EXPECT_EQ(session.DomesticList.front().Key, "SP");  // still "RUS.DOM"
  ASSERT_TRUE(SelectAs(kWff, "UA", "EU", ""));
  EXPECT_EQ(session.DomesticList.front().Key, "UAFF-001");
}

TEST_F(VhfCustomTest, CustomContestsReadTheSettingsFile) {
  struct Case {
    const char* general;
    int tours;
    int serialHf;
    int serialOthers;
  };
  // SerialNo=2 with TourLength=3 gives tours of 3, no numbering for Custom HF and numbering for
  // the other three; SerialNo=1 numbers all four; a SerialNo that is no number leaves every value
  // at 0.
  for (const Case& c : {Case{"SerialNo=2\r\nTourLength=3\r\n", 3, 0, 1}, Case{"SerialNo=1\r\n", 0, 1, 1},
                        Case{"TourLength=3\r\n", 3, 0, 0}, Case{"SerialNo=x\r\n", 0, 0, 0}}) {
    SCOPED_TRACE(c.general);
    // The file is rewritten before each case, and every selection below reads it again, so cases
    // do not leak into one another.
    Settings(c.general);
    ASSERT_TRUE(Select(kCustomHf));
    EXPECT_EQ(Contest().TourLength, c.tours);
    EXPECT_EQ(Contest().SerialNo, c.serialHf);
    for (std::string_view name : {kCustomVhf, kCustomHfDigi, kCustomVhfDigi}) {
      ASSERT_TRUE(Select(name));
      EXPECT_EQ(Contest().TourLength, c.tours) << name;
      EXPECT_EQ(Contest().SerialNo, c.serialOthers) << name;
    }
  }
}

// After CQ WW DX SSB, a custom contest reports no multipliers yet keeps both 40-entry lists and
// their caption.
TEST_F(VhfCustomTest, CustomContestKeepsThePreviousListsWithNoKinds) {
  ASSERT_TRUE(Select(kCqWwDxSsb));
  ASSERT_TRUE(Select(kCustomHf));
  EXPECT_EQ(Contest().MultCount, 0);
  EXPECT_EQ(session.Scoring.Mults1.size(), 40u);
  EXPECT_EQ(session.Scoring.Mults2.size(), 40u);
  EXPECT_EQ(session.Scoring.MultNames, "DXCC\r\nCQ zones");
}

}  // namespace
}  // namespace quorva::test
