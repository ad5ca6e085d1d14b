#pragma once
// The window of quorvahub: the contest that rules the serial counter, the
// port, start and stop, the registered stations, the common log and the event
// log. The two listeners and every connection live on this window's thread,
// so the relay core handles one record at a time.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "server/core/address_filter.h"
#include "server/core/descriptor_limit.h"
#include "server/core/server_core.h"
#include "server/ui/guarded_listener.h"
#include "server/ui/socket_connection.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QHostAddress;
class QTcpServer;
class QTimer;

namespace quorva {

class ServerLogModel;
class SocketConnection;

struct ServerFormOptions {
  // Where "Contests.dorvik", "dorviksrv.dat" and "quorvahub.ini" are; empty: the start directory.
  std::string workDir;
  // The synchronisation port (0 picks a free one).
  quint16 sinhroPort = 1002;
  // Shows an error to the operator; empty: a modal message box.
  std::function<void(const QString&)> showError;
  // How long stored contacts may wait for their flush to disk, in ms.
  int flushDelayMs = 200;
  // The bounds of the relay core and the timers of dead links.
  ServerLimits limits;
  DeadLinkTimers deadLink;
  // How often the core looks for connections to close, in ms.
  int tickMs = 500;
};

class TServerMainForm : public QWidget, private ServerView {
  Q_OBJECT
 public:
  explicit TServerMainForm(ServerFormOptions options = {}, QWidget* parent = nullptr);
  ~TServerMainForm() override;

  bool Running() const { return running_; }
  // The ports listened on while running (0 while stopped).
  quint16 MainPort() const;
  quint16 SinhroPort() const;
  ServerCore& Core() { return *core_; }

  QComboBox* cbContest = nullptr;
  QLabel* lNum = nullptr;
  QTableView* sgQSOList = nullptr;  // rows from the log model
  QPlainTextEdit* Protocol = nullptr;
  QLineEdit* Edit1 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QPushButton* Button1 = nullptr;

 public slots:
  void Button1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillContests();
  void cbContestChange();
  void Stop();
  void ShowError(const QString& text);
  void AcceptMain();
  void AcceptSinhro();
  void AcceptFailed();
  // Reads the address to listen on and the allowed addresses from the
  // settings; false (and the error shown) when one cannot be used.
  bool ReadAdmission(QHostAddress& listenAddress);
  // Whether a connection a listener took may stay; one that may not is
  // closed at once and noted in the event log.
  bool Admit(int fd, bool sinhro);
  void ResumeAccepting();
  // After connections were taken: pauses the listeners while the descriptors
  // beside the reserve run out.
  void CheckDescriptors();
  void PauseListeners(const QString& why);
  void UpdateGrid();
  // Takes the end of a flush once its thread has wholly ended, so that the
  // relay never waits for that thread.
  void FlushEnded();

  // ServerView
  void AddProtocolLine(const std::string& line) override;
  void StationAdded(const std::string& name) override;
  void StationsListed(const std::vector<std::string>& names) override;
  void ShowQSO(const TQSOData& q, std::size_t index, bool appended) override;
  void ShowQSOAt(const TServerLog& log, std::size_t index, bool appended) override;
  void ShowSerialCounter(const std::string& text) override;

  ServerFormOptions options_;
  std::unique_ptr<ServerCore> core_;
  ServerLogModel* logModel_ = nullptr;
  WriteBatch* writes_ = nullptr;  // what the connections queued, written once per event
  GuardedListener* DorvikServer = nullptr;
  GuardedListener* SinhroServer = nullptr;
  QTimer* flushTimer_ = nullptr;
  QTimer* tickTimer_ = nullptr;
  QTimer* acceptRetry_ = nullptr;
  AddressFilter allowed_;  // who may connect; empty: everyone
  bool acceptPaused_ = false;  // out of descriptors: the listeners wait
  DescriptorReserve reserve_;
  bool atLimitNoted_ = false;  // said so in the event log since descriptors were last to spare
  bool running_ = false;  // the button's state: Tag 1
  QTimer* gridTimer_ = nullptr;
  std::size_t selectRow_ = 0;  // the grid row to select when the grid is next updated
};

}  // namespace quorva
