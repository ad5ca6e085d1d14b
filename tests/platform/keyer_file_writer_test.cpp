#include "platform/keyer/keyer_file_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "engine/contest_names.h"
#include "engine/temp_dir.h"
#include "engine/file_rewrites.h"

namespace quorva {
namespace {

// A run of typing as the entry windows produce it: the call key by key, the
// exchanges, saves and clears, with the events of each step.
struct Step {
  uint8_t event;
  std::string call, rs, ns, rr, nr, rest;
};

// The file's keys and values. Dropping a queued write that a later one of the
// same event overwrites may add a key earlier than the writes in order would,
// so only the values are compared, not the order of the lines.
std::map<std::string, std::string> KeysOf(const std::string& text) {
  std::map<std::string, std::string> keys;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    const size_t eq = line.find('=');
    if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    pos = end + 2;
  }
  return keys;
}

std::vector<Step> TypingRun() {
  std::vector<Step> steps;
  std::mt19937 rng(5);
  for (int contact = 0; contact < 40; ++contact) {
    std::string call;
    const std::string ns = std::to_string(100 + contact);
    for (const char* part : {"K", "1", "A", "B", "C"}) {
      call += part;
      steps.push_back({9, call, "", "", "", "", ""});
      steps.push_back({1, call, "599", ns, "599", "", ""});
      steps.push_back({5, call, "599", ns, "599", std::to_string(rng() % 40), ""});
    }
    steps.push_back({7, call, "599", ns, "599", "05", ""});
    steps.push_back({3, "", "599", std::to_string(101 + contact), "599", "", ""});
    steps.push_back({8, "", "", "", "", "", ""});
  }
  return steps;
}

TEST(KeyerFileWriterTest, EndsWithTheFileTheWritesInOrderWouldLeave) {
  test::TempDir queued, direct;
  KeyerIniContext ctx;
  ctx.ContestName = std::string(kVhfFieldDay);  // one with keyed parts for the old keys too
  ctx.MyCall = "RZ3AA";
  KeyerExchangeFile reference(direct.Path());
  {
    KeyerFileWriter writer(queued.Path());
    for (const Step& s : TypingRun()) {
      writer.WriteKeyerIni(ctx, s.call, s.rs, s.ns, s.rr, s.nr, s.rest, s.event);
      reference.WriteKeyerIni(ctx, s.call, s.rs, s.ns, s.rr, s.nr, s.rest, s.event);
    }
    writer.Flush();
    EXPECT_EQ(KeysOf(queued.Read("dorvik.INI")), KeysOf(direct.Read("dorvik.INI")));
    writer.WriteKeyerIni(ctx, "DL1AA", "", "", "", "", "", 1);
  }  // the writer's end writes what is still queued
  reference.WriteKeyerIni(ctx, "DL1AA", "", "", "", "", "", 1);
  EXPECT_EQ(KeysOf(queued.Read("dorvik.INI")), KeysOf(direct.Read("dorvik.INI")));
}

TEST(KeyerFileWriterTest, WritesAfterADirectoryChangeGoToTheNewFile) {
  test::TempDir first, second;
  KeyerIniContext ctx;
  KeyerFileWriter writer(first.Path());
  writer.WriteKeyerIni(ctx, "K1ABC", "", "", "", "", "", 1);
  writer.SetDir(second.Path());
  writer.WriteKeyerIni(ctx, "DL1AA", "", "", "", "", "", 1);
  writer.Flush();
  EXPECT_EQ(writer.FileName(), second.File("dorvik.INI"));
  EXPECT_EQ(IniFile(first.File("dorvik.INI")).ReadString("QSO", "Call"), "K1ABC");
  EXPECT_EQ(IniFile(second.File("dorvik.INI")).ReadString("QSO", "Call"), "DL1AA");
}

// The writes of one action (Hold to Release, nested) wait for its end; a
// reader of the file within the action still finds them written.
TEST(KeyerFileWriterTest, HeldWritesWaitForTheActionsEndButNotForAReader) {
  test::TempDir dir;
  KeyerIniContext ctx;
  KeyerFileWriter writer(dir.Path());
  const auto call = [&] { return IniFile(dir.File("dorvik.INI")).ReadString("QSO", "Call"); };
  writer.WriteKeyerIni(ctx, "K1ABC", "", "", "", "", "", 1);
  writer.Flush();  // the thread sleeps from here on
  writer.Hold();
  writer.Hold();
  writer.WriteKeyerIni(ctx, "DL1AA", "", "", "", "", "", 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(call(), "K1ABC");
  writer.Release();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(call(), "K1ABC");
  writer.Release();
  writer.Flush();
  EXPECT_EQ(call(), "DL1AA");

  writer.Hold();
  writer.WriteKeyerIni(ctx, "G4ABC", "", "", "", "", "", 1);
  EXPECT_EQ(writer.Value("Call"), "G4ABC");
  writer.Release();
}

// Each key of the typing run is one action: the call and the exchange
// guessed for it reach the file in one rewrite, also when the thread is
// still awake from a write before the action.
TEST(KeyerFileWriterTest, AnActionIsOneRewrite) {
  test::TempDir queued, direct;
  KeyerIniContext ctx;
  ctx.ContestName = std::string(kVhfFieldDay);
  KeyerExchangeFile reference(direct.Path());
  KeyerFileWriter writer(queued.Path());
  writer.WriteKeyerIni(ctx, "K1ABC", "", "", "", "", "", 1);
  writer.Flush();
  test::FileRewrites rewrites(queued.Path());
  ASSERT_TRUE(rewrites.Watching());
  const std::vector<Step> run = TypingRun();
  for (std::size_t i = 0; i + 3 <= 15; i += 3) {
    writer.Hold();
    for (std::size_t k = i; k < i + 3; ++k) {
      const Step& s = run[k];
      writer.WriteKeyerIni(ctx, s.call, s.rs, s.ns, s.rr, s.nr, s.rest, s.event);
      reference.WriteKeyerIni(ctx, s.call, s.rs, s.ns, s.rr, s.nr, s.rest, s.event);
    }
    writer.Release();
    writer.Flush();
    EXPECT_EQ(rewrites.Take("dorvik.INI"), 1) << "key " << i / 3;
    EXPECT_EQ(KeysOf(queued.Read("dorvik.INI")), KeysOf(direct.Read("dorvik.INI")));
  }

  const auto call = [&] { return IniFile(queued.File("dorvik.INI")).ReadString("QSO", "Call"); };
  writer.WriteKeyerIni(ctx, "DL1AA", "", "", "", "", "", 1);  // wakes the thread
  writer.Hold();
  writer.WriteKeyerIni(ctx, "G4ABC", "", "", "", "", "", 1);
  writer.WriteKeyerIni(ctx, "G4ABC", "", "", "", "14", "", 5);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(call(), "G4ABC");
  writer.Release();
  writer.Flush();
  EXPECT_EQ(call(), "G4ABC");
  EXPECT_EQ(IniFile(queued.File("dorvik.INI")).ReadString("QSO", "NumberRcvd"), "14");
}

}  // namespace
}  // namespace quorva
