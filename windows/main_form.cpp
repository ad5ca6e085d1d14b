#include "windows/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "contests/contest_selection.h"
#include "engine/app_paths.h"
#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/log_edit.h"
#include "engine/log_file.h"
#include "engine/log_totals.h"
#include "engine/numbers.h"
#include "engine/translate.h"
#include "platform/rig/rig_factory.h"
#include "windows/about_win.h"
#include "windows/auto_send_win.h"
#include "windows/chat_win.h"
#include "windows/contest_stat_win.h"
#include "windows/master_dat_win.h"
#include "windows/mults_win.h"
#include "windows/cluster_win.h"
#include "windows/contest_select_win.h"
#include "windows/form_persist.h"
#include "windows/freq_map_win.h"
#include "windows/kelvado_win.h"
#include "desk/log_views.h"
#include "desk/log_write_back.h"
#include "desk/operator_messages.h"
#include "windows/new_qso_2r_win.h"
#include "windows/new_qso_win.h"
#include "windows/prev_qso_win.h"
#include "windows/properties_win.h"
#include "windows/qso_list_win.h"
#include "windows/station_config_win.h"
#include "windows/tour_length_win.h"
#include "windows/worker_threads.h"
#include "engine/record_upkeep.h"

namespace quorva {
namespace {

// Runs then once, when w is next hidden (a box answered) or goes.
void RunWhenHidden(QWidget& w, std::function<void()> then) {
  class Watch : public QObject {
   public:
    Watch(QWidget& w, std::function<void()> then) : QObject(&w), then_(std::move(then)) { w.installEventFilter(this); }
    ~Watch() override {
      if (then_) then_();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Hide && then_) {
        watched->removeEventFilter(this);
        deleteLater();
        std::exchange(then_, nullptr)();
      }
      return false;
    }

   private:
    std::function<void()> then_;
  };
  new Watch(w, std::move(then));
}

struct MenuItem {
  const char* menu;  // caption of the menu the item belongs to
  const char* name;  // object name; the key of its persisted state
  const char* caption;
  const char* shortcut;
  bool checkable;
};

// A menu that the bar does not show: its items are there for their keys.
constexpr const char* kHiddenMenu = "Macroses";

// The menus as the main window shows them. Items whose command is not there
// yet stay disabled until ConnectCommand gives them one.
const MenuItem kMenuItems[] = {
    {"&Files", "Newtest1", "Open contest file", "", false},
    {"&Files", "Exporttoadif1", "Export to adif", "", false},
    {"&Files", "Clearlog1", "Clear log", "", false},
    {"&Files", "Exit1", "Exit", "", false},
    {"&Tools", "CWterminal1", "&CW terminal", "Ctrl+Z", false},
    {"&Tools", "CQSPmodeonoff1", "C&Q/SP mode on/off", "Ctrl+Q", false},
    {"&Tools", "AutoCQmodeonoff2", "Auto CQ mode on/off", "Ctrl+Alt+Q", true},
    {"&Tools", "Specialfunction1", "&Special function", "Ctrl+S", false},
    {"&Tools", "Findqso1", "Find qso", "Ctrl+F", false},
    {"&Tools", "EditlastQSO1", "Edit last QSO", "Alt+Backspace", false},
    {"&Tools", "DeletelastQSO1", "Delete last QSO", "Ctrl+Y", false},
    {"&Tools", "RestorelastQSO1", "Restore last QSO", "Ctrl+Alt+Y", false},
    {"&Tools", "Gotonextfreqspot1", "Go to next freq spot", "", false},
    {"&Tools", "Gotopreviousfreqspot1", "Go to previous freq spot", "", false},
    {"&Tools", "Returntopreviousfreq1", "Return to previous freq", "", false},
    {"&Reports", "Cabrillo1", "Cabrillo", "", false},
    {"&Reports", "SUMandALLfiles1", "SUM and ALL files", "", false},
    {"&Reports", "Onlinescore1", "Online score", "", false},
    {"C&onfig", "Station1", "&Station", "", false},
    {"C&onfig", "Contest1", "&Contest", "", false},
    {"C&onfig", "SO2Rmode1", "SO2R mode", "", true},
    {"C&onfig", "Writelogmode1", "Post-contest mode", "", true},
    {"C&onfig", "UseSoniket1", "Use Soniket", "", true},
    {"C&onfig", "UseCluster", "Use Cluster monitor", "", true},
    {"C&onfig", "UseBandMaster", "Use BandMaster", "", true},
    {"C&onfig", "UseKelvado", "Use OmniRig for TRX communication", "", true},
    {"C&onfig", "Kelvadosetup1", "OmniRig Settings", "", false},
    {"C&onfig", "Autosendsetup1", "Autosend setup", "", false},
    {"C&onfig", "Bandplansetup1", "&Bandplan setup", "", false},
    {"C&onfig", "Properties", "Properties", "", false},
    {"&Statistic", "mntmRunSP1", "Run/S&&P ", "", false},
    {"&Statistic", "mntmHourrate1", "Hour rate", "", false},
    {kHiddenMenu, "Showmults1", "Change mode", "Ctrl+M", false},
    {kHiddenMenu, "mntmReturntoCQFreq1", "Return to CQ Freq", "Ctrl+R", false},
    {kHiddenMenu, "BandUp1", "BandUp", "Ctrl+Up", false},
    {kHiddenMenu, "BandDn1", "BandDn", "Ctrl+Down", false},
    {"&Network", "Networkmode1", "Network mode", "", true},
    {"&Network", "Connecttoserver1", "Connect to server", "", false},
    {"&Network", "Sinhronize1", "Sinhronize!", "", false},
    {"&Network", "Networksetup1", "Network setup", "", false},
    {"&Network", "Chatwindow1", "Chat window", "", true},
    {"&Network", "Teamfreqmap1", "Team freq map", "", true},
    {"&Network", "mntmClearTXbusystatus1", "Clear \"TX busy\" flag", "", false},
    {"&Help", "Contents1", "Help Contents", "", false},
    {"&Help", "About1", "About", "", false},
};

struct ToolButton {
  const char* name;
  const char* caption;
  bool visible;
  bool down = true;  // before the stored state comes
};
// Buttons 1 to 8, the band map's, and the DX information's (Alt+0).
const ToolButton kToolButtons[] = {
    {"sbNew", "1- New", true},           {"sbContestStat", "2 - Stat.", true}, {"sbPrev", "3 - Prev.", true},
    {"sbQSOList", "4 - List", true},     {"sbMaster", "5 - Calls", true},      {"sbMults", "6 - Mults", true},
    {"sbCluster", "7 - Cluster", true},  {"sbTelnet", "8 - Telnet", true},     {"sbBandmap", "9 - Bandmap", false},
    {"sbDXinfo", "0 - DX info", true, false},
};
constexpr int kDXinfoButton = 9;  // its index in the table

// Buttons whose Down state is kept, and the menu items whose check is kept.
const char* const kKeptButtons[] = {"sbNew",    "sbContestStat", "sbPrev",    "sbQSOList", "sbMaster",
                                    "sbMults",  "sbCluster",     "sbTelnet",  "sbBandmap", "sbDXinfo"};
const char* const kKeptChecks[] = {"UseSoniket1", "UseCluster", "UseKelvado", "UseBandMaster", "AutoCQmodeonoff2",
                                   "SO2Rmode1"};
constexpr const char* kLogFileKey = "eQSOFile";
constexpr const char* kBandmapVisibleKey = "sbBandmap.Visible";

// The tool windows follow their buttons in this order at the set-up, the
// entry window last.
const char* const kSetupToggleOrder[] = {"sbContestStat", "sbPrev",   "sbQSOList", "sbMults", "sbMaster",
                                         "sbCluster",     "sbTelnet", "sbDXinfo",  "sbNew"};

constexpr int kClusterDockHeight = 220;  // the dock's height under the bar until the operator changes it
constexpr const char* kClusterDockHeightKey = "ClusterDockHeight";
constexpr int kMinWidth = 460;
constexpr int kMinWidthWithBandmap = 520;
constexpr int kMinWidthNoToolbar = 200;
constexpr int kCaptionContestChars = 59;

constexpr int kMainPlacement = kPlaceState | kPlacePosition | kPlaceSize;
constexpr int kMasterDatPlacement = kPlaceState | kPlacePosition | kPlaceSize;

}  // namespace

// The windows a contest selection lays out, and the operator's messages.
class TMainForm::Views : public ContestSelectionObserver {
 public:
  Views(TMainForm& form) : form_(form) {}

  void CountryListLoaded(const ContestSession&) override {
    if (auto* w = form_.windows_.StationConfigWin) w->FillCountryList();
  }
  void StationCountryChanged(const ContestSession& session) override {
    if (auto* w = form_.windows_.StationConfigWin) w->ShowStation(session.StationCFG);
  }
  void QtcRequested(const QtcRequest& request) override {
    if (form_.OnQtcRequested) form_.OnQtcRequested(request);
  }
  void SelectionFailed(const std::string& why) override {
    reported_ = true;
    form_.messages_.Error(why);
  }
  void FileUnusable(const std::string& why) override { form_.messages_.Error(why); }
  void LayOut(const ContestLayout& layout) override {
    if (auto* w = form_.windows_.ContestStatWin) w->LayOut(layout);
    if (auto* w = form_.windows_.ClusterWin) w->AddTabs(layout.ClusterBands);
    if (auto* w = form_.windows_.MultsWin) w->LayOut(layout);
  }

  bool TakeReported() { return std::exchange(reported_, false); }

 private:
  TMainForm& form_;
  bool reported_ = false;
};

// The main window's side of the log windows: closing one raises its button.
// Band stepping is the main window's command of the same name.
class TMainForm::LogHostImpl : public LogWindowsHost {
 public:
  explicit LogHostImpl(TMainForm& form) : form_(form) {}
  void BandDown() override { Trigger("BandDn1"); }
  void BandUp() override { Trigger("BandUp1"); }
  void LogWindowClosed() override { form_.SetChecked("sbQSOList", false); }
  void PrevWindowClosed() override { form_.SetChecked("sbPrev", false); }
  void TotalsChanged() override { form_.ShowTotals(); }
  void FocusEntryWindows() override { form_.ReturnToEntry(); }
  void NextSentExchange() override {
    if (TNewQSOWin* w = form_.windows_.NewQSOWin) w->NextSentExchange();
    if (TNewQSO2RWin* w = form_.windows_.NewQSO2RWin) w->NextSentExchange();
  }
  std::string EntryMode() const override {
    if (const TNewQSO2RWin* w = form_.windows_.NewQSO2RWin; w && form_.SO2RMode()) return w->State().Cur().Mode();
    const TNewQSOWin* w = form_.windows_.NewQSOWin;
    return w ? w->State().Mode() : std::string();
  }

 private:
  void Trigger(const char* name) {
    QAction* a = form_.Action(QString::fromLatin1(name));
    if (a && a->isEnabled()) a->trigger();
  }

  TMainForm& form_;
};

// The menu keys are the operator's in every window of the program, above
// all in the entry window, which is where a contest is run from. A text field
// would claim some of them for itself (Ctrl+Z and Ctrl+Y undo and redo,
// Alt+Backspace undoes on some desktops): while no modal dialog is open the
// field does not get to, and the menu item runs. Ctrl+Up and Ctrl+Down are
// the hot keys' (desk_hot_keys.h).
class TMainForm::MenuKeys final : public QObject {
 public:
  explicit MenuKeys(TMainForm& form) : form_(form) {}

  static bool AppWide(const QString& name) { return name != "BandUp1" && name != "BandDn1"; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget() || !form_.isVisible())
      return QObject::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    // Looked up by the key: every key the operator types comes here.
    const auto [first, last] = keys_.equal_range(e->keyCombination().toCombined());
    for (auto it = first; it != last; ++it)
      if (it->second->isEnabled()) {
        e->ignore();  // not overridden: the shortcut is tried
        return true;
      }
    return QObject::eventFilter(watched, event);
  }

 public:
  // An application-wide menu item with its key; the menu's keys are set once.
  void Add(QAction* a) {
    const QKeySequence keys = a->shortcut();
    if (AppWide(a->objectName()) && keys.count() == 1) keys_.emplace(keys[0].toCombined(), a);
  }

 private:
  TMainForm& form_;
  std::unordered_multimap<int, QAction*> keys_;
};

TMainForm::TMainForm(DeskSession& session, OutsideDevices& devices, OperatorMessages& messages, WorkerThreads& workers,
                     QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      devices_(devices),
      messages_(messages),
      workers_(workers),
      views_(std::make_unique<Views>(*this)),
      logHost_(std::make_unique<LogHostImpl>(*this)),
      menuKeys_(std::make_unique<MenuKeys>(*this)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Quorva "));
  BuildMenus();
  BuildToolbar();
  qApp->installEventFilter(menuKeys_.get());
  // Once the window given the keyboard has it, the hand-over is done: an
  // activation of the bar after that is the operator's.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
    if (window && keyboardOwner_ && keyboardOwner_->windowHandle() == window) keyboardOwner_ = nullptr;
  });
  // A write refused because the log changed behind our back is told once
  // the operation that tried it is done (it may be half way through).
  SetLogFileChangeHandler([this](const std::string& logFileName, LogFileChange) {
    if (logFileName != session_.LogFileName || writeBackOffer_) return;
    writeBackOffer_ = true;
    QTimer::singleShot(0, this, [this] { OfferWriteBackAfterBoxes(); });
  });
  // Settings that cannot be saved are told when it happens (once a file);
  // at the end of the program at once, as no event loop follows.
  SetIniSaveFailureHandler([this](const std::string& path, const std::string& why) {
    const std::string text = Translate("The settings could not be saved:") + " " + path + " (" + why + ")\n" +
                             Translate("Changes to them are lost when the program ends.");
    if (closed_) messages_.Error(text);
    else QTimer::singleShot(0, this, [this, text] { messages_.Error(text); });
  });
  FormCreate();
}

TMainForm::~TMainForm() {
  SetLogFileChangeHandler(nullptr);
  SetIniSaveFailureHandler(nullptr);
}

void TMainForm::BuildMenus() {
  std::map<QString, QMenu*> menus;
  for (const MenuItem& item : kMenuItems) {
    const QString title = QString::fromLatin1(item.menu);
    QMenu*& menu = menus[title];
    const bool hidden = title == QLatin1String(kHiddenMenu);
    if (!menu) {
      menu = hidden ? new QMenu(title, this) : menuBar()->addMenu(title);
      menu->setObjectName(QString(title).remove('&') + QStringLiteral("1"));
    }
    QAction* a = menu->addAction(QString::fromLatin1(item.caption));
    // A shortcut acts only for an action on a widget in sight: the main window holds these.
    if (hidden) addAction(a);
    a->setObjectName(QString::fromLatin1(item.name));
    a->setCheckable(item.checkable);
    if (*item.shortcut) {
      a->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
      // A modal dialog still keeps them out (the shortcut map skips a
      // window that a modal dialog blocks).
      if (MenuKeys::AppWide(a->objectName())) a->setShortcutContext(Qt::ApplicationShortcut);
      menuKeys_->Add(a);
    }
    a->setEnabled(false);
    actions_[a->objectName()] = a;
  }
  ConnectCommand(QStringLiteral("Exit1"), [this] { close(); });
  ConnectCommand(QStringLiteral("Newtest1"), [this] { Newtest1Click(); });
  ConnectCommand(QStringLiteral("Station1"), [this] { Station1Click(); });
  ConnectCommand(QStringLiteral("Contest1"), [this] { Contest1Click(); });
}

void TMainForm::BuildToolbar() {
  toolbar_ = addToolBar(QStringLiteral("Toolbar"));
  toolbar_->setObjectName(QStringLiteral("ToolBar1"));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->toggleViewAction()->setEnabled(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  for (const ToolButton& b : kToolButtons) {
    QAction* a = toolbar_->addAction(QString::fromLatin1(b.caption));
    a->setObjectName(QString::fromLatin1(b.name));
    a->setCheckable(true);
    a->setChecked(b.down);
    a->setVisible(b.visible);
    actions_[a->objectName()] = a;
    const QString name = a->objectName();
    connect(a, &QAction::triggered, this, [this, name](bool down) { ToolButtonToggled(name, down); });
  }
}

QAction* TMainForm::Action(const QString& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QAction* TMainForm::KnownAction(const QString& name) const {
  QAction* a = Action(name);
  if (!a) {
    unknownNames_.push_back(name);
    qWarning("No menu item or button is named \"%s\"", qPrintable(name));
    Q_ASSERT_X(false, "TMainForm", "a menu item or button is looked up by a name it does not have");
  }
  return a;
}

void TMainForm::ConnectCommand(const QString& name, std::function<void()> command) {
  QAction* a = KnownAction(name);
  if (!a) return;
  a->setEnabled(true);
  connect(a, &QAction::triggered, this, [command = std::move(command)] { command(); });
}

void TMainForm::ConnectToggle(const QString& name, std::function<void(bool)> toggle) {
  if (!KnownAction(name)) return;
  toggles_[name] = std::move(toggle);
}

void TMainForm::sbGeneralClick(int n) {
  if (n < 0 || n > 8) return;
  QAction* a = Action(QString::fromLatin1(kToolButtons[n == 0 ? kDXinfoButton : n - 1].name));
  if (!a) return;
  a->setChecked(true);
  ToolButtonToggled(a->objectName(), true);
}

void TMainForm::ToolButtonToggled(const QString& name, bool down) {
  auto it = toggles_.find(name);
  if (it != toggles_.end() && it->second) it->second(down);
}

void TMainForm::AttachWindows(const Windows& windows) {
  windows_ = windows;
  if (TQSOListWin* w = windows_.QSOListWin) ConnectToggle(QStringLiteral("sbQSOList"), [w](bool down) { w->setVisible(down); });
  if (TPrevQSOWin* w = windows_.PrevQSOWin) ConnectToggle(QStringLiteral("sbPrev"), [w](bool down) { w->setVisible(down); });
  // The keyboard goes back to the entry after these dialogs, whichever button closed them.
  if (windows_.AboutWin)
    ConnectCommand(QStringLiteral("About1"), [this] {
      windows_.AboutWin->exec();
      ReturnToEntry();
    });
  if (windows_.KelvadoWin)
    ConnectCommand(QStringLiteral("Bandplansetup1"), [this] {
      windows_.KelvadoWin->exec();
      ReturnToEntry();
    });
  if (windows_.AutoSendWin)
    ConnectCommand(QStringLiteral("Autosendsetup1"), [this] {
      windows_.AutoSendWin->exec();
      ReturnToEntry();
    });
  if (TPropertiesWin* p = windows_.PropertiesWin) {
    ConnectCommand(QStringLiteral("Properties"), [this] { PropertiesClick(); });
    ConnectCommand(QStringLiteral("Kelvadosetup1"), [this, p] {
      p->SelectRigPage();
      PropertiesClick();
    });
    ConnectCommand(QStringLiteral("AutoCQmodeonoff2"), [this, p] {
      p->ChangeAutoCQMode();
      SetChecked("AutoCQmodeonoff2", session_.Options.Properties.AutoCQ);
    });
    connect(p, &TPropertiesWin::OptionsApplied, this, [this] {
      SetChecked("AutoCQmodeonoff2", session_.Options.Properties.AutoCQ);
      ApplyLogWindowColors();
      UpdateFontColors();
    });
    connect(p, &TPropertiesWin::Restored, this, [this] { ApplyLogWindowColors(); });
  }
  if (TContestStatWin* w = windows_.ContestStatWin) {
    ConnectToggle(QStringLiteral("sbContestStat"), [w](bool down) { w->setVisible(down); });
    w->OnClosed = [this] { SetChecked("sbContestStat", false); };
    w->Options = &session_.Options;
  }
  if (TMultsWin* w = windows_.MultsWin) {
    ConnectToggle(QStringLiteral("sbMults"), [this, w](bool down) {
      if (!down) {
        w->hide();
        return;
      }
      const TContest* contest = session_.Contest.CurrentContest.get();
      const TNewQSOWin* entry = windows_.NewQSOWin;
      w->SetupLists(contest ? contest->Bands : std::vector<std::string>{},
                    contest ? contest->Modes : std::vector<std::string>{}, entry ? entry->State().BandIndex : 0,
                    entry ? entry->State().ModeIndex : 0);
    });
    w->OnClosed = [this] { SetChecked("sbMults", false); };
    w->EntryBandIndex = [this] { return windows_.NewQSOWin ? windows_.NewQSOWin->State().BandIndex : 0; };
  }
  if (TMasterDatWin* w = windows_.MasterDatWin) {
    // The list follows the entry window only while it is shown: it starts from the call being typed.
    ConnectToggle(QStringLiteral("sbMaster"), [this, w](bool down) {
      if (!down) {
        w->hide();
        return;
      }
      w->show();
      if (const TNewQSOWin* entry = windows_.NewQSOWin) {
        const EntryState s = entry->State();
        w->UpdateCalls(EntryModel::LogCall(s.Call), s.Band(), s.Mode());
      }
    });
    w->OnClosed = [this] { SetChecked("sbMaster", false); };
  }
  if (TNewQSOWin* w = windows_.NewQSOWin) {
    // "1- New" shows the entry window of the mode: the two-radio one in SO2R mode.
    ConnectToggle(QStringLiteral("sbNew"), [this, w](bool down) {
      TNewQSO2RWin* two = windows_.NewQSO2RWin;
      if (two && SO2RMode()) {
        two->setVisible(down);
        if (!down) return;
        two->raise();
        two->activateWindow();
        two->eCall(1)->setFocus();
        return;
      }
      if (two) two->hide();
      w->setVisible(down);
    });
    w->OnClosed = [this] { SetChecked("sbNew", false); };
  }
  if (TNewQSO2RWin* w = windows_.NewQSO2RWin) {
    w->OnClosed = [this] { SetChecked("sbNew", false); };
    devices_.CwKeyboardProgram->OnCommand = [w](int32_t command) { w->CwKeyboardCommand(command); };
  }
  ConnectCommand(QStringLiteral("SO2Rmode1"), [this] { SO2Rmode1Click(); });
  // The team windows follow the checks of their items. The chat window's item
  // waits for the first connection to the team server.
  if (TChatWin* w = windows_.ChatWin) {
    ConnectCommand(QStringLiteral("Chatwindow1"), [this, w] { w->setVisible(Checked("Chatwindow1")); });
    if (QAction* a = Action(QStringLiteral("Chatwindow1"))) a->setEnabled(false);
    w->OnClosed = [this] { SetChecked("Chatwindow1", false); };
  }
  if (TFreqMapWin* w = windows_.FreqMapWin) {
    ConnectCommand(QStringLiteral("Teamfreqmap1"), [this, w] { w->setVisible(Checked("Teamfreqmap1")); });
    w->OnClosed = [this] { SetChecked("Teamfreqmap1", false); };
  }
  // The switches of the outside programs: on connects, off disconnects; a
  // program that cannot be reached leaves its item unchecked.
  ConnectCommand(QStringLiteral("UseKelvado"), [this] {
    // Switched from the menu, either way the keyboard goes back to the entry.
    const auto back = qScopeGuard([this] { ReturnToEntry(); });
    TNewQSOWin* entry = windows_.NewQSOWin;
    if (Checked("UseKelvado")) {
      if (ConnectRigs()) {
        // Into the window that shows: the two-radio one in SO2R mode. The
        // rig's first answer comes later and is read in the same way.
        GetTXBandMode();
        return;
      }
      SetChecked("UseKelvado", false);
      if (entry) {
        entry->Model().RigControlOff();
        entry->Refresh();
      }
    } else {
      for (auto& rig : devices_.Rigs)
        if (rig) rig->Disconnect();
      rigLost_ = {};
      if (entry) {
        entry->Model().RigControlOff();
        entry->Refresh();
      }
      if (TNewQSO2RWin* two = windows_.NewQSO2RWin) {
        two->Model().RigControlOff();
        two->Refresh();
      }
    }
  });
  // Switched on by the operator, a program that does not answer says why (at
  // the set-up its item is only unchecked).
  ConnectCommand(QStringLiteral("UseSoniket1"), [this] {
    if (!Checked("UseSoniket1")) {
      devices_.Voice->Disconnect();
      return;
    }
    std::string error;
    if (devices_.Voice->Connect(&error)) return;
    SetChecked("UseSoniket1", false);
    messages_.Error(error + "\n" + Translate("Voice macros go to the keyer programs as \"Dorvik_SSB\" messages."));
  });
  ConnectCommand(QStringLiteral("UseCluster"), [this] {
    if (!Checked("UseCluster")) {
      devices_.ClusterMon->Disconnect();
      return;
    }
    std::string error;
    if (devices_.ClusterMon->Connect(&error) && devices_.ClusterMon->RequestUpdate(&error)) return;
    SetChecked("UseCluster", false);
    messages_.Error(error + "\n" + Translate("Spots come from the cluster node of the \"8 - Telnet\" window."));
  });
  ConnectCommand(QStringLiteral("UseBandMaster"), [this] {
    QAction* button = Action(QStringLiteral("sbBandmap"));
    if (!Checked("UseBandMaster")) {
      devices_.BandMapProgram->Disconnect();
      button->setVisible(false);
    } else if (devices_.BandMapProgram->Connect(nullptr)) {
      button->setVisible(true);
      PrepareBandMap();
    } else {
      SetChecked("UseBandMaster", false);
      button->setChecked(false);
      button->setVisible(false);
    }
    UpdateFontColors();
  });
}

bool TMainForm::Checked(const char* name) const {
  const QAction* a = KnownAction(QString::fromLatin1(name));
  return a && a->isChecked();
}

void TMainForm::SetChecked(const char* name, bool checked) {
  if (QAction* a = KnownAction(QString::fromLatin1(name))) a->setChecked(checked);
}

ContestSelectionObserver& TMainForm::SelectionViews() { return *views_; }

LogWindowsHost& TMainForm::LogHost() { return *logHost_; }

void TMainForm::ApplyLogWindowColors() {
  if (windows_.QSOListWin) windows_.QSOListWin->ApplyColors(session_.Options);
  if (windows_.PrevQSOWin) windows_.PrevQSOWin->ApplyColors(session_.Options);
  if (windows_.MultsWin) windows_.MultsWin->ApplyColors(session_.Options);
}

void TMainForm::ShowTotals() {
  if (TContestStatWin* w = windows_.ContestStatWin) {
    w->ShowStat();
    w->Timer1Timer();
  }
  if (windows_.MultsWin) windows_.MultsWin->UpdateMults();
  if (windows_.NewQSOWin) windows_.NewQSOWin->ShowDamagedPoints(session_.Contest.Scoring.DamagedPoints);
}

void TMainForm::FormCreate() {
  // The spot table is the session's; its threads start with the entry window
  // they report to (DeskApp). The keyboard hook comes with the keyer messages.
  session_.Options.Properties.SlowMode = FileExists(JoinPath(StartDir(), std::string(kSlowModeFlagFile)));

  // The main country list.
  const std::string cty = FindFileNoCase(StartDir(), std::string(kCountryListFile));
  if (!FileExists(cty))
    messages_.Error(Translate("The country list is missing, callsigns cannot be looked up:") + " " + cty);
  LoadPrefixList(session_.Contest.Countries, kPrefixCtyDat);
  if (FileExists(cty) && session_.Contest.Countries.Countries.empty())
    messages_.Error(Translate("The country list holds no country, callsigns cannot be looked up:") + " " + cty);
  else if (CountryFileCutShort(cty))
    messages_.Error(Translate(std::string(kCountryListCutShort)) + " " + cty);

  SavedFreq = -1;
  SavedMode = 1;

  // Missing or unreadable settings leave the design values.
  RestoreMainSettings(session_.QuorvaIni);
  // The main bar's place on a first start: the top of the screen.
  if (!session_.QuorvaIni.ValueExists(objectName().toStdString(), "Left"))
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().topLeft());

  // A write cut short by a kill leaves its temporary file beside the log and
  // the settings; nothing else would ever remove it.
  RemoveStaleTempFiles(StartDir());
  std::error_code notSame;
  const std::filesystem::path logDir = std::filesystem::path(session_.LogFileName).parent_path();
  if (!logDir.empty() && !std::filesystem::equivalent(logDir, StartDir(), notSame)) RemoveStaleTempFiles(logDir.string());

  // The log; an empty name becomes "default.qdk" in the start directory.
  LogIoResult loaded = LoadLogFile(session_.LogFileName, session_.LogQSOs);
  if (!loaded) {
    // Contacts must have a file to go to (a directory, say, takes none): the
    // operator is told once and asked for another log; given none, the
    // default log takes over.
    messages_.Error(Translate("The log could not be opened:") + " " + loaded.error + "\n" +
                    Translate("Unless another log is given, the log in use is:") + " " +
                    JoinPath(StartDir(), std::string("default") + kLogFileExt));
    for (bool asking = true; !loaded && asking;) {
      const std::optional<std::string> other = messages_.Input(
          Translate("Open contest file"), Translate("Another log file (empty: the default log):"));
      asking = other && !Trim(*other).empty();
      session_.LogFileName = asking ? LogFileNameOf(Trim(*other)) : std::string();
      loaded = LoadLogFile(session_.LogFileName, session_.LogQSOs);
      if (!loaded) messages_.Error(Translate("The log could not be opened:") + " " + loaded.error);
    }
  }
  TellDamagedRecords(loaded);
  // The contest settings belong to the log actually opened, so that a first
  // start keeps them in "default.ini" beside "default.qdk".
  session_.OpenContestIni(ContestIniPathOf(session_.LogFileName));
  if (!FileExists(session_.ContestIni->FileName())) WriteFileAtomically(session_.ContestIni->FileName(), "");

  FirstActivation = true;
  session_.DeletedQSOs.clear();
  UpdateFontColors();
}

void TMainForm::TellDamagedRecords(const LogIoResult& loaded, const std::string& name) {
  if (loaded.damagedRecords == 0) return;
  messages_.Error(Translate("Damaged records in the log file:") + " \"" + (name.empty() ? session_.LogFileName : name) +
                  "\": " + IntToStr(static_cast<long long>(loaded.damagedRecords)) + "\n" +
                  Translate("Their date, time or frequency is not a number and reads as none."));
}

void TMainForm::RestoreMainSettings(const IniFile& ini) {
  for (const char* name : kKeptButtons)
    if (QAction* a = Action(QString::fromLatin1(name))) a->setChecked(ini.ReadBool(kMainFormSection, name, a->isChecked()));
  if (QAction* a = Action(QStringLiteral("sbBandmap")))
    a->setVisible(ini.ReadBool(kMainFormSection, kBandmapVisibleKey, a->isVisible()));
  for (const char* name : kKeptChecks)
    if (QAction* a = Action(QString::fromLatin1(name))) a->setChecked(ini.ReadBool(kMainFormSection, name, a->isChecked()));
  session_.LogFileName = ini.ReadString(kMainFormSection, kLogFileKey, session_.LogFileName);
  RestoreFormPlacement(ini, *this, kMainPlacement);
}

bool TMainForm::StoreMainSettings(IniFile& ini) const {
  IniFile::Batch batch(ini);  // one save for the bar's settings
  bool ok = true;
  for (const char* name : kKeptButtons)
    if (QAction* a = Action(QString::fromLatin1(name))) ok = ini.WriteBool(kMainFormSection, name, a->isChecked()) && ok;
  if (QAction* a = Action(QStringLiteral("sbBandmap")))
    ok = ini.WriteBool(kMainFormSection, kBandmapVisibleKey, a->isVisible()) && ok;
  for (const char* name : kKeptChecks)
    if (QAction* a = Action(QString::fromLatin1(name))) ok = ini.WriteBool(kMainFormSection, name, a->isChecked()) && ok;
  ok = ini.WriteString(kMainFormSection, kLogFileKey, session_.LogFileName) && ok;
  if (clusterDock_) ok = ini.WriteInteger(kMainFormSection, kClusterDockHeightKey, ClusterDockHeight()) && ok;
  ok = StoreFormPlacement(ini, *this, kMainPlacement) && ok;
  return batch.End() && ok;
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Not every platform activates a window that is shown; the set-up must run all the same.
  if (FirstActivation) QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TMainForm::FormActivate() {
  // A message box of the set-up activates the window again when it closes:
  // that must not start a second set-up inside the first.
  if (inSetup_ || closed_) return;
  if (!FirstActivation) {
    if (PassOnActivation()) return;
    setFocus();
    return;
  }
  inSetup_ = true;
  ContestSession& contest = session_.Contest;

  // The cluster window's view of the spot table is opened here once that window exists.
  ResetLogTotals(contest.Scoring);
  // The options come back from "quorva.ini"; the log, partial-call,
  // previous-contact, multiplier and entry windows take their colours and
  // fonts from the options window's Restored signal.
  if (windows_.PropertiesWin) windows_.PropertiesWin->ElFormPersist1Restore();

  if (windows_.StationConfigWin && session_.ContestIni) windows_.StationConfigWin->RestoreSettings(*session_.ContestIni);
  // The partial-callsign list keeps its place per log.
  if (windows_.MasterDatWin && session_.ContestIni)
    RestoreFormPlacement(*session_.ContestIni, *windows_.MasterDatWin, kMasterDatPlacement);
  if (windows_.ChatWin && session_.ContestIni) windows_.ChatWin->RestoreSettings(*session_.ContestIni);

  SelectStoredContest();

  session_.PrevQSOs.clear();  // the previous-contact window shows nothing
  if (windows_.PrevQSOWin) windows_.PrevQSOWin->ClearList();
  ShowCaption();
  RebuildTotals(listsRebuilt_);
  // The rebuild may have rewritten multiplier texts; the grid shows the log as it is now.
  if (windows_.QSOListWin) windows_.QSOListWin->LogReloaded();
  ShowTotals();
  // The telnet window gets its first page and its button captions here once it exists.

  if (!startedUp_ && BeforeWindowsShown) BeforeWindowsShown();
  for (const char* name : kSetupToggleOrder)
    if (QAction* a = Action(QString::fromLatin1(name))) ToolButtonToggled(a->objectName(), a->isChecked());

  // HotkeyWindows, the entry windows' sent exchange and the keyer exchange
  // file (events 6 and 10) come here with the entry windows. The station
  // values are not restored a second time: the file holds the same values,
  // and restoring them would undo the own station's zones that a contest with
  // its own country list has just taken.
  if (windows_.AutoSendWin) windows_.AutoSendWin->ElFormPersist1Restore();
  if (windows_.NewQSOWin) windows_.NewQSOWin->SessionSetup();
  if (windows_.NewQSO2RWin) windows_.NewQSO2RWin->NextSentExchange();
  FirstActivation = false;

  ConnectOutsidePrograms();
  if (TeamSetupDone) TeamSetupDone();
  UpdateFontColors();
  inSetup_ = false;
  // The thin bar stays in sight over the windows that the set-up showed; at
  // the start it has the keyboard, later set-ups give it back to the entry.
  raise();
  if (std::exchange(startedUp_, true)) {
    ReturnToEntry();
    return;
  }
  setFocus();
  // A window manager gives the keyboard to each window the set-up showed; the
  // bar takes it back once they are up.
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    QTimer::singleShot(200, this, [this] {
      if (!QApplication::activeModalWidget()) activateWindow();
    });
}

bool TMainForm::TwoRadioEntryInUse() const {
  const TNewQSO2RWin* two = windows_.NewQSO2RWin;
  return two && SO2RMode() && two->isVisible();
}

void TMainForm::ReturnToEntry() {
  TNewQSOWin* one = windows_.NewQSOWin;
  TNewQSO2RWin* two = windows_.NewQSO2RWin;
  const bool twoInUse = TwoRadioEntryInUse();
  if (one && !twoInUse) {
    if (two) two->TakeFocus();
    one->TakeFocus();
    HoldKeyboardFor(one);
  } else if (twoInUse) {
    if (one) one->TakeFocus();
    two->TakeFocus();
    HoldKeyboardFor(two);
  }
}

void TMainForm::GiveBackKeyboard(QWidget* window) {
  if (!window || !window->isVisible()) return;
  window->raise();
  window->activateWindow();
  HoldKeyboardFor(window);
}

void TMainForm::HoldKeyboardFor(QWidget* window) {
  // A window that has the keyboard already gets no activation to wait for.
  if (!window || !window->isVisible() || window->isActiveWindow()) {
    keyboardOwner_ = nullptr;
    return;
  }
  keyboardOwner_ = window;
  keyboardGivenBack_.start();
}

bool TMainForm::PassOnActivation() {
  // Only an activation that a closing dialog leaves to the bar before the
  // window given the keyboard has it; the bound is for a window manager that
  // hands none on.
  constexpr qint64 kPassOnMs = 700;
  if (!keyboardOwner_ || !keyboardGivenBack_.isValid() || keyboardGivenBack_.elapsed() > kPassOnMs ||
      !keyboardOwner_->isVisible() || QApplication::activeModalWidget()) {
    keyboardOwner_ = nullptr;
    return false;
  }
  // The window's own activation may be queued behind this one: the keyboard
  // is handed on once, and only when the bar still has it after that.
  QTimer::singleShot(0, this, [this] {
    QPointer<QWidget> owner = std::exchange(keyboardOwner_, nullptr);
    if (!owner || !owner->isVisible() || !isActiveWindow() || QApplication::activeModalWidget()) return;
    owner->raise();
    owner->activateWindow();
  });
  return true;
}

void TMainForm::RebuildTotals(bool listsRebuilt) {
  if (!session_.Contest.CurrentContest) return;
  // A contact whose multipliers come out otherwise than stored is written
  // back, so that the file and the window agree. The set-up follows a change
  // of contest, station or log: the file as it was stays beside it as ".old".
  // A file changed behind our back is not written (the write-back is offered).
  if (const LogIoResult r = RebuildLogTotals(session_.Scoring(), listsRebuilt, FindMultRow, WriteBack::KeepOld); !r)
    messages_.Error(Translate("The log could not be written:") + " " + r.error);
}

bool TMainForm::ConnectRigs() {
  const int count = Checked("SO2Rmode1") ? 2 : 1;
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    auto& rig = devices_.Rigs[static_cast<std::size_t>(i)];
    if (!rig) {
      // Owned by the devices alone: as a child of this window it would be
      // deleted twice when the program ends.
      rig = MakeRig(i + 1, session_.Options.Devices, nullptr);
      // Every reading of a radio reaches the entry window of the mode; the
      // first one after a loss reads the radio in as if just switched on.
      rig->OnParamsChange = [this, i](int32_t) {
        rigLost_[static_cast<std::size_t>(i)] = false;
        GetTXBandMode();
      };
      // A lost radio is shown once, at once; the rig seeks it again by itself.
      // A refused command leaves the radio answering and is not shown.
      rig->OnFailure = [this, i](const std::string&) {
        const RigControl* r = devices_.Rigs[static_cast<std::size_t>(i)].get();
        bool& lost = rigLost_[static_cast<std::size_t>(i)];
        if (!r || r->IsReady() || lost || !Checked("UseKelvado")) return;
        lost = true;
        GetTXBandMode();
      };
    }
    ok = rig->Connect(nullptr) && ok;
  }
  return ok;
}

void TMainForm::GetTXBandMode() {
  if (SO2RMode() && windows_.NewQSO2RWin)
    windows_.NewQSO2RWin->PollRigs();
  else if (windows_.NewQSOWin)
    windows_.NewQSOWin->PollRig();
}

void TMainForm::SO2Rmode1Click() {
  const bool on = SO2RMode();
  // Two radios and a team station exclude each other; an open connection stays.
  if (on)
    devices_.CwKeyboardProgram->Connect(nullptr);  // failure ignored
  else
    devices_.CwKeyboardProgram->Disconnect();
  if (QAction* network = Action(QStringLiteral("Networkmode1"))) {
    if (QMenu* menu = qobject_cast<QMenu*>(network->parent())) menu->menuAction()->setEnabled(!on);
    if (on && network->isChecked()) network->setChecked(false);
  }
  if (on)
    for (const char* name : {"Connecttoserver1", "Sinhronize1"})
      if (QAction* a = Action(QString::fromLatin1(name))) a->setEnabled(false);
  // The second radio joins when rig control is already on.
  if (on && Checked("UseKelvado") && !ConnectRigs()) SetChecked("UseKelvado", false);
  ToolButtonToggled(QStringLiteral("sbNew"), Checked("sbNew"));
  // The rig's change events went to the other window meanwhile: the window
  // that comes up reads the rigs as they are now.
  if (Checked("UseKelvado")) GetTXBandMode();
  // Either way the entry window of the mode has the keyboard.
  ReturnToEntry();
}

void TMainForm::PrepareBandMap() {
  // Two settings after every connection, then the active radio; the spots
  // and events of the band map are joined here with the cluster window.
  BandMap& map = *devices_.BandMapProgram;
  map.IsRunning(nullptr);
  map.SetOptionA(1, nullptr);
  map.SetOptionB(0, nullptr);
  map.SetActiveRadio(1, nullptr);
}

void TMainForm::ConnectOutsidePrograms() {
  // Each in its own right: one that fails leaves the others alone.
  if (Checked("UseKelvado")) {
    if (!ConnectRigs())
      SetChecked("UseKelvado", false);
    else
      GetTXBandMode();
  }
  if (Checked("UseSoniket1") && !devices_.Voice->Connect(nullptr)) SetChecked("UseSoniket1", false);
  if (Checked("UseCluster")) {
    // The cluster window's timer starts here once that window exists.
    if (!devices_.ClusterMon->Connect(nullptr) || !devices_.ClusterMon->RequestUpdate(nullptr))
      SetChecked("UseCluster", false);
  }

  QAction* button = Action(QStringLiteral("sbBandmap"));
  QAction* use = Action(QStringLiteral("UseBandMaster"));
  button->setVisible(false);
  use->setEnabled(devices_.BandMapProgram->Available());
  if (use->isChecked() && use->isEnabled()) {
    button->setVisible(true);
    bool ok = devices_.BandMapProgram->Connect(nullptr);
    if (ok) {
      PrepareBandMap();
      if (button->isChecked()) ok = devices_.BandMapProgram->Show(true, nullptr);
    }
    if (!ok) {
      use->setChecked(false);
      button->setChecked(false);
      button->setVisible(false);
    }
  } else if (use->isChecked()) {
    use->setChecked(false);
    button->setChecked(false);
  }

  if (Checked("SO2Rmode1")) devices_.CwKeyboardProgram->Connect(nullptr);  // failure ignored
}

void TMainForm::SelectStoredContest() {
  ContestSession& contest = session_.Contest;
  const ContestChoice choice = session_.ContestIni ? ReadContestChoice(*session_.ContestIni) : ContestChoice{};
  const int count = static_cast<int>(session_.ContestNames.size());
  // An index that the list does not hold (an edited contest list) falls back
  // to the first contest.
  const int index = choice.Contest >= 0 && choice.Contest < count ? choice.Contest : 0;
  if (windows_.ContestSelectWin) windows_.ContestSelectWin->SetTag(index);
  const SelectionResult result = SelectStartContest(contest, session_.ContestNames, index, views_.get());
  if (!views_->TakeReported() && !result.Error.empty() && count > 0) messages_.Error(result.Error);
  listsRebuilt_ = result.Selected;
  if (contest.CurrentContest) {
    contest.CurrentContest->BandLimit = choice.BandLimit;
    contest.CurrentContest->SingleMode = choice.SingleMode ? 1 : 0;
  }
  // The log's settings name the contest it is logged in from its first use,
  // so that opening it again later cannot put it under another one.
  if (contest.CurrentContest && session_.ContestIni &&
      !session_.ContestIni->ValueExists(kGeneralSection, kKeyContest)) {
    ContestChoice recorded = choice;
    recorded.Contest = index;
    WriteContestChoice(*session_.ContestIni, recorded);  // a failure shows at the next save
  }
  if (windows_.ContestSelectWin) windows_.ContestSelectWin->SetBandRule(choice.BandLimit);
}

void TMainForm::ShowCaption() {
  setWindowTitle(QString::fromStdString(MainCaption(session_.Contest.StationCFG, session_.Contest.CurrentContest.get())));
}

void TMainForm::UpdateFontColors() {
  const bool hideToolbar = session_.Options.Properties.HideToolbar;
  MainHeight = menuBar()->sizeHint().height();
  if (!hideToolbar) MainHeight += toolbar_->sizeHint().height() + 2;
  toolbar_->setVisible(!hideToolbar);
  if (QAction* bandmap = Action(QStringLiteral("sbBandmap"))) {
    const QAction* use = Action(QStringLiteral("UseBandMaster"));
    bandmap->setVisible(!hideToolbar && use && use->isChecked());
  }
  FitHeight();
  FormResize();
}

bool TMainForm::ClusterDocked() const {
  return clusterDock_ && clusterDock_->widget() && !clusterDock_->isHidden() && !clusterDock_->isFloating();
}

int TMainForm::ClusterDockHeight() const {
  // While the dock shows under the bar, the height the operator gave the bar holds.
  return fittedDocked_ && maximumHeight() > MainHeight && height() >= minimumHeight() ? height() - MainHeight
                                                                                      : clusterDockHeight_;
}

void TMainForm::FitHeight() {
  const int before = height();
  clusterDockHeight_ = ClusterDockHeight();
  fittedDocked_ = ClusterDocked();
  if (!fittedDocked_) {
    // Only the width can be changed.
    setMinimumHeight(MainHeight);
    setMaximumHeight(MainHeight);
    resize(width(), MainHeight);
  } else {
    const int least = MainHeight + clusterDock_->minimumSizeHint().height();
    setMaximumHeight(QWIDGETSIZE_MAX);
    resize(width(), std::max(least, MainHeight + clusterDockHeight_));
    setMinimumHeight(least);
  }
  if (height() != before && isVisible() && OnHeightFitted) OnHeightFitted(height() - before);
}

namespace {
// Its close button is the cluster button's up.
class ClusterDockWidget final : public QDockWidget {
 public:
  using QDockWidget::QDockWidget;
  std::function<void()> OnClosed;

 protected:
  void closeEvent(QCloseEvent* event) override {
    QDockWidget::closeEvent(event);
    if (OnClosed) OnClosed();
  }
};
}  // namespace

void TMainForm::DockCluster(QWidget* cluster, bool docked) {
  if (!cluster) return;
  const bool inDock = clusterDock_ && clusterDock_->widget() == cluster;
  if (docked == inDock) return;
  if (docked) {
    if (!clusterDock_) {
      auto* dock = new ClusterDockWidget(cluster->windowTitle(), this);
      dock->setObjectName(QStringLiteral("ClusterDock"));
      dock->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
      dock->OnClosed = [this] {
        if (OnClusterDockClosed) OnClusterDockClosed();
      };
      clusterDockHeight_ = session_.QuorvaIni.ReadInteger(kMainFormSection, kClusterDockHeightKey, kClusterDockHeight);
      // The dock, not an empty middle, takes the height under the bar.
      if (!centralWidget()) {
        auto* middle = new QWidget(this);
        middle->setMaximumHeight(0);
        setCentralWidget(middle);
      }
      addDockWidget(Qt::TopDockWidgetArea, dock);
      // The bar takes the dock in, or lets it go, when it shows, hides or floats.
      connect(dock, &QDockWidget::topLevelChanged, this, [this] { QTimer::singleShot(0, this, [this] { FitHeight(); }); });
      connect(dock, &QDockWidget::visibilityChanged, this, [this] { QTimer::singleShot(0, this, [this] { FitHeight(); }); });
      clusterDock_ = dock;
    }
    clusterDock_->setWidget(cluster);
    clusterDock_->setFloating(false);
  } else {
    clusterDock_->setWidget(nullptr);
    clusterDock_->hide();
    cluster->setParent(nullptr, Qt::Tool);  // its own window again, hidden until shown
  }
  FitHeight();
}

void TMainForm::FormResize() {
  const QAction* bandmap = Action(QStringLiteral("sbBandmap"));
  const int minWidth = session_.Options.Properties.HideToolbar                         ? kMinWidthNoToolbar
                       : bandmap && bandmap->isVisible() ? kMinWidthWithBandmap
                                                            : kMinWidth;
  if (minimumWidth() != minWidth) setMinimumWidth(minWidth);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TMainForm::Station1Click() {
  if (!windows_.StationConfigWin) return;
  windows_.StationConfigWin->Execute(session_.ContestIni.get());
  FirstActivation = true;
  FormActivate();
}

void TMainForm::Contest1Click() {
  TContestSelectWin* select = windows_.ContestSelectWin;
  if (!select) return;
  SaveSettings();
  if (select->Execute() != QDialog::Accepted) {
    ReturnToEntry();
    return;
  }

  ContestSession& contest = session_.Contest;
  const int tag = select->Tag();
  if (tag >= 0 && static_cast<std::size_t>(tag) < session_.ContestNames.size())
    SetContest(contest, session_.ContestNames[static_cast<std::size_t>(tag)], views_.get());
  views_->TakeReported();
  const std::string name = contest.CurrentContest ? contest.CurrentContest->Name : std::string();
  setWindowTitle(QString::fromStdString("Quorva - " + CpCopy(name, 1, kCaptionContestChars)));

  if (contest.CurrentContest && contest.CurrentContest->Modes.size() > 1 && contest.CurrentContest->TourLength == -1 &&
      messages_.Confirm("Is it single mode entry?"))
    contest.CurrentContest->SingleMode = 1;

  ContestChoice choice;
  choice.SingleMode = contest.CurrentContest && contest.CurrentContest->SingleMode != 0;
  choice.Contest = tag;
  choice.BandLimit = select->BandRule();
  if (windows_.TourLengthWin) {
    choice.TourLength = windows_.TourLengthWin->TourLengthIndex();
    choice.SerialNo = windows_.TourLengthWin->SerialNoIndex();
  }
  if (session_.ContestIni && !WriteContestChoice(*session_.ContestIni, choice))
    messages_.Error(Translate("The contest settings could not be saved:") + " " + session_.ContestIni->FileName());
  if (contest.CurrentContest) contest.CurrentContest->BandLimit = choice.BandLimit;

  FirstActivation = true;
  FormActivate();
  if (TNewQSOWin* w = windows_.NewQSOWin) {
    w->Model().ContestChanged();
    w->FormActivate();
  }
  if (TNewQSO2RWin* w = windows_.NewQSO2RWin) {
    w->ContestChanged();
    w->FormActivate();
  }
  ReturnToEntry();
}

void TMainForm::Newtest1Click() {
  std::optional<std::string> chosen;
  if (ChooseLogFile) {
    chosen = ChooseLogFile();
  } else {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);  // a new name starts a new log
    const QString ext = QString::fromLatin1(kLogFileExt).mid(1);
    dialog.setNameFilters({QStringLiteral("Quorva log files (*.%1)").arg(ext), QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(ext);
    dialog.selectFile(QStringLiteral("newlog"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().front().toStdString();
  }
  if (!chosen || chosen->empty() || !OpenLogFile(*chosen)) ReturnToEntry();
}

bool TMainForm::OpenLogFile(const std::string& path) {
  // The new log is read before anything changes: one that cannot be read
  // leaves the log in use as it was, instead of a window over no file.
  // A new log typed without an extension gets the one that the dialog lists.
  std::string name = LogFileNameOf(path);
  // The log in use is let go: asked before the new one is read, since
  // reading a log (this one again, say) takes its file as it is found.
  if (!LetGoOfLog(Translate("Answered No, the other log is opened and what is only in memory is lost."))) return false;
  TQSODataArr loaded;
  if (const LogIoResult r = LoadLogFile(name, loaded); !r) {
    messages_.Error(Translate("The log could not be opened:") + " " + r.error);
    return false;
  } else {
    TellDamagedRecords(r, name);
  }
  SaveSettings();  // the log before keeps its settings; failures are not the operator's to answer here
  ContestSession& contest = session_.Contest;
  const TStationCFG kept = contest.StationCFG;
  const ContestChoice keptChoice = session_.ContestIni ? ReadContestChoice(*session_.ContestIni) : ContestChoice{};

  session_.LogFileName = name;
  // A start after a crash must come back to this log, not to the one before.
  EnsureMainIniHeader(session_.QuorvaIni);
  StoreMainSettings(session_.QuorvaIni);
  session_.OpenContestIni(ContestIniPathOf(name));
  IniFile& ini = *session_.ContestIni;
  // A log comes back under the contest it was logged in; only a new one goes
  // on with the contest of the log before. Either way its settings name it from now on.
  if (!ini.ValueExists(kGeneralSection, kKeyContest) &&
      !WriteContestChoice(ini, ContestChoiceOfLog(ini, !loaded.empty(), keptChoice)))
    messages_.Error(Translate("The contest settings could not be saved:") + " " + ini.FileName());
  if (windows_.ContestSelectWin) windows_.ContestSelectWin->RestoreSettings(ini);
  if (TStationConfigWin* w = windows_.StationConfigWin) {
    w->RestoreSettings(ini);
    if (contest.StationCFG.Call.empty()) {
      // A new log: the own station stays what it was; the categories are the new log's.
      TStationCFG station = w->StationOfControls();
      station.Call = kept.Call;
      station.Country = kept.Country;
      station.ITU = kept.ITU;
      station.CQ = kept.CQ;
      station.Cont = kept.Cont;
      station.Lat = kept.Lat;
      station.Long = kept.Long;
      station.State = kept.State;
      w->ShowStation(station);
      if (!w->StoreSettings(ini))
        messages_.Error(Translate("The contest settings could not be saved:") + " " + ini.FileName());
    }
  }

  // A contact begun in the log before does not go on into this one.
  if (TNewQSOWin* w = windows_.NewQSOWin) w->ClearButtonClick();
  if (TNewQSO2RWin* w = windows_.NewQSO2RWin) w->ClearButtonClick();
  session_.LogQSOs = std::move(loaded);
  contest.Scoring.LogIndex.Rebuild(session_.LogQSOs);
  session_.DeletedQSOs.clear();
  LoadPrefixList(contest.Countries, kPrefixCtyDat);
  // The set-up selects the new log's contest, rebuilds the totals from the
  // log and shows it in every window.
  if (TNewQSOWin* w = windows_.NewQSOWin) w->Model().ContestChanged();
  if (TNewQSO2RWin* w = windows_.NewQSO2RWin) w->ContestChanged();
  FirstActivation = true;
  FormActivate();
  if (TNewQSOWin* w = windows_.NewQSOWin) w->FormActivate();
  if (TNewQSO2RWin* w = windows_.NewQSO2RWin) w->FormActivate();
  ReturnToEntry();
  return true;
}

void TMainForm::PropertiesClick() {
  // OK applies the options through OptionsApplied.
  if (!windows_.PropertiesWin) return;
  windows_.PropertiesWin->exec();
  ReturnToEntry();
}

bool TMainForm::SaveSettings() {
  // Each settings file is written once for all the windows.
  IniFile::Batch mainIni(session_.QuorvaIni);
  EnsureMainIniHeader(session_.QuorvaIni);
  if (!StoreMainSettings(session_.QuorvaIni)) return false;
  // The windows kept in "quorva.ini" store theirs here with the form persistence.
  if (windows_.QSOListWin) windows_.QSOListWin->StoreSettings();
  if (windows_.PrevQSOWin) windows_.PrevQSOWin->StoreSettings();
  if (windows_.ContestStatWin) windows_.ContestStatWin->StoreSettings();
  bool stored = true;
  if (windows_.NewQSOWin) stored = windows_.NewQSOWin->StoreSettings();
  if (windows_.NewQSO2RWin) stored = windows_.NewQSO2RWin->StoreSettings() && stored;
  stored = mainIni.End() && stored;
  if (!session_.ContestIni) return stored;
  IniFile& ini = *session_.ContestIni;
  IniFile::Batch contestIni(ini);
  bool ok = true;
  if (auto* w = windows_.StationConfigWin)
    ok = WriteStationSettings(ini, session_.Contest.StationCFG, w->cbCountry->currentIndex()) && ok;
  if (auto* w = windows_.ContestSelectWin) ok = w->StoreSettings(ini) && ok;
  if (auto* w = windows_.MasterDatWin) ok = StoreFormPlacement(ini, *w, kMasterDatPlacement) && ok;
  if (auto* w = windows_.ChatWin) ok = w->StoreSettings(ini) && ok;
  return contestIni.End() && ok && stored;
}

void TMainForm::OfferWriteBackAfterBoxes() {
  // The box that tells why an operation was refused is read first: the
  // question waits until it (and any other box) is answered instead of
  // opening over it.
  if (QWidget* box = QApplication::activeModalWidget()) {
    RunWhenHidden(*box, [self = QPointer<TMainForm>(this)] {
      if (self) QTimer::singleShot(0, self, [self] { self->OfferWriteBackAfterBoxes(); });
    });
    return;
  }
  // Once the program ends, its close has asked.
  if (!closed_) OfferLogWriteBack(messages_, session_.LogFileName, session_.LogQSOs);
  writeBackOffer_ = false;
}

bool TMainForm::LetGoOfLog(const std::string& ifDeclined) {
  return OfferLogWriteBack(messages_, session_.LogFileName, session_.LogQSOs, ifDeclined) != WriteBackOffer::Failed;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The log in memory ends with the program: a file changed behind its back
  // is offered the write-back first; one that could not be written keeps the program open.
  if (!closed_ &&
      !LetGoOfLog(Translate("Answered No, the program ends and what is only in memory is lost."))) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

void TMainForm::FormClose() {
  if (closed_) return;
  closed_ = true;
  // Every window stores what it keeps as the program ends (here and as it
  // hides): each settings file is written once, after all of them.
  IniFile::Batch mainIni(session_.QuorvaIni);
  std::optional<IniFile::Batch> contestIni;
  if (session_.ContestIni) contestIni.emplace(*session_.ContestIni);
  // Failures to save are not the operator's to answer while the program ends.
  SaveSettings();
  if (TeamLeave) TeamLeave();
  // The worker threads read the log and the windows: they end before either goes.
  workers_.StopAll();
  if (OnShutDown) OnShutDown();
}

}  // namespace quorva
