/*
 * Checks contest selection as a whole: the selection table against the contest fields, the shipped
 * contest list, and what SetContest does on failure and success. Failing selections, such as
 * missing or malformed points files or unknown names, must leave every value that Snapshot
 * captures as it was, while the observer still gets the failure and a layout. Recorder logs each
 * observer callback in order, so tests compare event sequences as well as texts. Other tests cover
 * country list loading, rederiving the own station, the start-up fallback and ParseSectionPoints
 * on its own.
 */
#include <algorithm>
#include <set>

#include "catalogue_fixture.h"
#include "contests/points_files.h"
#include "engine/codepoints.h"
#include "engine/contest_names.h"

namespace quorva::test {
namespace {

// Observer that appends one event word per callback, keeps every failure text and the last layout,
// so tests can check both order and content.
struct Recorder : ContestSelectionObserver {
  std::vector<std::string> events;
  std::vector<std::string> failures;
  ContestLayout layout;
  void CountryListLoaded(const ContestSession&) override { events.push_back("countries"); }
  void StationCountryChanged(const ContestSession&) override { events.push_back("station"); }
  void QtcRequested(const QtcRequest&) override { events.push_back("qtc"); }
  void SelectionFailed(const std::string& why) override {
    events.push_back("failed");
    failures.push_back(why);
  }
  void FileUnusable(const std::string& why) override {
    events.push_back("unusable");
    failures.push_back(why);
  }
  void LayOut(const ContestLayout& l) override {
    events.push_back("layout");
    layout = l;
  }
};

// The selection names whose contest stores another Name.
std::string_view StoredName(std::string_view selection) {
  // Both Asia championship selections store the one name kAsiaChamp and the Venezuela SSB
  // selection stores kVenezuela; every other selection stores its own name.
  if (selection == kAsiaChampCw || selection == kAsiaChampSsb) return kAsiaChamp;
  if (selection == kVenezuelaSsb) return kVenezuela;
  return selection;
}

class SelectionTest : public CatalogueTest {
 protected:
  // A snapshot of everything a selection may change.
  struct Snapshot {
    // A shared_ptr compares by pointer, so a selection that builds a new contest object counts as
    // a change even with equal content.
    std::shared_ptr<TContest> contest;
    std::vector<std::string> mults1, mults2, mults3, countries, alt;
    std::string multNames, caption;
    // Room for the 40 by 40 grid that Points(r, c) addresses, compared cell by cell.
    std::array<int32_t, 1600> points;
    // Only the domestic list's size is kept, enough to see it replaced or cleared.
    std::size_t domestic;
    TStationCFG station;
    // The defaulted comparison checks every member above, so one changed value fails the equality.
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() const {
    return {session.CurrentContest,
            Names(session.Scoring.Mults1),
            Names(session.Scoring.Mults2),
            Names(session.Scoring.Mults3),
            Countries(session.Countries),
            Countries(session.AltCountries),
            session.Scoring.MultNames,
            session.PointsCaption,
            session.Scoring.PointsTable,
            session.DomesticList.size(),
            session.StationCFG};
  }
};

// 151 selection names map onto 121 definitions, so some definitions serve several names;
// FindSelectionRow must return a pointer into this very table.
TEST_F(SelectionTest, TableHoldsEveryNameOnceAndEveryDefinition) {
  const auto table = SelectionTable();
  EXPECT_EQ(table.size(), 151u);
  std::set<std::string_view> names, definitions;
  for (const SelectionRow& row : table) {
    EXPECT_TRUE(names.insert(row.SelectionName).second) << row.SelectionName;
    definitions.insert(row.DefinitionName);
    EXPECT_EQ(FindSelectionRow(row.SelectionName), &row);
  }
  EXPECT_EQ(definitions.size(), 121u);
}

// Lengths are counted with CpLength, so a Cyrillic Cabrillo name such as "Полевой День УК" fits
// its 15; MultCount stays within 0 to 3.
TEST_F(SelectionTest, ContestNamesAreUniqueAndFitTheirFields) {
  std::set<std::string_view> names;
  for (const ContestFields& f : AllContestFields()) {
    EXPECT_TRUE(names.insert(f.Name).second) << f.Name;
    EXPECT_LE(CpLength(f.Name), 50u) << f.Name;
    EXPECT_LE(CpLength(f.CabrilloName), 15u) << f.Name;
    EXPECT_TRUE(f.MultCount >= 0 && f.MultCount <= 3) << f.Name;
    EXPECT_FALSE(f.Modes.empty()) << f.Name;
    EXPECT_FALSE(f.Bands.empty()) << f.Name;
  }
}

// Each selection must succeed with its expected stored name, and the last loop checks the reverse:
// every fields row is reached by at least one selection.
TEST_F(SelectionTest, EverySelectionNameSelectsItsContest) {
  std::set<std::string> stored;
  for (const SelectionRow& row : SelectionTable()) {
    SCOPED_TRACE(row.SelectionName);
    const SelectionResult r = SetContest(session, row.SelectionName);
    ASSERT_TRUE(r.Selected) << r.Error;
    EXPECT_EQ(Contest().Name, StoredName(row.SelectionName));
    EXPECT_NE(FindContestFields(Contest().Name), nullptr);
    stored.insert(Contest().Name);
  }
  // Every fields row is reachable from some selection name.
  for (const ContestFields& f : AllContestFields()) EXPECT_TRUE(stored.count(std::string(f.Name))) << f.Name;
}

// Loads the contest list from the data directory, insists every line ending is CR LF, and selects
// each line; the list must match the table's size and hold no name twice.
TEST_F(SelectionTest, ShippedContestListSelectsEveryLine) {
  const std::string dataDir = QUORVA_DATA_DIR;
  ASSERT_TRUE(FileExists(FindFileNoCase(dataDir, std::string(kContestListFile)))) << "no contest list in " << dataDir;
  SetStartDir(dataDir);
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(LoadContestList(names, error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(FindFileNoCase(dataDir, std::string(kContestListFile)), bytes));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      // An LF at byte 0 or after anything other than CR fails at once.
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "line ends must be CR LF";
    }
  }
  EXPECT_EQ(names.size(), SelectionTable().size());
  std::set<std::string> seen;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(seen.insert(name).second);
    ASSERT_NE(FindSelectionRow(name), nullptr);
    const SelectionResult r = SetContest(session, name);
    EXPECT_TRUE(r.Selected) << r.Error;
  }
}

TEST_F(SelectionTest, MissingPointsFileLeavesEverythingAsItWas) {
  // RDXC fills the second and domestic lists; the changed point (3, 3) makes the points table
  // distinct, so a partial reload would show in the snapshot.
  ASSERT_TRUE(Select(kRdxc));  // second list and domestic list filled
  session.Scoring.Points(3, 3) = 42;
  const Snapshot before = Take();
  Remove("points.rus");
  Recorder recorder;
  const SelectionResult r = SetContest(session, kRusChampCw, &recorder);
  EXPECT_FALSE(r.Selected);
  EXPECT_TRUE(r.Matched);
  EXPECT_NE(r.Error.find("points.rus"), std::string::npos) << r.Error;
  EXPECT_TRUE(Take() == before);
  // Without points.rus the contest is matched but not selected, and the observer hears the failure
  // before a layout of the contest that stays selected.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"failed", "layout"}));
  EXPECT_EQ(recorder.failures.at(0), r.Error);
  EXPECT_EQ(recorder.layout.BandHeaders, Contest().Bands);
}

// A domestic list of rubbish is told like a missing file, naming it; one
// not filled in yet (empty) and a list of real keys are not.
TEST_F(SelectionTest, ADomesticListOfRubbishIsToldAndTheContestSelected) {
  struct Case {
    std::string bytes;
    bool told;
  };
  // The explicit length 13 keeps the trailing NUL bytes, which the constructor from a bare literal
  // would stop at.
  const Case cases[] = {
      {std::string("\x01\x02\x03\r\n\x7f\x10 \x05\r\n\x00\x00\x00", 13), true},
      {"", false},
      {"\r\n  \r\n", false},
      {"BA Baranya\r\n\x01\x02\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ASSERT_TRUE(WriteFileAtomically(JoinPath(StartDir(), "HUNGARY.DOM"), c.bytes));
    Recorder recorder;
    // HA DX is selected in every case; only the file of control bytes must give exactly one
    // message, naming the file's full path.
    const SelectionResult r = SetContest(session, kHaDx, &recorder);
    EXPECT_TRUE(r.Selected);
    if (c.told) {
      ASSERT_EQ(recorder.failures.size(), 1u);
      EXPECT_NE(recorder.failures[0].find(JoinPath(StartDir(), "HUNGARY.DOM")), std::string::npos)
          << recorder.failures[0];
    } else {
      EXPECT_TRUE(recorder.failures.empty());
    }
  }
}

TEST_F(SelectionTest, MalformedPointsFileLeavesEverythingAsItWas) {
  const std::string row = "1 2 3 4 5 6 7\r\n";
  struct Case {
    const char* what;
    std::string text;
  };
  // Too few lines, a line of six numbers, a word that is no number, and no text: each must fail
  // naming points.r0.
  const Case cases[] = {
      {"six lines", row + row + row + row + row + row},
      {"a short line", row + row + "1 2 3 4 5 6\r\n" + row + row + row + row},
      {"a word that is no number", row + row + row + row + "1 2 3 x 5 6 7\r\n" + row + row},
      {"an empty file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reselecting CQ WW DX CW each round restores a known state before point (1, 1) is changed.
    ASSERT_TRUE(Select(kCqWwDxCw));
    session.Scoring.Points(1, 1) = 5;
    const Snapshot before = Take();
    Write("points.r0", c.text);
    const SelectionResult r = SetContest(session, kR0Champ);
    EXPECT_FALSE(r.Selected);
    EXPECT_NE(r.Error.find("points.r0"), std::string::npos) << r.Error;
    EXPECT_TRUE(Take() == before);
    // The main list is CTY.DAT still, not the district list of this contest.
    EXPECT_EQ(session.Countries.Countries.size(), 40u);
  }
}

TEST_F(SelectionTest, MalformedPointsTableLeavesEverythingAsItWas) {
  ASSERT_TRUE(Select(kCqWwDxCw));
  const Snapshot before = Take();
  // A one-line points.tbl is enough to make Karde fail.
  Write("points.tbl", "1 2 3\r\n");
  const SelectionResult r = SetContest(session, kKarde);
  EXPECT_FALSE(r.Selected);
  EXPECT_FALSE(r.Error.empty());
  EXPECT_TRUE(Take() == before);
}

TEST_F(SelectionTest, UnknownNameLeavesEverythingAsItWas) {
  ASSERT_TRUE(Select(kCqM));  // "P-150-C.DAT" loaded
  const Snapshot before = Take();
  Recorder recorder;
  // The names differ by a trailing blank, by letter case, by being empty, or by not being in the
  // table; none matches, so matching is exact.
  for (std::string_view name : {"CQ WW DX Contest (CW) ", "cq ww dx contest (cw)", "", "Первенство РФ (молодежное)"}) {
    const SelectionResult r = SetContest(session, name, &recorder);
    EXPECT_FALSE(r.Selected) << name;
    EXPECT_FALSE(r.Matched) << name;
    EXPECT_TRUE(Take() == before) << name;
  }
  // The layout came from these failed calls and lists CQ-M's modes, so even an unmatched name
  // reports the current contest's layout.
  EXPECT_EQ(recorder.layout.ModeHeaders, (std::vector<std::string>{"CW", "SSB", "SSTV"}));
}

// A country list cut short loses its last entity without a word unless it is
// told: the list a contest reads besides CTY.DAT is named at its selection
// (CTY.DAT itself at start), and the contest is selected all the same.
TEST_F(SelectionTest, ACountryListCutShortIsNamed) {
  std::string cut = CtyLines({{"European Russia", "16", "29", "EU", "UA"}, {"Germany", "14", "28", "EU", "DL"}});
  cut.resize(cut.size() - 3);  // the last ";" and the line end
  Write("P-150-C.DAT", cut);
  Write("CTY.DAT", cut);
  Recorder recorder;
  ASSERT_TRUE(SetContest(session, kCqM, &recorder).Selected);
  EXPECT_EQ(Countries(session.Countries), (std::vector<std::string>{"UA", "DL"}));
  ASSERT_EQ(recorder.failures.size(), 1u);
  EXPECT_NE(recorder.failures[0].find("cut short"), std::string::npos);
  EXPECT_NE(recorder.failures[0].find("P-150-C.DAT"), std::string::npos);
  Recorder main;
  // CTY.DAT is cut as well, yet this selection reports nothing.
  ASSERT_TRUE(SetContest(session, kCqWwDxCw, &main).Selected);
  EXPECT_TRUE(main.failures.empty());
}

// The own station is set to values that no list holds, so every field below must come from the UA
// entity of CQ-M's list.
TEST_F(SelectionTest, SecondCountryListRederivesTheOwnStation) {
  session.StationCFG.Country = "UA";
  session.StationCFG.CQ = "99";
  session.StationCFG.ITU = "98";
  session.StationCFG.Cont = "XX";
  Recorder recorder;
  ASSERT_TRUE(SetContest(session, kCqM, &recorder).Selected);
  EXPECT_EQ(Countries(session.Countries), (std::vector<std::string>{"UA", "UA9", "UA3", "DL"}));
  EXPECT_EQ(session.StationCFG.CQ, "16");
  EXPECT_EQ(session.StationCFG.ITU, "29");
  EXPECT_EQ(session.StationCFG.Cont, "EU");
  EXPECT_EQ(session.StationCFG.Lat, "50.00");
  // Order matters: the country list loads first, then the station is rederived, then the layout
  // follows.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"countries", "station", "layout"}));
  // Without a country-list note the main list is CTY.DAT again.
  ASSERT_TRUE(Select(kTembrikCup));
  EXPECT_EQ(session.Countries.Countries.size(), 4u);
  ASSERT_TRUE(Select(kCqWwDxCw));
  EXPECT_EQ(session.Countries.Countries.size(), 40u);
}

TEST_F(SelectionTest, ThirdCountryListIsTheMainListOfItsContests) {
  // R0 Open takes its district list as the main list and leaves the alternative list empty.
  ASSERT_TRUE(Select(kR0Open));
  EXPECT_EQ(Countries(session.Countries), (std::vector<std::string>{"SP", "MA", "NS"}));
  EXPECT_TRUE(session.AltCountries.Countries.empty());
}

TEST_F(SelectionTest, MissingCountryFileGivesEmptyListsAndGoesOn) {
  // Without CTY.DAT the DXCC list is empty, but the 40 CQ zones still form and the selection
  // succeeds.
  Remove("CTY.DAT");
  ASSERT_TRUE(Select(kCqWwDxCw));
  EXPECT_TRUE(session.Scoring.Mults1.empty());
  EXPECT_EQ(session.Scoring.Mults2.size(), 40u);
}

TEST_F(SelectionTest, LayoutFollowsTheContest) {
  // One recorder serves all four selections, and each check reads the layout of the latest one.
  Recorder recorder;
  ASSERT_TRUE(SetContest(session, kBartgSprint, &recorder).Selected);
  EXPECT_EQ(recorder.layout.MultPanels, 3);
  EXPECT_EQ(recorder.layout.ModeHeaders, (std::vector<std::string>{"RTTY"}));
  ASSERT_TRUE(SetContest(session, kDxpedition, &recorder).Selected);
  EXPECT_EQ(recorder.layout.MultPanels, 1);
  EXPECT_EQ(recorder.layout.BandHeaders.size(), 9u);
  EXPECT_EQ(recorder.layout.ClusterBands, Contest().Bands);
  EXPECT_EQ(recorder.layout.PointsCaption, "QSO points");
  ASSERT_TRUE(SetContest(session, kWaeCw, &recorder).Selected);
  EXPECT_EQ(recorder.layout.PointsCaption, "QSO/QTC pts");
  ASSERT_TRUE(SetContest(session, kUa2Qp, &recorder).Selected);
  EXPECT_EQ(recorder.layout.MultPanels, 0);
}

TEST_F(SelectionTest, NewContestObjectEverySelection) {
  ASSERT_TRUE(Select(kCqWwDxCw));
  auto first = session.CurrentContest;
  // The change on the old object must not carry over: the reselection builds a new contest whose
  // TourLength is back at -1.
  first->TourLength = 5;
  ASSERT_TRUE(Select(kCqWwDxCw));
  EXPECT_NE(session.CurrentContest, first);
  EXPECT_EQ(Contest().TourLength, -1);
}

TEST_F(SelectionTest, StartUpAlwaysEndsWithAContest) {
  // Without points.rus the Russian championship cannot be selected at start.
  Remove("points.rus");
  struct Case {
    std::vector<std::string> names;
    int index;
    std::string_view expected;
  };
  // A valid index selects that name, and an index past the end or negative falls back to the first
  // name. If the indexed name fails, the first is tried, and if both fail the DXpedition mode is
  // selected.
  const Case cases[] = {
      {{std::string(kCqWwDxCw), std::string(kIota)}, 1, kIota},
      {{std::string(kCqWwDxCw), std::string(kIota)}, 7, kCqWwDxCw},
      {{std::string(kCqWwDxCw), std::string(kIota)}, -1, kCqWwDxCw},
      {{std::string(kCqWwDxCw), std::string(kRusChampCw)}, 1, kCqWwDxCw},  // no points file
      {{"No such contest", std::string(kRusChampCw)}, 1, kDxpedition},
      {{}, 0, kDxpedition},
  };
  for (const Case& c : cases) {
    // A fresh session carrying only the fixture's station keeps earlier selections from shaping
    // the result.
    ContestSession fresh;
    fresh.StationCFG = session.StationCFG;
    const SelectionResult r = SelectStartContest(fresh, c.names, c.index);
    EXPECT_TRUE(r.Selected);
    ASSERT_TRUE(fresh.CurrentContest);
    EXPECT_EQ(fresh.CurrentContest->Name, c.expected);
  }
}

TEST_F(SelectionTest, ContestListKeepsEachLineAsItStands) {
  // The file is written as contests.DORVIK, and the lines are kept as they stand, trailing blank
  // included, so "IOTA Contest " finds no row.
  Write("contests.DORVIK", "CQ WW DX Contest (CW)\r\nОткрытый Чемпионат \"нулевого\" района\r\nIOTA Contest \r\n");
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(LoadContestList(names, error)) << error;
  EXPECT_EQ(names, (std::vector<std::string>{"CQ WW DX Contest (CW)", std::string(kR0Open), "IOTA Contest "}));
  EXPECT_NE(FindSelectionRow(names[1]), nullptr);
  EXPECT_EQ(FindSelectionRow(names[2]), nullptr);
  Remove("contests.DORVIK");
  // Once the file is gone loading fails, and the error names Contests.dorvik.
  EXPECT_FALSE(LoadContestList(names, error));
  EXPECT_NE(error.find("Contests.dorvik"), std::string::npos);
}

TEST(SectionPointsTest, ReadsSevenBySevenAndIgnoresTheRest) {
  ScoringState state;
  state.PointsTable.fill(3);
  // The first line has a leading blank run and an eighth number, and a ninth line of text follows.
  std::string text = "  -1 2 3 4 5 6 7 99\r\n";
  for (int i = 2; i <= 7; ++i) text += "1 2 3 4 5 6 " + std::to_string(i * 10) + "\r\n";
  text += "not read\r\n";
  std::string error;
  ASSERT_TRUE(ParseSectionPoints(text, "points.rus", state, error)) << error;
  // Only the 7 by 7 block is read: (7, 7) is 7 * 10 = 70, the 99 and the text are ignored, and
  // cells outside the block read 0 although the table was filled with 3.
  EXPECT_EQ(state.Points(1, 1), -1);
  EXPECT_EQ(state.Points(1, 7), 7);
  EXPECT_EQ(state.Points(7, 7), 70);
  EXPECT_EQ(state.Points(1, 8), 0);
  EXPECT_EQ(state.Points(8, 1), 0);
  EXPECT_EQ(state.Points(40, 40), 0);
}

}  // namespace
}  // namespace quorva::test
