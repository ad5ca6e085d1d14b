// SO2R mode inside quorvadesk: the menu item switches between the entry
// windows and takes the station out of network mode.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "desk_fixture.h"
#include "windows/cluster_win.h"
#include "windows/desk_app.h"
#include "windows/main_form.h"
#include "windows/new_qso_2r_win.h"
#include "windows/new_qso_win.h"

using namespace quorva;
using namespace quorva::test;

namespace {

TEST(DeskSO2R, TheMenuItemSwitchesTheEntryWindowsAndLeavesNetworkMode) {
  App();
  if (!HaveDebianCtyDat()) GTEST_SKIP() << "Debian's hamradio-files are not installed";
  PreparedDir dir;
  RecordingMessages messages;
  DeskApp app(&messages);
  TMainForm& f = app.MainForm();
  f.show();
  ASSERT_TRUE(WaitFor([&] { return !f.FirstActivation; }));
  QAction* so2r = f.Action("SO2Rmode1");
  QAction* network = f.Action("Networkmode1");
  QAction* sbNew = f.Action("sbNew");
  ASSERT_TRUE(so2r && network && sbNew);
  ASSERT_TRUE(so2r->isEnabled());
  sbNew->setChecked(true);
  network->setChecked(true);

  so2r->trigger();
  EXPECT_TRUE(so2r->isChecked());
  EXPECT_FALSE(network->isChecked());
  EXPECT_FALSE(f.Action("Connecttoserver1")->isEnabled());
  EXPECT_FALSE(qobject_cast<QMenu*>(network->parent())->menuAction()->isEnabled());
  EXPECT_TRUE(app.NewQSO2RWin().isVisible());
  // Both radios have the contest's bands once the window was activated.
  app.NewQSO2RWin().FormActivate();
  EXPECT_FALSE(app.NewQSO2RWin().State().Radio(2).Bands.empty());

  // Esc in the cluster window goes back to the two-radio window's call field.
  app.ClusterWin().show();
  app.ClusterWin().activateWindow();
  QTest::keyClick(&app.ClusterWin(), Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return app.NewQSO2RWin().isActiveWindow(); }));

  // Ctrl+Down in the right radio steps the right radio's band, nothing else.
  TNewQSO2RWin& two = app.NewQSO2RWin();
  two.eCall(2)->setFocus();
  ASSERT_EQ(two.State().CurRadio, 2);
  const std::string left = two.State().Radio(1).Band();
  const std::string single = app.NewQSOWin().State().Band();
  const int right = two.State().Radio(2).BandIndex;
  const int bands = static_cast<int>(two.State().Radio(2).Bands.size());
  QTest::keyClick(two.eCall(2), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(two.State().Radio(2).BandIndex, right <= 0 ? bands - 1 : right - 1);
  EXPECT_EQ(two.cbBand(2)->currentIndex(), two.State().Radio(2).BandIndex);
  EXPECT_EQ(two.State().Radio(1).Band(), left);
  EXPECT_EQ(app.NewQSOWin().State().Band(), single);
  QTest::keyClick(two.eCall(2), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(two.State().Radio(2).BandIndex, right < 0 ? 0 : right);

  // The CQ/S&P command switches the current radio of the two-radio window.
  const bool before = app.NewQSO2RWin().State().Cur().SPTag;
  f.Action("CQSPmodeonoff1")->trigger();
  EXPECT_NE(app.NewQSO2RWin().State().Cur().SPTag, before);

  so2r->trigger();
  EXPECT_FALSE(app.NewQSO2RWin().isVisible());
  EXPECT_TRUE(app.NewQSOWin().isVisible());
  EXPECT_TRUE(qobject_cast<QMenu*>(network->parent())->menuAction()->isEnabled());
  EXPECT_TRUE(messages.Errors.empty());
}

}  // namespace
