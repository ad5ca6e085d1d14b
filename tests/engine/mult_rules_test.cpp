/*
 * Tests the core multiplier derivation below the contest rows. ApplyMultForm turns a form of up to
 * three kinds into the contact's MultString, the flags and an index per kind. Fixed kinds look
 * names up in the state's lists, while growing kinds mark a name to append that only MarkQSOMults
 * adds. Each list entry keeps band bits per slot, and a kind is new only if its entry lacks the
 * contact's band bit in the chosen slot. CheckNewMults picks a row by contest name, and the last
 * tests cover rows, mode slots and the check that each contest has one row.
 */
#include "engine/mult_rules.h"

#include <gtest/gtest.h>

#include "engine/contest_names.h"
#include "engine/log_totals.h"
#include "engine/mult_forms.h"
#include "engine/scoring_fixture.h"
#include "engine/test_mult_rows.h"

namespace quorva {
namespace {

using mults::Fixed;
using mults::Growing;

class MultDerivation : public ::testing::Test {
 protected:
  test::ScoringFixture f;

  // Builds a form with one kind per entry in the given order, so the first entry is kind 1 and the
  // second kind 2.
  MultResult Apply(TQSOData& q, std::initializer_list<KindForm> kinds) {
    MultForm form;
    mults::Kinds(form, kinds);
    return ApplyMultForm(f.Ctx(), q, form);
  }
  // An empty kind, used to make a kind contribute only "-" to the text.
  static KindForm None() { return {}; }
};

TEST_F(MultDerivation, AWorkedBandBringsNothing) {
  f.state.Mults1 = {{"DL", {1u << 3, 0, 0, 0}}};  // worked on 20m
  TQSOData q = f.Qso("DL2AB", "20m");
  MultResult r = Apply(q, {Fixed("DL")});
  EXPECT_EQ(q.MultString, "-");
  EXPECT_EQ(r.Flags, 0);
  // When nothing is new, both the result and the state hold kNoMult, not the index of the worked
  // entry.
  EXPECT_EQ(r.CurMult1Index(), kNoMult);
  EXPECT_EQ(f.state.CurMult1Index, kNoMult);

  q = f.Qso("DL2AB", "40m");
  r = Apply(q, {Fixed("DL")});
  EXPECT_EQ(q.MultString, "DL");
  EXPECT_EQ(r.Flags, 1);
  EXPECT_EQ(r.CurMult1Index(), 0);
  EXPECT_EQ(f.state.CurMult1Index, 0);
}

// The first kind's entry is already worked on 20m while "05" is not; the flags are 2 and the index
// 1 is the position of "05" in Mults2.
TEST_F(MultDerivation, OnlyTheSecondKindNew) {
  f.state.Mults1 = {{"DL", {1u << 3, 0, 0, 0}}};
  f.state.Mults2 = {{"04", {}}, {"05", {}}};
  TQSOData q = f.Qso("DL2AB", "20m");
  MultResult r = Apply(q, {Fixed("DL"), Fixed("05")});
  EXPECT_EQ(q.MultString, "- 05");
  EXPECT_EQ(r.Flags, 2);
  EXPECT_EQ(r.CurMult2Index(), 1);
}

TEST_F(MultDerivation, ANameNotInAFixedListBringsNothing) {
  f.state.Mults1 = {{"DL", {}}};
  TQSOData q = f.Qso("ZZ1AB", "20m");
  MultResult r = Apply(q, {Fixed("ZZ"), None()});
  EXPECT_EQ(q.MultString, "- -");
  EXPECT_EQ(r.Flags, 0);
  // A fixed list never grows: the unknown name adds no entry.
  EXPECT_EQ(f.state.Mults1.size(), 1u);
}

TEST_F(MultDerivation, TheFirstEntryFreeOnTheBandIsTaken) {
  // The lookup skips "X" by name, skips entry 1 because slot 0 holds the 20m bit, and takes entry
  // 2, whose bit sits only in slot 1. For slot 1, entry 1 is the first without the bit, so it
  // gives 1.
  f.state.Mults1 = {{"X", {}}, {"DL", {1u << 3, 0, 0, 0}}, {"DL", {0, 1u << 3, 0, 0}}, {"DL", {}}};
  TQSOData q = f.Qso("DL2AB", "20m");
  EXPECT_EQ(Apply(q, {Fixed("DL")}).CurMult1Index(), 2);
  EXPECT_EQ(Apply(q, {Fixed("DL", 1)}).CurMult1Index(), 1);
}

TEST_F(MultDerivation, ABandOutsideTheContestFindsEveryKnownNameNew) {
  // Every bit is set, yet 30m still finds the entry new and returns its index 0.
  f.state.Mults1 = {{"DL", {0xFFFF, 0, 0, 0}}};
  TQSOData q = f.Qso("DL2AB", "30m");
  MultResult r = Apply(q, {Fixed("DL")});
  EXPECT_EQ(r.Flags, 1);
  EXPECT_EQ(r.CurMult1Index(), 0);
}

TEST_F(MultDerivation, GrowingListsAppendAtTheCommit) {
  f.Select("A contest of no row");
  TQSOData q = f.Qso("S50AB", "20m");
  MultResult r = Apply(q, {Growing("S50")});
  EXPECT_EQ(r.Flags, 1);
  // A growing name not yet in the list gives kMultToAppend rather than an index; the list stays
  // empty until the commit.
  EXPECT_EQ(r.CurMult1Index(), kMultToAppend);
  EXPECT_EQ(q.MultString, "S50");
  EXPECT_TRUE(f.state.Mults1.empty());
  MarkQSOMults(f.Ctx(), q, r);  // a contest without a marking row still keeps the name
  ASSERT_EQ(f.state.Mults1.size(), 1u);
  EXPECT_EQ(f.state.Mults1[0].Name, "S50");
  // The entry now exists: found again, and new while its slot lacks the band.
  EXPECT_EQ(Apply(q, {Growing("S50")}).CurMult1Index(), 0);
}

TEST_F(MultDerivation, AnEmptyNameNeverCounts) {
  TQSOData q = f.Qso("", "20m");
  MultResult r = Apply(q, {Growing("")});
  EXPECT_EQ(r.Flags, 0);
  EXPECT_EQ(q.MultString, "-");
}

// "ABC 12 WXYZ" is 11 characters, so the text is cut to "ABC 12 WXY" while the result keeps the
// full "WXYZ"; flags 7 mean all three kinds are new.
TEST_F(MultDerivation, TheTextIsCutAtTenCharactersButNotTheName) {
  f.Select(kCqWpxCw);  // marks slot 0 := 255
  TQSOData q = f.Qso("K1ABC", "20m");
  MultResult r = Apply(q, {Growing("ABC"), Growing("12"), Growing("WXYZ")});
  EXPECT_EQ(q.MultString, "ABC 12 WXY");
  EXPECT_EQ(r.Flags, 7);
  EXPECT_EQ(r.Name[2], "WXYZ");
  MarkQSOMults(f.Ctx(), q, r);
  ASSERT_EQ(f.state.Mults3.size(), 1u);
  EXPECT_EQ(f.state.Mults3[0].Name, "WXYZ");
  // The same multiplier is found under its own name, not counted again.
  f.state.Mults3[0].Bands[0] = 0xFFFF;
  TQSOData again = f.Qso("K1ABC", "20m");
  // The list is searched by the stored full name, so the worked "WXYZ" brings nothing even though
  // the text showed only "WXY".
  EXPECT_EQ(Apply(again, {Growing("ABD"), Growing("12"), Growing("WXYZ")}).Flags & 4, 0);
}

TEST_F(MultDerivation, StopsAndContestsWithoutMultipliers) {
  TQSOData q = f.Qso("K1ABC");
  q.MultString = "kept";
  f.Select("A contest of no row");
  // With no row, or a contest listed without multipliers, nothing is derived and the existing text
  // is left as it was.
  EXPECT_EQ(CheckNewMults(f.Ctx(), q).Flags, 0);
  EXPECT_EQ(q.MultString, "kept");
  f.Select(kQvjn);  // listed as having no multipliers
  EXPECT_EQ(CheckNewMults(f.Ctx(), q).Flags, 0);
  EXPECT_EQ(q.MultString, "kept");

  MultForm stopped;
  // A form that sets a text directly is written to the contact while the flags stay 0.
  stopped.kinds = 1;
  stopped.text = "-";
  EXPECT_EQ(ApplyMultForm(f.Ctx(), q, stopped).Flags, 0);
  EXPECT_EQ(q.MultString, "-");
}

TEST_F(MultDerivation, ModeSlots) {
  f.contest.Modes = {"CW", "SSB", "RTTY"};
  // The two-slot rule puts the first mode in slot 0 and any other in slot 1. The three-slot rule
  // gives the mode's position, or -1 for a mode the contest lacks, and such a kind brings nothing.
  EXPECT_EQ(ModeSlotOfTwo(f.contest, "CW"), 0);
  EXPECT_EQ(ModeSlotOfTwo(f.contest, "RTTY"), 1);
  EXPECT_EQ(ModeSlotOfThree(f.contest, "RTTY"), 2);
  EXPECT_EQ(ModeSlotOfThree(f.contest, "FM"), -1);
  f.state.Mults1 = {{"DL", {}}};
  TQSOData q = f.Qso("DL2AB", "20m", "FM");
  EXPECT_EQ(Apply(q, {Fixed("DL", ModeSlotOfThree(f.contest, "FM"))}).Flags, 0);
}

TEST_F(MultDerivation, RowsGetTheContactLoggedBefore) {
  // Static so that the capture-free lambda can record into it; keepText leaves the contact's text
  // alone.
  static const TQSOData* seen = nullptr;
  static const MultRow row{{"Probe"}, [](const MultRuleInput& in, TQSOData&, MultForm& out) {
                             seen = in.lastLogged;
                             out.keepText = true;
                           }};
  f.Select("Probe");
  TQSOData q = f.Qso("K1ABC");
  // The lookup passed here returns the probe row for any contest name, so the row sees exactly the
  // pointer given as the last logged contact.
  CheckNewMults(f.Ctx(), q, nullptr, [](std::string_view) { return &row; });
  EXPECT_EQ(seen, nullptr);
  f.Log(f.Qso("DL2AB"));
  f.Log(f.Qso("F5AB"));
  CheckNewMults(f.Ctx(), q, &f.log[0], [](std::string_view) { return &row; });
  EXPECT_EQ(seen, &f.log[0]);
}

TEST_F(MultDerivation, ThroughARow) {
  f.Select(kCqWwDxCw, 2);
  f.state.Mults1 = {{"K", {}}, {"DL", {}}};
  f.state.Mults2 = {{"05", {}}, {"14", {}}};
  TQSOData q = f.Qso("K1ABC", "20m", "CW", "12:00", "05");
  MultResult r = CheckNewMults(f.Ctx(), q, nullptr, test::TestMultRows);
  EXPECT_EQ(q.MultString, "K 05");
  EXPECT_EQ(r.Flags, 3);
  // One index per kind: K and 05 are both at position 0, and the unused third kind is kNoMult.
  EXPECT_EQ(r.Index, (std::array<int32_t, 3>{0, 0, kNoMult}));
}

TEST(MultRowTables, EveryContestHasOneRow) { EXPECT_TRUE(MultRowDuplicates().empty()); }

}  // namespace
}  // namespace quorva
