// The database tool: a call list goes through the program that writes
// "master.dta", and the calls window's database finds in the result exactly
// the calls that a plain scan of the list finds.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "engine/master_call_db.h"
#include "engine/master_dta_builder.h"
#include "engine/temp_dir.h"

namespace quorva {
namespace {

using Calls = std::vector<std::string>;

struct ToolRun {
  int Status = -1;
  std::string Out;
};

// Runs the tool with its output captured; stderr goes to the test's log.
ToolRun RunTool(const std::string& args) {
  ToolRun r;
  const std::string command = std::string("'") + QUORVA_MASTER_TOOL + "' " + args;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[256];
  while (std::fgets(buf, sizeof buf, pipe)) r.Out += buf;
  const int status = ::pclose(pipe);
  r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The calls of the list that contain the pattern, "?" standing for any one
// character, found by scanning every call.
Calls PlainScan(const Calls& list, std::string pattern) {
  for (char& c : pattern) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string re;
  for (char c : pattern) re += c == '?' ? std::string(".") : c == '/' ? std::string("/") : std::string(1, c);
  const std::regex rx(re);
  Calls found;
  for (const std::string& call : list)
    if (std::regex_search(call, rx)) found.push_back(call);
  return found;
}

class MasterToolTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  std::string list_ = dir_.File("MASTER.SCP"), dta_ = dir_.File("master.dta");
};

TEST_F(MasterToolTest, DatabaseFindsWhatAPlainScanOfTheListFinds) {
  dir_.Write("MASTER.SCP",
             "#\n# a comment line\n#\n"
             "K1AB\r\nak1aa\nK1B\n  W1AB  \n\n1AB\nDL1ABC/P\nK1K1A\nK1AB\n"
             "# K9ZZ is commented out\nOK1-XY\nW\nVE3ABC extra words\nLZ1ZF\n");
  const ToolRun run = RunTool(Quoted(list_) + " " + Quoted(dta_));
  ASSERT_EQ(run.Status, 0) << run.Out;
  EXPECT_NE(run.Out.find("10 calls"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("skipped 1 characters"), std::string::npos) << run.Out;  // the "-"
  EXPECT_NE(run.Out.find("left out 1 calls"), std::string::npos) << run.Out;      // "W"

  // The list as the tool reads it: upper case, each call once, comments and blank lines out.
  const Calls list = {"K1AB", "AK1AA", "K1B", "W1AB", "1AB", "DL1ABC/P", "K1K1A", "OK1-XY", "VE3ABC", "LZ1ZF"};
  TMasterCallDB db;
  std::string error;
  ASSERT_TRUE(db.LoadFromFile(dta_, error)) << error;
  for (const char* pattern : {"K1A", "k1a", "?1AB", "1AB", "AB", "C/P", "W?AB", "1?XY", "XY", "K1", "ZF", "K9", "3ABC"}) {
    SCOPED_TRACE(pattern);
    const Calls expected = PlainScan(list, pattern);
    EXPECT_EQ(db.Search(pattern), !expected.empty());
    EXPECT_EQ(db.Results(), expected);
  }
  EXPECT_EQ(PlainScan(list, "1AB"), (Calls{"K1AB", "W1AB", "1AB", "DL1ABC/P"}));  // the scan itself
}

TEST_F(MasterToolTest, ADamagedFileIsRejected) {
  dir_.Write("MASTER.SCP", "K1AB\nW1AB\n");
  ASSERT_EQ(RunTool(Quoted(list_) + " " + Quoted(dta_)).Status, 0);
  const std::string good = dir_.Read("master.dta");
  ASSERT_GT(good.size(), TMasterCallDB::kHeaderSize);
  std::string badFirst = good, badLast = good;
  badFirst[0] = static_cast<char>(badFirst[0] + 1);
  badLast[4 * (TMasterCallDB::kOffsetCount - 1)] ^= 1;
  for (const std::string& bytes : {badFirst, badLast, good.substr(0, good.size() - 1), good.substr(0, 100)}) {
    dir_.Write("master.dta", bytes);
    TMasterCallDB db;
    std::string error;
    EXPECT_FALSE(db.LoadFromFile(dta_, error));
    EXPECT_EQ(error, "master.dta is not a valid Master Callsign Database file.");
    EXPECT_FALSE(db.Search("K1A"));
  }
}

TEST_F(MasterToolTest, AFailedRunKeepsTheDatabaseThatIsThere) {
  dir_.Write("master.dta", "the operator's own");
  dir_.Write("empty.scp", "# only comments\n\n");
  EXPECT_EQ(RunTool(Quoted(dir_.File("missing.scp")) + " " + Quoted(dta_)).Status, 1);
  EXPECT_EQ(RunTool(Quoted(dir_.File("empty.scp")) + " " + Quoted(dta_)).Status, 1);
  EXPECT_EQ(RunTool("").Status, 2);
  EXPECT_EQ(dir_.Read("master.dta"), "the operator's own");
}

// Each call stands once in the block of every pair it holds, however often
// the pair occurs in it.
TEST(MasterDtaBuilder, OneEntryPerCallAndPair) {
  const MasterDtaBuild b = BuildMasterDta(ReadCallList("K1K1\nK1\n"));
  ASSERT_TRUE(b.Error.empty());
  TMasterCallDB db;
  test::TempDir dir;
  dir.Write("master.dta", b.Bytes);
  std::string error;
  ASSERT_TRUE(db.LoadFromFile(dir.File("master.dta"), error)) << error;
  EXPECT_TRUE(db.Search("K1"));
  EXPECT_EQ(db.Results(), (Calls{"K1K1", "K1"}));
  EXPECT_TRUE(db.Search("1K"));
  EXPECT_EQ(db.Results(), (Calls{"K1K1"}));
  EXPECT_EQ(b.Bytes.size(), TMasterCallDB::kHeaderSize + 2 * 5 + 3);  // K1K1 in (K,1) and (1,K); K1 in (K,1)
}

}  // namespace
}  // namespace quorva
