#pragma once
// The logging program's main window: a thin bar of menus and toolbar buttons
// at the top of the screen. Its creation loads the country list, the settings
// files and the log; its first activation (and every activation after the
// station, the contest or the log changed) runs the set-up that selects the
// stored contest and brings the other windows in line.
#include <QAction>
#include <QMainWindow>
#include <QToolBar>
#include <functional>
#include <map>
#include <memory>

#include "contests/contest_selection.h"
#include "windows/desk_session.h"

namespace quorva {

class OperatorMessages;
class WorkerThreads;
class TStationConfigWin;
class TContestSelectWin;
class TTourLengthWin;
class TAboutWin;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // The creation: everything up to the loaded log. No other window exists yet.
  TMainForm(DeskSession& session, OperatorMessages& messages, WorkerThreads& workers, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The windows created after this one that the main window drives.
  struct Windows {
    TStationConfigWin* StationConfigWin = nullptr;
    TContestSelectWin* ContestSelectWin = nullptr;
    TTourLengthWin* TourLengthWin = nullptr;
    TAboutWin* AboutWin = nullptr;
  };
  void AttachWindows(const Windows& windows);
  // The contest selections of the set-up and the selection window report here.
  ContestSelectionObserver& SelectionViews();

  // The set-up; does its work only while FirstActivation is set.
  void FormActivate();
  // Height and toolbar.
  void UpdateFontColors();

  // Menu commands.
  void Station1Click();
  void Contest1Click();

  // Writes "quorva.ini", then the contest settings file; false when one failed.
  bool SaveSettings();

  // A menu item or toolbar button by its name; null when there is none.
  QAction* Action(const QString& name) const;
  // Gives a menu item its command and enables it (items without one stay disabled).
  void ConnectCommand(const QString& name, std::function<void()> command);
  // What a toolbar button does when it goes down (true) or up.
  void ConnectToggle(const QString& name, std::function<void(bool)> toggle);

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

  void BuildMenus();
  void BuildToolbar();
  void FormCreate();
  void FormResize();
  void FormClose();
  void RestoreMainSettings(const IniFile& ini);
  bool StoreMainSettings(IniFile& ini) const;
  void SelectStoredContest();
  void ToolButtonToggled(const QString& name, bool down);
  void ShowCaption();

  DeskSession& session_;
  OperatorMessages& messages_;
  WorkerThreads& workers_;
  Windows windows_;
  std::unique_ptr<Views> views_;
  QToolBar* toolbar_ = nullptr;
  std::map<QString, QAction*> actions_;
  std::map<QString, std::function<void(bool)>> toggles_;
  bool hideToolbar_ = false;
  bool inSetup_ = false;
  bool closed_ = false;
};

}  // namespace quorva
