// The keyer side inside quorvadesk: the macro keys, the hot keys and the
// keyer programs' messages reach the program's windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "desk_fixture.h"
#include "fake_keyer_messages.h"
#include "windows/desk_app.h"
#include "windows/entry_macro_player.h"
#include "windows/keyer_desk.h"
#include "windows/main_form.h"
#include "windows/new_qso_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

TEST(DeskKeyer, MacroKeysHotKeysAndKeyerMessagesReachTheWindows) {
  App();
  ASSERT_TRUE(HaveDebianCtyDat()) << "Debian's hamradio-files are not installed (scripts/deps.sh)";
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  auto recording = std::make_unique<RecordingKeyerMessages>();
  RecordingKeyerMessages& keyer = *recording;
  app.SetKeyerMessages(std::move(recording));
  app.MainForm().show();
  ASSERT_TRUE(WaitFor([&] { return !app.MainForm().FirstActivation; }));
  TNewQSOWin& w = app.NewQSOWin();
  w.activateWindow();
  (void)QTest::qWaitForWindowActive(&w);
  w.eCall()->setFocus();

  const KeyerMessageIds ids = app.Devices().MessageIds;
  const uint16_t macroMsg = IsPhoneMode(w.State().Mode()) ? ids.SSBMsgId : ids.CWMsgId;
  QAction* f5 = app.MainForm().findChild<QAction*>("F5");
  ASSERT_TRUE(f5);
  f5->trigger();
  QTest::keyClick(w.eCall(), Qt::Key_F2, Qt::ControlModifier);  // the menu keys work in the entry window
  QTest::keyClick(w.eCall(), Qt::Key_F3, Qt::AltModifier);
  using M = RecordingKeyerMessages::Message;
  EXPECT_EQ(keyer.sent, (std::vector<M>{{macroMsg, 5, 0}, {macroMsg, 14, 0}, {ids.CWMsgId, 27, 0}}));

  keyer.Deliver(ids.CwTypeMsgId, 'o', 0);
  EXPECT_EQ(w.findChild<QLabel*>("Panel3")->text(), "TX");
  keyer.Deliver(ids.CwTypeMsgId, kCmdSave, 0);  // nothing typed: refused
  EXPECT_EQ(keyer.sent.back(), (M{ids.CWMsgId, kCmdSave, 0}));

  // Ctrl+Up in the entry window steps the band once, as the main window's command does.
  const int band = w.State().BandIndex;
  const int bands = static_cast<int>(w.State().Bands.size());
  ASSERT_GT(bands, 1);
  QTest::keyClick(w.eCall(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(w.State().BandIndex, (band + 1) % bands);

  QTest::keyClicks(w.eCall(), "K1ABC");
  QTest::keyClick(w.eCall(), Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(w.eCall()->text(), "");
  EXPECT_TRUE(messages.Errors.empty());
}

}  // namespace
