// Tuning a rig with its split VFOs, and the band order of the stepping.
#include "desk/rig_commands.h"

#include <gtest/gtest.h>

#include "fake_rig.h"

using namespace quorva;
using namespace quorva::test;

// With VFO state kVfoAA or kVfoAB, SetRigFreq sends "freq" and also sets VFO A; with kVfoBB or
// kVfoBA it sets VFO B; with state 0 only "freq" is sent.
TEST(SetRigFreq, TheVfoStateDecidesWhichVfoIsSetToo) {
  using C = FakeRig::Command;
  const struct {
    int32_t vfo;
    std::vector<C> commands;
  } cases[] = {
      {kVfoAA, {{"freq", 7010000}, {"freqA", 7010000}}},
      {kVfoAB, {{"freq", 7010000}, {"freqA", 7010000}}},
      {kVfoBB, {{"freq", 7010000}, {"freqB", 7010000}}},
      {kVfoBA, {{"freq", 7010000}, {"freqB", 7010000}}},
      {0, {{"freq", 7010000}}},
  };
  for (const auto& c : cases) {
    FakeRig rig;
    rig.Connect(nullptr);
    rig.vfo = c.vfo;
    std::string error;
    EXPECT_TRUE(SetRigFreq(rig, 7010000, &error)) << error;
    EXPECT_EQ(rig.commands, c.commands) << c.vfo;
  }
}

// Both a rig that is not connected and a rig that refuses commands return false with an error
// text; error is cleared in between so the second check sees only the second message.
TEST(SetRigFreq, ARefusedCommandIsReported) {
  FakeRig rig;
  std::string error;
  EXPECT_FALSE(SetRigFreq(rig, 7010000, &error));  // not connected
  EXPECT_FALSE(error.empty());
  rig.Connect(nullptr);
  rig.failCommands = true;
  error.clear();
  EXPECT_FALSE(SetRigFreq(rig, 7010000, &error));
  EXPECT_FALSE(error.empty());
}

// Indices wrap: up from the last index (5 of 6) gives 0 and down from 0 gives 5; a start of -1
// goes to 0 up or 5 down, and with no bands the result is -1.
TEST(NextBandIndex, GoesRound) {
  EXPECT_EQ(NextBandIndex(5, 6, true), 0);
  EXPECT_EQ(NextBandIndex(0, 6, false), 5);
  EXPECT_EQ(NextBandIndex(2, 6, true), 3);
  EXPECT_EQ(NextBandIndex(2, 6, false), 1);
  EXPECT_EQ(NextBandIndex(-1, 6, true), 0);
  EXPECT_EQ(NextBandIndex(-1, 6, false), 5);
  EXPECT_EQ(NextBandIndex(0, 0, true), -1);
}
