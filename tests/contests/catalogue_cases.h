/*
 * Table-driven checks built on the catalogue fixture. Each row names a contest selection and the
 * own station to select it as. The two checkers select every row in turn on one session and
 * compare either the stored contest fields or one multiplier list against the row. SelectFor sets
 * all four station fields, so only the contest state carries from row to row.
 */
#pragma once
// Table rows of the catalogue tests: the fields a selection stores, and the
// shape of one multiplier list.
#include "catalogue_fixture.h"

namespace quorva::test {

// The defaults give a European own station with no state. Aggregate initialisation fills the
// leading fields in declaration order, so a row written {} keeps them all and {"UR"} changes only
// the country.
struct Station {
  const char* Country = "DL";
  const char* Cont = "EU";
  const char* State = "";
  const char* Call = "DL1ABC";
};

// One expected contest record. Modes and Bands are compared against the stored lists joined with
// single blanks by Join.
struct FieldsCase {
  const char* Selection;
  Station Own;
  const char* Name;
  const char* CabrilloName;
  int Format;
  const char* Modes;  // blank-joined
  const char* Bands;  // blank-joined, written out
  int UseWAE;
  int MultCount;
  int TourLength;
  int SerialNo;
};

// One expected multiplier list. Kind goes to Mults unchanged, and Length is the list's size. First
// and Last are compared only when the list is not empty and Length is not zero, so rows with
// length 0 carry empty names.
struct ListCase {
  const char* Selection;
  Station Own;
  int Kind;
  std::size_t Length;
  const char* First;
  const char* Last;
  const char* MultNames;  // lines joined by "|"; null: not checked
};

class CatalogueCaseTest : public CatalogueTest {
 protected:
  // A failed ASSERT_TRUE returns from this helper only, so the calling loop still goes on to check
  // the contest of that row.
  void SelectFor(const char* selection, const Station& own) {
    session.StationCFG.Country = own.Country;
    session.StationCFG.Cont = own.Cont;
    session.StationCFG.State = own.State;
    session.StationCFG.Call = own.Call;
    ASSERT_TRUE(Select(selection)) << selection;
  }

  void CheckFields(const std::vector<FieldsCase>& cases) {
    for (const FieldsCase& c : cases) {
      SCOPED_TRACE(std::string(c.Selection) + " / own " + c.Own.Country);
      SelectFor(c.Selection, c.Own);
      const TContest& t = Contest();
      EXPECT_EQ(t.Name, c.Name);
      EXPECT_EQ(t.CabrilloName, c.CabrilloName);
      EXPECT_EQ(t.CabrilloFormat, c.Format);
      EXPECT_EQ(Join(t.Modes), c.Modes);
      EXPECT_EQ(Join(t.Bands), c.Bands);
      EXPECT_EQ(t.UseWAE, c.UseWAE);
      EXPECT_EQ(t.MultCount, c.MultCount);
      EXPECT_EQ(t.TourLength, c.TourLength);
      EXPECT_EQ(t.SerialNo, c.SerialNo);
      // Every row expects no band limit and no single mode, so the tables have no columns for
      // them.
      EXPECT_EQ(t.BandLimit, 0);
      EXPECT_EQ(t.SingleMode, 0);
    }
  }

  void CheckLists(const std::vector<ListCase>& cases) {
    for (const ListCase& c : cases) {
      SCOPED_TRACE(std::string(c.Selection) + " / own " + c.Own.Country + " kind " + std::to_string(c.Kind));
      SelectFor(c.Selection, c.Own);
      const TMultArray& list = session.Scoring.Mults(c.Kind);
      EXPECT_EQ(list.size(), c.Length);
      if (!list.empty() && c.Length > 0) {
        EXPECT_EQ(list.front().Name, c.First);
        EXPECT_EQ(list.back().Name, c.Last);
      }
      // Right after selection, every entry must have all four band words at zero.
      for (const TMultData& m : list) EXPECT_EQ(m.Bands, (std::array<uint16_t, 4>{})) << m.Name;
      if (c.MultNames) {
        std::string names = session.Scoring.MultNames;
        // The headings are stored separated by CRLF, and each pair becomes "|" so that a row can
        // hold them on one line. For example, "DXCC\r\nCQ zones" becomes "DXCC|CQ zones".
        for (std::size_t p; (p = names.find("\r\n")) != std::string::npos;) names.replace(p, 2, "|");
        EXPECT_EQ(names, c.MultNames);
      }
    }
  }
};

}  // namespace quorva::test
