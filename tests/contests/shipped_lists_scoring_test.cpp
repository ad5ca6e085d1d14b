// Contests whose multipliers come from the lists shipped in data/: contacts
// logged the way the entry window logs them (predicted exchange, normalised,
// scored and committed) count the districts, counties, societies and members
// of the shipped files as the rules count them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "contests/contact_commit.h"
#include "engine/contest_names.h"
#include "engine/exchange_normalize.h"
#include "engine/guess_exchange.h"
#include "engine/scoring_context.h"
#include "engine/scoring_fixture.h"

namespace quorva::test {
namespace {

class ShippedListScoring : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The shipped lists replace the small ones of the catalogue fixture.
    for (const auto& entry : std::filesystem::directory_iterator(QUORVA_DATA_DIR))
      std::filesystem::copy_file(entry.path(), std::filesystem::path(dir_) / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    Write("CTY.DAT", CtyLines({{"Czech Republic", "15", "28", "EU", "OK"},
                               {"Slovak Republic", "15", "28", "EU", "OM"},
                               {"England", "14", "27", "EU", "G"},
                               {"Scotland", "14", "27", "EU", "GM"},
                               {"United States", "05", "08", "NA", "K"},
                               {"European Russia", "16", "29", "EU", "UA"},
                               {"Finland", "15", "18", "EU", "OH"},
                               {"Kazakhstan", "17", "30", "AS", "UN"},
                               {"Bulgaria", "20", "28", "EU", "LZ"},
                               {"Fed. Rep. of Germany", "14", "28", "EU", "DL"}}));
  }

  void SelectOwn(std::string_view contest, const char* country, const char* call, const char* state = "") {
    log_.clear();
    ASSERT_TRUE(SelectAs(contest, country, country == std::string("K") ? "NA" : "EU", state, call)) << contest;
  }

  // One contact on the road of the entry window; rcvd null: the exchange the
  // program predicts for the call.
  TQSOData Log(const std::string& call, const char* rcvd = nullptr, const char* band = "20m") {
    const std::string logFile = JoinPath(dir_, "test.qdk");
    TQSODataArr prev;
    const ScoringContext c{*session.CurrentContest, session.Scoring, log_,       session.Countries, session.AltCountries,
                           session.DomesticList,    session.StationCFG, prev, logFile};
    TQSOData q;
    q.Call = call;
    q.Band = band;
    q.Mode = "CW";
    q.QSODate = 45000;
    q.QSOTime = HhNn(12, static_cast<int>(log_.size()));
    q.QSOId = "1_" + std::to_string(log_.size());
    q.DXPrefix = c.Country(call).Prefix;
    q.RcvdExch = rcvd ? std::string(rcvd) : GuessExchange(c, call, true);
    q.RcvdExch = NormalizeRcvdExchange(c, q);
    EXPECT_TRUE(CommitContact(c, q, ContactPoints::Score, FindMultRow, ContactStore::MemoryOnly)) << call;
    return q;
  }

  int Mults() const { return session.Scoring.TotalMults; }
  bool Listed(const std::string& name) const {
    const auto names = Names(session.Scoring.Mults1);
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  TQSODataArr log_;
};

TEST_F(ShippedListScoring, OkOmDistrictsCountForADxStation) {
  SelectOwn(kOkOmDx, "DL", "DL1ABC");
  EXPECT_EQ(session.Scoring.Mults1.size(), 165u);
  EXPECT_EQ(Log("OK1KZ", "APA").MultString, "APA");      // Praha 1
  EXPECT_EQ(Log("OK1RAA", "APJ").MultString, "APJ");     // Praha 10
  EXPECT_EQ(Log("OK2ABC", "GZS").MultString, "GZS");     // Zdar nad Sazavou
  EXPECT_EQ(Log("OM3ABC", "BAA").MultString, "BAA");     // Bratislava I
  EXPECT_EQ(Log("OM8XYZ", "KEO").MultString, "KEO");     // Kosice-okolie
  EXPECT_EQ(Log("OM3XYZ", "BAA").MultString, "-");       // worked on this band
  EXPECT_EQ(Log("OK1XYZ", "AAA").MultString, "-");       // no district sends this
  EXPECT_EQ(Mults(), 5);
}

TEST_F(ShippedListScoring, GeorgiaCountiesCountOutOfState) {
  SelectOwn(kGeorgiaQp, "K", "W1AW", "MA");
  EXPECT_EQ(session.Scoring.Mults1.size(), 159u);
  EXPECT_EQ(Log("K4ABC", "CHTM").MultString, "CHTM");  // Chatham: not its first four letters
  EXPECT_EQ(Log("W4XYZ", "DKLB").MultString, "DKLB");
  EXPECT_EQ(Log("N4AA", "BIBB").MultString, "BIBB");
  EXPECT_EQ(Mults(), 3);

  // A station in Chatham county is inside the state.
  SelectOwn(kGeorgiaQp, "K", "K4ABC", "CHTM");
  EXPECT_EQ(Log("W4XYZ", "DKLB").MultString, "GA");
}

TEST_F(ShippedListScoring, RsgbDistrictsCountForANonUkStation) {
  SelectOwn(kRsgb2128, "DL", "DL1ABC");
  EXPECT_EQ(Log("G3ABC", "12LN", "15m").MultString, "LN");
  EXPECT_EQ(Log("GM4XYZ", "5 PA", "15m").MultString, "PA");
  EXPECT_EQ(Log("G4XYZ", "7 LN", "15m").MultString, "-");
  EXPECT_EQ(Log("G4XYZ", "8 LN", "10m").MultString, "LN");  // another band
  EXPECT_EQ(Mults(), 3);
}

TEST_F(ShippedListScoring, IaruSocietiesAreListedBeforeTheyAreWorked) {
  SelectOwn(kIaruHf, "DL", "DL1ABC");
  const std::size_t listed = session.Scoring.Mults1.size();
  EXPECT_EQ(listed, 75u + 164u);
  for (const char* society : {"IARU", "NARL", "DARC", "R1"}) EXPECT_TRUE(Listed(society)) << society;
  EXPECT_EQ(Log("NU1AW", "IARU").MultString, "IARU");
  EXPECT_EQ(Log("V51HQ", "NARL").MultString, "NARL");
  EXPECT_EQ(Log("DL2ABC", "28").MultString, "28");
  EXPECT_EQ(Mults(), 3);
  EXPECT_EQ(session.Scoring.Mults1.size(), listed);  // nothing had to be added
}

TEST_F(ShippedListScoring, KazakhRegionsCountInTheYouthChampionship) {
  SelectOwn(kRusYouth, "UA", "UA3ABC");
  EXPECT_EQ(Log("UN7LZ", "001").MultString, "UN7L");
  EXPECT_EQ(Log("UN9PQ", "002").MultString, "UN7P");
  EXPECT_EQ(Log("UA1ABC", "003").MultString, "UA1A");
  EXPECT_EQ(Mults(), 3);
}

// A member with several calls is one multiplier; each of its calls predicts
// the member's number.
TEST_F(ShippedListScoring, KdrMemberUnderTwoCallsCountsOnce) {
  SelectOwn(kKdrWeek, "UA", "UA3ABC");
  EXPECT_EQ(session.Scoring.Mults1.size(), 46u);
  const TQSOData first = Log("UA1DJ");
  const TQSOData second = Log("OH5ZZ", nullptr, "40m");
  EXPECT_EQ(first.RcvdExch, "001");
  EXPECT_EQ(second.RcvdExch, "001");
  EXPECT_EQ(first.MultString, "001");
  EXPECT_EQ(second.MultString, "-");
  EXPECT_EQ(first.Points, 10);
  EXPECT_EQ(second.Points, 10);
  EXPECT_EQ(Log("DL0RRC").MultString, "022");
  EXPECT_EQ(Mults(), 2);
}

TEST_F(ShippedListScoring, RccMemberUnderTwoCallsCountsOnce) {
  SelectOwn(kRcc, "DL", "DL1ABC");
  EXPECT_EQ(session.Scoring.Mults1.size(), 75u + 313u);
  const TQSOData first = Log("LZ1ZF");
  const TQSOData second = Log("LZ9Z");
  EXPECT_EQ(first.RcvdExch, "888");
  EXPECT_EQ(second.RcvdExch, "888");
  EXPECT_EQ(first.MultString, "888");
  EXPECT_EQ(second.MultString, "-");
  EXPECT_EQ(Log("K1ABC").MultString, "08");  // not a member: the ITU zone
  EXPECT_EQ(Mults(), 2);
  EXPECT_EQ(session.Scoring.Mults1.size(), 75u + 313u);
}

}  // namespace
}  // namespace quorva::test
