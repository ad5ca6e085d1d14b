#pragma once
// "Telnet cluster": the connection to a DX-cluster node on a tab, everything
// the node sends, a command line and eight command buttons. The "DX de" lines
// and the SH/DX reply lines it receives become spots; "Configure telnet
// buttons" sets the buttons' captions and commands.
#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/ini_file.h"
#include "net/telnet_stream.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace quorva {

class ClusterSpots;
class TelnetConnection;

inline constexpr int kTelnetButtons = 8;

class TTelnetButtonWin : public QDialog {
  Q_OBJECT
 public:
  explicit TTelnetButtonWin(IniFile& ini, QWidget* parent = nullptr);

  // Button n, 1 to 8.
  QLineEdit* CaptionEdit(int n) const { return captions_.at(std::size_t(n - 1)); }
  QLineEdit* CommandEdit(int n) const { return commands_.at(std::size_t(n - 1)); }
  // Shows the dialog; true after "Save", which keeps what was typed. Cancel
  // puts back what the edits held.
  bool Execute();
  // The stored captions into the edits (every showing does it too).
  void RestoreSettings();
  bool StoreSettings();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  IniFile& ini_;
  std::array<QLineEdit*, kTelnetButtons> captions_{};
  std::array<QLineEdit*, kTelnetButtons> commands_{};
};

// One connection, with what it received.
class TTelnetFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TTelnetFrame(QWidget* parent = nullptr);
  ~TTelnetFrame() override;

  TelnetConnection& IdTelnetDemo() { return *client_; }
  // Sends the text and the end of line while connected.
  void SendData(const std::string& text);
  void btnConnectClick();
  void btnDisconnectClick();
  // Text received from the node: shown, and each line it completes examined.
  void IdTelnetDemoDataAvailable(const std::string& text);
  // A "DX de" line into the spot table.
  void AddSpot(const std::string& line, bool resend);
  // What the memo shows, line by line (the last one being assembled).
  std::vector<std::string> MemoLines() const;

  // Where spots go: the table with its rules, the spot life, and the cluster
  // window for SH/DX lines.
  ClusterSpots* Spots = nullptr;
  std::function<int32_t()> SpotLifeTime;
  std::function<void(const std::string&)> OnShDX;

  QPushButton* btnConnect = nullptr;
  QPushButton* btnDisconnect = nullptr;
  QLineEdit* edtSendCommand = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AppendLines(const QString& lines);
  void ScrollToEnd();

  TelnetConnection* client_ = nullptr;
  TelnetLineAssembler lines_;
  int pendingStart_ = 0;  // where the line being assembled starts in the memo
};

class TTelnetWin : public QWidget {
  Q_OBJECT
 public:
  TTelnetWin(IniFile& ini, TTelnetButtonWin& buttonWin, QWidget* parent = nullptr);
  ~TTelnetWin() override;

  // The spot table with its rules for frames created from now on.
  void SetDataSet(ClusterSpots* spots) { spots_ = spots; }
  // A frame for the node on the first tab (or a new tab when that one holds a
  // connection already); not connected.
  void AddCluster(const std::string& host, int port);
  // Every connection closed, every frame gone.
  void DeleteCluster();
  // Sends on the frame of the active tab.
  void SendData(const std::string& text);
  void UpdateButtonCaptions();
  // Button n (1 to 8) sends its command.
  void bTClick(int n);
  // The buttons' set-up.
  void b1Click();

  const std::vector<TTelnetFrame*>& Frames() const { return frames_; }
  bool StoreSettings();

  // True until the first AddCluster.
  bool ClusterPending = true;
  std::function<int32_t()> SpotLifeTime;
  std::function<void(const std::string&)> OnShDX;
  std::function<void()> OnClosed;

  QTabWidget* pcClusters = nullptr;
  std::array<QPushButton*, kTelnetButtons> bT{};
  QToolButton* b1 = nullptr;
  QWidget* pnl1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void LayOutButtons();

  IniFile& ini_;
  TTelnetButtonWin& buttonWin_;
  ClusterSpots* spots_ = nullptr;
  std::vector<TTelnetFrame*> frames_;
};

}  // namespace quorva
