/*
 * Drives the options dialog through its named child controls and checks what OK, Cancel, the
 * auto-CQ switch and Restore leave in the program options, the auto-send settings and the ini
 * file. Each test gets a fresh fixture, and the window writes straight into the fixture's options_
 * and esm_. A second IniFile read back with ReadOptions shows what a restart would see.
 * OptionsApplied reports whether the telnet settings changed, and Restored fires on each restore.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include "engine/temp_dir.h"
#include "qt_app.h"
#include "windows/option_controls.h"
#include "windows/properties_win.h"

namespace quorva {
namespace {

class PropertiesWinTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: dir_ before ini_, whose file lives in it, and options_
  // and esm_ before win_, which is given them.
  PropertiesWinTest() : ini_(dir_.File("quorva.ini")), options_(StartOptions()), win_(options_, esm_, ini_) {
    test::App();
  }

  template <typename T>
  T* Child(const char* name) {
    // Looks a control up by object name, and a missing one fails the test with that name.
    T* c = win_.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // A real mouse click, so the button runs the same handler as an operator's click.
  void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

  test::TempDir dir_;
  IniFile ini_;
  ProgramOptions options_;
  AutoSendSettings esm_;
  TPropertiesWin win_;
};

TEST_F(PropertiesWinTest, FreshInstallationShowsTheDesignValues) {
  // The expected options below carry the same value, so the comparison checks that showing and
  // cancelling leave it alone.
  options_.Properties.SlowMode = true;  // set at start-up, not by the window
  win_.show();
  // Only "Show last CQ frequency" and the two Enter options are checked.
  for (QCheckBox* c : win_.findChildren<QCheckBox*>()) {
    const QString name = c->objectName();
    EXPECT_EQ(c->isChecked(), name == "cbLastCQ" || name == "cbEnterMove" || name == "cbEnterSave")
        << name.toStdString();
  }
  // Only the properties, colours and devices are compared with DefaultOptions; the spot times are
  // checked as fixed numbers.
  ProgramOptions expected = DefaultOptions();
  expected.Properties.SlowMode = true;
  EXPECT_EQ(options_.Properties, expected.Properties);
  EXPECT_EQ(options_.HotSpotTime, 60);
  EXPECT_EQ(options_.SpotTime, 240);
  EXPECT_EQ(options_.SpotLifeTime, 300);
  EXPECT_EQ(options_.ColorSettings, expected.ColorSettings);
  EXPECT_EQ(options_.Devices, expected.Devices);
  EXPECT_TRUE(esm_.EnterMovesToRcvd);
  Click("bCancel");
}

TEST_F(PropertiesWinTest, OkCopiesStoresAndReportsATelnetChange) {
  // Records each emission, whose first argument tells whether the telnet settings changed.
  QSignalSpy applied(&win_, &TPropertiesWin::OptionsApplied);
  win_.show();
  Child<QCheckBox>("cbAutoCQ")->setChecked(true);
  Child<QCheckBox>("cbEnterSave")->setChecked(false);
  Child<QComboBox>("cbAutoCQMacros")->setCurrentIndex(13);
  Child<QLineEdit>("eNine")->setText("9");
  Child<QSpinBox>("eHot")->setValue(99999);         // 16-bit seconds: the control stops at 65535
  Child<QSpinBox>("eTelnetPort")->setValue(99999);  // a port stops at 65535
  Child<QSpinBox>("eNew")->setValue(1);             // below the range
  Child<ColorBox>("ccHotSpot")->SetColor(0x123456);
  Child<QLineEdit>("eCall")->setFont(QFont("DejaVu Serif", 20));
  // The blanks around the host are trimmed when OK stores it.
  Child<QLineEdit>("eRig1Host")->setText(" 192.168.1.20 ");
  Child<QCheckBox>("cbUseCwdaemon")->setChecked(true);
  Child<QLineEdit>("eCwdaemonHost")->setText(" shack.local ");
  Child<QSpinBox>("eCwdaemonPort")->setValue(6790);
  Child<QSpinBox>("eCwSpeed")->setValue(99);  // cwdaemon keys at most 60 WPM
  Click("bOK");
  EXPECT_FALSE(win_.isVisible());

  const TProperties& p = options_.Properties;
  EXPECT_TRUE(p.AutoCQ);
  EXPECT_EQ(p.MacroAutoCQ, 13);
  EXPECT_EQ(p.CWDigitSubst.Nine, "9");
  EXPECT_EQ(p.TelnetPort, 65535);
  EXPECT_FALSE(esm_.EnterSavesQSO);
  EXPECT_EQ(options_.HotSpotTime, 65535);
  // A value of 1 is below the control's minimum, so the spin box holds 60.
  EXPECT_EQ(options_.NewSpotTime, 60);
  EXPECT_EQ(options_.ColorSettings[kColorHotSpot], 0x123456u);
  EXPECT_EQ(options_.FontSettings[kFontCallField].Size, 20);
  EXPECT_EQ(options_.Devices.Rigs[0].Host, "192.168.1.20");
  EXPECT_TRUE(options_.Devices.UseCwdaemon);
  EXPECT_EQ(options_.Devices.CwdaemonHost, "shack.local");
  EXPECT_EQ(options_.Devices.CwdaemonPort, 6790);
  EXPECT_EQ(options_.Devices.CwSpeed, 60);
  ASSERT_EQ(applied.count(), 1);
  // The telnet port changed, so the signal reports true.
  EXPECT_TRUE(applied.at(0).at(0).toBool());

  // What was stored is what a restart reads.
  IniFile again(dir_.File("quorva.ini"));
  ProgramOptions stored = DefaultOptions();
  AutoSendSettings esm;
  // The fresh options are filled from the new IniFile, so every value compared below went through
  // the file.
  ReadOptions(again, stored, esm);
  EXPECT_EQ(stored.Properties, options_.Properties);
  EXPECT_EQ(stored.HotSpotTime, 65535);
  EXPECT_EQ(stored.Devices, options_.Devices);
  for (int i = kFontMults; i < kFontCount; ++i) EXPECT_EQ(stored.FontSettings[i], options_.FontSettings[i]) << i;
  EXPECT_FALSE(esm.EnterSavesQSO);

  // OK without changes: the telnet connection stays.
  win_.show();
  Click("bOK");
  ASSERT_EQ(applied.count(), 2);
  // Nothing changed since the last OK, so the flag is false.
  EXPECT_FALSE(applied.at(1).at(0).toBool());
}

TEST_F(PropertiesWinTest, CancelKeepsTheOptionsAndTheStoredValues) {
  win_.show();
  Child<QSpinBox>("eAutoCQCircle")->setValue(45);
  Click("bOK");
  // The state is stored first, so Cancel is checked against an ini file that is not empty.
  const std::string before = dir_.Read("quorva.ini");
  const ProgramOptions kept = options_;
  const AutoSendSettings keptEsm = esm_;

  QSignalSpy applied(&win_, &TPropertiesWin::OptionsApplied);
  win_.show();
  Child<QSpinBox>("eAutoCQCircle")->setValue(100);
  Child<QCheckBox>("cbHideToolbar")->setChecked(true);
  Child<QCheckBox>("cbEnterMove")->setChecked(false);
  Child<ColorBox>("ccbMultWkdBkg")->SetColor(0x000001);
  Click("bCancel");
  EXPECT_FALSE(win_.isVisible());
  // Cancel leaves both option objects and the ini file exactly as they were, and emits nothing.
  EXPECT_EQ(options_, kept);
  EXPECT_EQ(esm_, keptEsm);
  EXPECT_EQ(dir_.Read("quorva.ini"), before);
  EXPECT_EQ(applied.count(), 0);

  // The next showing starts from the stored values again.
  win_.show();
  // Showing the window reloads the controls from the stored options, which drops the cancelled
  // 100.
  EXPECT_EQ(Child<QSpinBox>("eAutoCQCircle")->value(), 45);
  EXPECT_FALSE(Child<QCheckBox>("cbHideToolbar")->isChecked());
  Click("bCancel");
}

TEST_F(PropertiesWinTest, AutoCQSwitchAppliesNothingLeftByCancel) {
  // Restore runs first, so the switch starts from restored values with AutoCQ off.
  win_.ElFormPersist1Restore();
  ASSERT_FALSE(options_.Properties.AutoCQ);
  win_.show();
  Child<QSpinBox>("eAutoCQCircle")->setValue(100);
  Click("bCancel");

  // The switch uses the stored interval of 30, not the 100 that Cancel left in the control.
  win_.ChangeAutoCQMode();
  EXPECT_TRUE(options_.Properties.AutoCQ);
  EXPECT_EQ(options_.Properties.AutoCQInterval, 30);
  win_.ChangeAutoCQMode();
  EXPECT_FALSE(options_.Properties.AutoCQ);
  IniFile again(dir_.File("quorva.ini"));
  // Each switch writes the flag to the ini file at once, so two switches leave "0".
  EXPECT_EQ(again.ReadString(kPropertiesSection, "cbAutoCQ"), "0");
}

TEST_F(PropertiesWinTest, RestoreReplacesTheStartValues) {
  ASSERT_EQ(options_.Properties.MacroAutoCQ, -1);
  ASSERT_EQ(options_.HotSpotTime, 30);
  QSignalSpy restored(&win_, &TPropertiesWin::Restored);
  // Restore replaces the start values with the dialog's own and emits Restored once.
  win_.ElFormPersist1Restore();
  EXPECT_EQ(options_.Properties.MacroAutoCQ, 0);
  EXPECT_EQ(options_.HotSpotTime, 60);
  EXPECT_EQ(options_.ColorSettings[kColorNewSpot], 0x00FF00u);
  EXPECT_EQ(restored.count(), 1);
}

}  // namespace
}  // namespace quorva
