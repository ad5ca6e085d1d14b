#pragma once
// The logging program's main window: a thin bar of menus and toolbar buttons
// at the top of the screen. Its creation loads the country list, the settings
// files and the log; its first activation (and every activation after the
// station, the contest or the log changed) runs the set-up that selects the
// stored contest and brings the other windows in line.
#include <QAction>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "contests/contest_selection.h"
#include "desk/desk_session.h"
#include "desk/outside_devices.h"
#include "engine/log_file.h"

class QDockWidget;

namespace quorva {

class OperatorMessages;
class WorkerThreads;
class TStationConfigWin;
class TContestSelectWin;
class TTourLengthWin;
class TAboutWin;
class TKelvadoWin;
class TAutoSendWin;
class TPropertiesWin;
class TNewQSOWin;
class TNewQSO2RWin;
class TQSOListWin;
class TPrevQSOWin;
class TContestStatWin;
class TMultsWin;
class TMasterDatWin;
class TChatWin;
class TFreqMapWin;
class TClusterWin;
class LogWindowsHost;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // The creation: everything up to the loaded log. No other window exists yet.
  TMainForm(DeskSession& session, OutsideDevices& devices, OperatorMessages& messages, WorkerThreads& workers,
            QWidget* parent = nullptr);
  ~TMainForm() override;

  // The windows created after this one that the main window drives.
  struct Windows {
    TStationConfigWin* StationConfigWin = nullptr;
    TContestSelectWin* ContestSelectWin = nullptr;
    TTourLengthWin* TourLengthWin = nullptr;
    TAboutWin* AboutWin = nullptr;
    TKelvadoWin* KelvadoWin = nullptr;  // the band plan
    TAutoSendWin* AutoSendWin = nullptr;
    TPropertiesWin* PropertiesWin = nullptr;
    TNewQSOWin* NewQSOWin = nullptr;  // the single-radio entry window
    TNewQSO2RWin* NewQSO2RWin = nullptr;  // the two-radio entry window (SO2R mode)
    TQSOListWin* QSOListWin = nullptr;
    TPrevQSOWin* PrevQSOWin = nullptr;
    TContestStatWin* ContestStatWin = nullptr;
    TMultsWin* MultsWin = nullptr;
    TMasterDatWin* MasterDatWin = nullptr;  // the partial-callsign list
    TChatWin* ChatWin = nullptr;
    TFreqMapWin* FreqMapWin = nullptr;
    TClusterWin* ClusterWin = nullptr;
  };
  void AttachWindows(const Windows& windows);
  // The contest selections of the set-up and the selection window report here.
  ContestSelectionObserver& SelectionViews();
  // What the log grid and the previous-contact window ask of the main window.
  LogWindowsHost& LogHost();

  // The set-up; does its work only while FirstActivation is set.
  void FormActivate();
  // Height and toolbar.
  void UpdateFontColors();
  // Reads the rigs into the entry window of the mode: both rigs into the
  // two-radio window in SO2R mode, rig 1 into the single-radio window otherwise.
  void GetTXBandMode();
  // "SO2R mode" after its check changed.
  void SO2Rmode1Click();
  bool SO2RMode() const { return Checked("SO2Rmode1"); }

  // Menu commands.
  void Station1Click();
  void Contest1Click();
  void PropertiesClick();
  // "Open contest file": the file dialog, then OpenLogFile.
  void Newtest1Click();
  // Makes path the log in use, with its contest settings file beside it. A
  // new log takes the own station's data of the log before. False when the
  // log could not be read, or when the log in use, changed behind the
  // program's back, could not be written back; the log before then stays in use.
  bool OpenLogFile(const std::string& path);
  // The log file the operator chooses; nothing on Cancel. Tests put their own here.
  std::function<std::optional<std::string>()> ChooseLogFile;

  // The keyboard goes back to the call field of every visible entry window,
  // the one in use (the two-radio window in SO2R mode) last, so that it is
  // the one typed into. Nothing when no entry window is shown.
  void ReturnToEntry();
  // The two-radio window is the entry window in use: SO2R mode, and shown.
  bool TwoRadioEntryInUse() const;
  // window gives the keyboard back to itself after a box it put up, with the
  // field it focused since (a refused save focuses the refused field).
  void GiveBackKeyboard(QWidget* window);

  // Writes "quorva.ini", then the contest settings file; false when one failed.
  bool SaveSettings();

  // "Use internal telnet client": the cluster window lives in a dock under
  // the bar (docked), or in a window of its own again. The bar grows by the
  // dock while the dock shows docked; the operator may float it off. The
  // caller shows or hides the dock or the window.
  void DockCluster(QWidget* cluster, bool docked);
  QDockWidget* ClusterDock() const { return clusterDock_; }
  // The dock was closed: the cluster button rises.
  std::function<void()> OnClusterDockClosed;

  // A menu item or toolbar button by its name; null when there is none.
  QAction* Action(const QString& name) const;
  // Gives a menu item its command and enables it (items without one stay disabled).
  // A name that is no item is a mistake of the program: it stops a debug
  // build at once and is kept in UnknownItemNames.
  void ConnectCommand(const QString& name, std::function<void()> command);
  // What a toolbar button does when it goes down (true) or up; a name that is
  // no button is treated as in ConnectCommand.
  void ConnectToggle(const QString& name, std::function<void(bool)> toggle);
  // The names given to ConnectCommand, ConnectToggle, Checked or SetChecked
  // that name no menu item or button.
  const std::vector<QString>& UnknownItemNames() const { return unknownNames_; }
  // Presses toolbar button n (1 "1- New" to 8 "8 - Telnet", 0 "0 - DX info") and runs it.
  void sbGeneralClick(int n);

  // The team connection: made again after a new set-up while it is open, and
  // left when the window closes.
  std::function<void()> TeamSetupDone;
  std::function<void()> TeamLeave;
  // The set-up of the program's start is about to show the tool windows.
  std::function<void()> BeforeWindowsShown;
  // The bar took in or let go its docked list: its height changed by grownBy (less than 0: shrank).
  std::function<void(int grownBy)> OnHeightFitted;
  // The main window has closed after its shut-down steps: the program ends.
  // What is stored meanwhile reaches each settings file in the close's one save.
  std::function<void()> OnShutDown;
  // A WAE contest was selected: the QTC window takes its mode and its traffic.
  std::function<void(const QtcRequest&)> OnQtcRequested;

  bool MenuKeyHandled = false;
  int32_t MainHeight = 0;
  bool FirstActivation = true;
  int32_t SavedMode = 1;
  int32_t SavedFreq = -1;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Views;
  class LogHostImpl;
  class MenuKeys;

  void BuildMenus();
  void BuildToolbar();
  void FormCreate();
  void FormResize();
  void FormClose();
  // The write-back of a log changed behind the program's back, once no box is open.
  void OfferWriteBackAfterBoxes();
  // The log in memory is about to go (the program ends, another log is
  // opened): a changed file is offered the write-back. False when the
  // operator agreed and it could not be written: the log stays in use.
  bool LetGoOfLog(const std::string& ifDeclined);
  void RestoreMainSettings(const IniFile& ini);
  void TellDamagedRecords(const LogIoResult& loaded, const std::string& name = {});
  bool StoreMainSettings(IniFile& ini) const;
  void SelectStoredContest();
  void ToolButtonToggled(const QString& name, bool down);
  void ShowCaption();
  void RebuildTotals(bool listsRebuilt);
  void ApplyLogWindowColors();
  // The statistics and multipliers windows show the totals as they are now.
  void ShowTotals();
  void ConnectOutsidePrograms();
  void PrepareBandMap();
  bool ConnectRigs();
  bool Checked(const char* name) const;
  void SetChecked(const char* name, bool checked);
  // Fixed at the bar's height, unless the cluster dock shows under it.
  void FitHeight();
  bool ClusterDocked() const;
  int ClusterDockHeight() const;

  DeskSession& session_;
  OutsideDevices& devices_;
  OperatorMessages& messages_;
  WorkerThreads& workers_;
  Windows windows_;
  std::unique_ptr<Views> views_;
  std::unique_ptr<LogHostImpl> logHost_;
  std::unique_ptr<MenuKeys> menuKeys_;
  QToolBar* toolbar_ = nullptr;
  std::map<QString, QAction*> actions_;
  std::map<QString, std::function<void(bool)>> toggles_;
  mutable std::vector<QString> unknownNames_;
  // The item or button of name; a name that is none is noted (see ConnectCommand).
  QAction* KnownAction(const QString& name) const;
  // A dialog that closes hands the activation to the main bar: that one
  // activation, while the keyboard is on its way back, is passed on.
  void HoldKeyboardFor(QWidget* window);
  bool PassOnActivation();

  bool inSetup_ = false;
  bool startedUp_ = false;  // the set-up of the program's start has run
  QPointer<QWidget> keyboardOwner_;
  QElapsedTimer keyboardGivenBack_;
  bool listsRebuilt_ = false;  // the last selection built new multiplier lists
  bool closed_ = false;
  // Rig 1 and 2 stopped answering and the entry windows were told so.
  std::array<bool, 2> rigLost_{};
  QDockWidget* clusterDock_ = nullptr;
  int clusterDockHeight_ = 0;  // the dock's height under the bar; kept in "quorva.ini"
  bool fittedDocked_ = false;  // the last FitHeight made room for the dock
  bool writeBackOffer_ = false;  // the offer to write a changed log back is on its way
};

}  // namespace quorva
