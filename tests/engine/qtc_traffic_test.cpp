#include "engine/qtc_traffic.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/contest.h"
#include "engine/temp_dir.h"

namespace quorva {
namespace {

QTCGroup Group(std::string partner, std::string num, std::vector<std::string> lines) {
  return {std::move(partner), std::move(num), "07.03.2026|14:35:12", " 20m", std::move(lines)};
}

TEST(QtcTraffic, GroupsWrittenAreReadBackOnEitherSide) {
  test::TempDir dir;
  const std::string path = dir.File("QTC.dorvik");
  std::string error;
  // A station outside Europe sent two groups to two partners.
  ASSERT_TRUE(AppendQTCGroup(path, Group("DL1ABC", "1/2", {"1402|UA9XYZ|00123", "1405|R3A|00124"}), error)) << error;
  ASSERT_TRUE(AppendQTCGroup(path, Group("OH2BH", "2/1", {"1501|JA1ABC|00201"}), error)) << error;
  EXPECT_EQ(dir.Read("QTC.dorvik"),
            "DL1ABC\r\n1/2\r\n07.03.2026|14:35:12\r\n 20m\r\n1402|UA9XYZ|00123\r\n1405|R3A|00124\r\n#\r\n"
            "OH2BH\r\n2/1\r\n07.03.2026|14:35:12\r\n 20m\r\n1501|JA1ABC|00201\r\n#\r\n");

  QTCTraffic sent = LoadQTCFile(path, {false, false, "K1AR"});
  ASSERT_EQ(sent.QTCList.size(), 2u);
  const QTCData& g = sent.QTCList[0];
  EXPECT_EQ(g.RcvCall, "DL1ABC");
  EXPECT_EQ(g.SendCall, "K1AR");
  EXPECT_EQ(g.NumCount, "1/2");
  EXPECT_EQ(g.DateTime, "07.03.2026|14:35:12");
  EXPECT_EQ(g.Freq, " 20m");
  EXPECT_EQ(g.QTCText, "1402|UA9XYZ|00123\r\n1405|R3A|00124\r\n");
  EXPECT_EQ(sent.QTCLines, 3);
  EXPECT_EQ(sent.LastQTCNumber, 2);
  EXPECT_EQ(sent.QTCCounts, (TQTCCounts{{"DL1ABC", 2}, {"OH2BH", 1}}));

  // The same file seen by a European station: it received them, numbering untouched.
  QTCTraffic received = LoadQTCFile(path, {false, true, "DL1ABC"});
  EXPECT_EQ(received.QTCList[0].SendCall, "DL1ABC");
  EXPECT_EQ(received.QTCList[0].RcvCall, "DL1ABC");
  EXPECT_EQ(received.LastQTCNumber, 0);
  EXPECT_EQ(received.QTCLines, 3);

  // RTTY names both calls; only the groups this station sent number its groups.
  test::TempDir rttyDir;
  const std::string rtty = rttyDir.File("QTC.dorvik");
  ASSERT_TRUE(AppendQTCGroup(rtty, Group("DL1ABC|K1AR", "4/1", {"1402|UA9XYZ|00123"}), error));
  ASSERT_TRUE(AppendQTCGroup(rtty, Group("K1AR|JA1XYZ", "7/2", {"1|A|1", "2|B|2"}), error));
  QTCTraffic both = LoadQTCFile(rtty, {true, false, "K1AR"});
  EXPECT_EQ(both.LastQTCNumber, 4);
  EXPECT_EQ(both.QTCList[1].RcvCall, "K1AR");
  EXPECT_EQ(both.QTCList[1].SendCall, "JA1XYZ");
  EXPECT_EQ(both.QTCCounts, (TQTCCounts{{"DL1ABC", 1}, {"JA1XYZ", 2}}));
}

TEST(QtcTraffic, LoadingStopsAtAShortGroupAndSkipsWhatFollowsTheLastEnd) {
  const std::string file =
      "DL1ABC\r\n1/1\r\n07.03.2026|14:35:12\r\n20m\r\n1402|UA9XYZ|00123\r\n#\r\n"
      "OH2BH\r\n2/1\r\n#\r\n"
      "OH2BH\r\n3/1\r\n07.03.2026|15:00:00\r\n20m\r\n1501|JA1ABC|00201\r\n#\r\n";
  QTCTraffic t = ParseQTCFile(file, {false, false, "K1AR"});
  ASSERT_EQ(t.QTCList.size(), 1u);
  EXPECT_EQ(t.QTCLines, 1);

  // An unfinished group at the end counts nothing.
  t = ParseQTCFile("DL1ABC\r\n1/1\r\n07.03.2026|14:35:12\r\n20m\r\n1402|UA9XYZ|00123\r\n#\r\nOH2BH\r\n2/1\r\nx\r\ny\r\nz\r\n",
                   {false, false, "K1AR"});
  EXPECT_EQ(t.QTCList.size(), 1u);
  EXPECT_EQ(t.QTCLines, 1);

  // A group number mistyped in a sent group leaves the numbering as it was
  // and the groups after it are still read.
  t = ParseQTCFile(
      "DL1ABC\r\n3/1\r\nd|t\r\nf\r\na|b|c\r\n#\r\nDL2AA\r\nx/1\r\nd|t\r\nf\r\na|b|c\r\n#\r\n"
      "DL3AA\r\n5\r\nd|t\r\nf\r\na|b|c\r\n#\r\nDL4AA\r\n4/1\r\nd|t\r\nf\r\na|b|c\r\n#\r\n",
      {false, false, "K1AR"});
  EXPECT_EQ(t.QTCList.size(), 4u);
  EXPECT_EQ(t.LastQTCNumber, 4);
  EXPECT_EQ(t.QTCLines, 4);

  // Fields are cut to their capacities; missing file: nothing.
  t = ParseQTCFile("ABCDEFGHIJKLMNOP\r\n12345678/9\r\n07.03.2026|14:35:12 and more text\r\n14025.00000 kHz\r\n#\r\n",
                   {false, false, "K1AR"});
  EXPECT_EQ(t.QTCList[0].RcvCall, "ABCDEFGHIJKL");
  EXPECT_EQ(t.QTCList[0].NumCount, "1234567");
  EXPECT_EQ(t.QTCList[0].DateTime, "07.03.2026|14:35:12 ");
  EXPECT_EQ(t.QTCList[0].Freq, "14025.0000");
  EXPECT_EQ(t.QTCCounts, (TQTCCounts{{"ABCDEFGHIJKL", 0}}));
  EXPECT_TRUE(LoadQTCFile("/nonexistent/QTC.dorvik", {}).QTCList.empty());
}

TEST(QtcTraffic, AnAppendOverwritesATornGroupAndFailsOnlyLoudly) {
  test::TempDir dir;
  const std::string path = dir.File("QTC.dorvik");
  const std::string whole = "DL1ABC\r\n1/1\r\nd|t\r\n20m\r\n1402|UA9XYZ|00123\r\n#\r\n";
  const std::string next = "OH2BH\r\n2/1\r\n07.03.2026|14:35:12\r\n 20m\r\n1501|JA1ABC|00201\r\n#\r\n";
  std::string error;

  // A write cut short, longer than what replaces it.
  dir.Write("QTC.dorvik", whole + "OH2BH\r\n2/1\r\n07.03.2026|14:35:12\r\n 20m\r\n1501|JA1ABC|002010000000000000000");
  ASSERT_TRUE(AppendQTCGroup(path, Group("OH2BH", "2/1", {"1501|JA1ABC|00201"}), error)) << error;
  EXPECT_EQ(dir.Read("QTC.dorvik"), whole + next);
  EXPECT_EQ(LoadQTCFile(path, {false, false, "K1AR"}).QTCList.size(), 2u);

  // The closing "#" without its line end, and a file of nothing but a torn group.
  dir.Write("QTC.dorvik", whole.substr(0, whole.size() - 2));
  ASSERT_TRUE(AppendQTCGroup(path, Group("OH2BH", "2/1", {"1501|JA1ABC|00201"}), error));
  EXPECT_EQ(dir.Read("QTC.dorvik"), whole + next);
  // Cut between the carriage return and the line feed of the "#": no empty line may start the next group.
  dir.Write("QTC.dorvik", whole.substr(0, whole.size() - 1));
  ASSERT_TRUE(AppendQTCGroup(path, Group("OH2BH", "2/1", {"1501|JA1ABC|00201"}), error));
  EXPECT_EQ(dir.Read("QTC.dorvik"), whole + next);
  EXPECT_EQ(GetQTCForCall(LoadQTCFile(path, {false, false, "K1AR"}).QTCCounts, "OH2BH"), 1);
  dir.Write("QTC.dorvik", "DL1AB");
  ASSERT_TRUE(AppendQTCGroup(path, Group("OH2BH", "2/1", {"1501|JA1ABC|00201"}), error));
  EXPECT_EQ(dir.Read("QTC.dorvik"), next);

  // Line breaks typed into a field cannot split the group.
  EXPECT_EQ(FormatQTCGroup({"DL1\r\nABC", "1/1", "d|t", "f", {}}), "DL1ABC\r\n1/1\r\nd|t\r\nf\r\n#\r\n");

  EXPECT_FALSE(AppendQTCGroup(dir.File("missing/QTC.dorvik"), Group("OH2BH", "2/1", {}), error));
  EXPECT_NE(error.find("QTC.dorvik"), std::string::npos);
  if (::geteuid() != 0) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    error.clear();
    EXPECT_FALSE(AppendQTCGroup(path, Group("OH2BH", "2/1", {}), error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(QtcTraffic, CountersPicksAndTexts) {
  TQTCCounts counts;
  SetQTCForCall(counts, "DL1ABC", 7);
  SetQTCForCall(counts, "DL1ABC", 2);
  SetQTCForCall(counts, "dl1abc", 1);
  SetQTCForCall(counts, "ABCDEFGHIJKLMN", 1);
  EXPECT_EQ(GetQTCForCall(counts, "DL1ABC"), 9);
  EXPECT_EQ(GetQTCForCall(counts, "OH2BH"), 0);
  EXPECT_EQ(counts.back().Call, "ABCDEFGHIJKL");

  // Contacts passed before, those with the partner and those a team station
  // deleted are never offered.
  TQSODataArr log(7);
  const char* calls[] = {"UA9XYZ", "DL1ABC", "R3A", "JA1ABC", "YO9CP", "W1AW", "VK2XX"};
  for (std::size_t i = 0; i < log.size(); ++i) log[i].Call = calls[i];
  log[2].Mark = "QTC";
  log[3].Mark = " QTC";
  log[4].Points = -1;
  EXPECT_EQ(PickQTCContacts(log, "DL1ABC", 10), (std::vector<std::size_t>{0, 5, 6}));
  EXPECT_EQ(PickQTCContacts(log, "DL1ABC", 2), (std::vector<std::size_t>{0, 5}));
  EXPECT_TRUE(PickQTCContacts(log, "DL1ABC", 0).empty());
  EXPECT_EQ(QTCTimeOfQSO("14:02"), "1402");

  const std::pair<const char*, const char*> times[] = {{"5", "1025"}, {"25", "1025"}, {"125", "1125"},
                                                       {"0959", "0959"}, {"", ""}};
  for (auto [typed, want] : times) EXPECT_EQ(CompleteQTCTime(typed, "1021"), want) << typed;

  const std::pair<const char*, int> counted[] = {{"3/10", 10}, {"1/3", 3}, {"1/x", 10}, {"5", 10}, {"2/", 10}, {"2/045", 4}};
  for (auto [text, n] : counted) EXPECT_EQ(ExpectedQTCCount(text), n) << text;

  EXPECT_EQ(QTCAnnouncePhrase(false, "DL1ABC", "3/10"), "DL1ABC QTC 3/10 QRV?");
  EXPECT_EQ(QTCAnnouncePhrase(true, "DL1ABC", "3/10"), "   DL1ABC QTC 3/10\r\n");
  EXPECT_EQ(QTCLinePhrase(false, "1402", "UA9XYZ", "123"), "1402 UA9XYZ 123");
  EXPECT_EQ(QTCLinePhrase(true, "1402", "UA9XYZ", "123"), "   1402-UA9XYZ-123   \r\n");
  EXPECT_EQ(QTCGroupPhrase("DL1ABC", "1/2", {{"1402", "UA9XYZ", "123"}, {"1405", "R3A", "124"}}),
            "   DL1ABC QTC 1/2   \r\n   1402-UA9XYZ-123   \r\n   1405-R3A-124   \r\nQSL?\r\n");
}

TEST(QtcTraffic, QtcPointsSurviveEveryResetOfTheTotals) {
  ScoringState s;
  s.TotalPoints = 40;
  SetQTCPoints(s, 5);
  EXPECT_EQ(s.TotalPoints, 45);
  ResetTotals(s);
  EXPECT_EQ(s.TotalPoints, 5);
  SetQTCPoints(s, 9);  // a reload replaces the points of the load before
  EXPECT_EQ(s.TotalPoints, 9);
  SetQTCPoints(s, 0);
  EXPECT_EQ(s.TotalPoints, 0);
}

}  // namespace
}  // namespace quorva
