#include "server/ui/server_main_form.h"

#include <unistd.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTcpServer>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/app_paths.h"
#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/ini_file.h"
#include "engine/numbers.h"
#include "server/ui/server_log_model.h"
#include "server/ui/socket_connection.h"

namespace quorva {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kIniName = "quorvahub.ini";
// The address both ports listen on (empty: every address of the machine), and
// the addresses and networks allowed to connect (empty: everyone).
constexpr const char* kListenAddressKey = "ListenAddress";
constexpr const char* kAllowedAddressesKey = "AllowedAddresses";

}  // namespace

TServerMainForm::TServerMainForm(ServerFormOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  if (options_.workDir.empty()) options_.workDir = StartDir();
  setObjectName(QStringLiteral("ServerMainForm"));
  setWindowTitle(QStringLiteral("Quorva Server"));
  resize(900, 600);

  // Top panel: contest and counter.
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Contest"), this));
  cbContest = new QComboBox(this);
  cbContest->setMinimumWidth(300);
  top->addWidget(cbContest);
  top->addWidget(new QLabel(QStringLiteral("Current:"), this));
  lNum = new QLabel(QStringLiteral("0"), this);
  QFont bold = lNum->font();
  bold.setBold(true);
  lNum->setFont(bold);
  top->addWidget(lNum);
  top->addStretch(1);

  // Left panel: port, stations, start and stop.
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Port"), this));
  Edit1 = new QLineEdit(QStringLiteral("1001"), this);
  left->addWidget(Edit1);
  left->addWidget(new QLabel(QStringLiteral("Connected stations"), this));
  ListBox1 = new QListWidget(this);
  left->addWidget(ListBox1, 1);
  Button1 = new QPushButton(QStringLiteral("Start server"), this);
  left->addWidget(Button1);
  auto* leftPanel = new QWidget(this);
  leftPanel->setLayout(left);
  leftPanel->setFixedWidth(170);

  sgQSOList = new QTableView(this);
  sgQSOList->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgQSOList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgQSOList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  sgQSOList->verticalHeader()->setVisible(false);

  Protocol = new QPlainTextEdit(this);
  Protocol->setReadOnly(true);
  Protocol->setMaximumBlockCount(100000);  // the event log of a long contest must not grow without end

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(sgQSOList);
  split->addWidget(Protocol);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);

  auto* middle = new QHBoxLayout;
  middle->addWidget(leftPanel);
  middle->addWidget(split, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(middle, 1);

  writes_ = new WriteBatch(this);
  DorvikServer = new GuardedListener(this);
  SinhroServer = new GuardedListener(this);
  connect(DorvikServer, &QTcpServer::newConnection, this, &TServerMainForm::AcceptMain);
  connect(SinhroServer, &QTcpServer::newConnection, this, &TServerMainForm::AcceptSinhro);
  connect(Button1, &QPushButton::clicked, this, &TServerMainForm::Button1Click);

  core_ = std::make_unique<ServerCore>(JoinPath(options_.workDir, "dorviksrv.dat"), static_cast<ServerView*>(this));
  logModel_ = new ServerLogModel(core_->ServerQSOs(), this);
  sgQSOList->setModel(logModel_);
  // Contacts are relayed once written; their flush to disk is batched, at
  // most flushDelayMs after the first one not yet flushed.
  flushTimer_ = new QTimer(this);
  flushTimer_->setSingleShot(true);
  flushTimer_->setInterval(options_.flushDelayMs);
  // The flush runs beside the relay; its end is taken here.
  connect(flushTimer_, &QTimer::timeout, this, [this] {
    core_->StartFlush([this] { QMetaObject::invokeMethod(this, &TServerMainForm::FlushEnded, Qt::QueuedConnection); });
  });
  // The grid follows the log at most ten times a second: painting it for
  // every contact would cost more than the relay.
  gridTimer_ = new QTimer(this);
  gridTimer_->setSingleShot(true);
  gridTimer_->setInterval(100);
  connect(gridTimer_, &QTimer::timeout, this, &TServerMainForm::UpdateGrid);
  core_->SetLimits(options_.limits);
  tickTimer_ = new QTimer(this);
  tickTimer_->setInterval(options_.tickMs);
  connect(tickTimer_, &QTimer::timeout, this, [this] { core_->Tick(); });
  tickTimer_->start();
  // Out of descriptors, a listener whose pending connection cannot be taken
  // would be told of it again at once: it waits for a connection to end, or
  // a second, instead.
  acceptRetry_ = new QTimer(this);
  acceptRetry_->setSingleShot(true);
  acceptRetry_->setInterval(1000);
  connect(acceptRetry_, &QTimer::timeout, this, &TServerMainForm::ResumeAccepting);
  connect(DorvikServer, &GuardedListener::outOfDescriptors, this, &TServerMainForm::AcceptFailed);
  connect(SinhroServer, &GuardedListener::outOfDescriptors, this, &TServerMainForm::AcceptFailed);
  core_->SetOnUnflushed([this] {
    if (!flushTimer_->isActive()) flushTimer_->start();
  });
  FillContests();
  LogIoResult loaded = core_->LoadServerLog();
  UpdateGrid();
  if (!loaded) ShowError(Q(loaded.error));
  // The counter follows the stored log from the start, under the contest shown.
  core_->ChooseContest(cbContest->currentText().toStdString());
  connect(cbContest, &QComboBox::currentIndexChanged, this, &TServerMainForm::cbContestChange);
}

TServerMainForm::~TServerMainForm() {
  // A flush still running ends before anything goes: it reports to the window.
  core_->FlushPending();
  // The connections must not reach the core while it goes away, nor the grid its log.
  for (SocketConnection* c : findChildren<SocketConnection*>()) delete c;
  sgQSOList->setModel(nullptr);
  core_.reset();
}

void TServerMainForm::FillContests() {
  std::vector<std::string> lines;
  ReadTextLines(FindFileNoCase(options_.workDir, "Contests.dorvik"), lines);  // missing: empty box
  for (const std::string& line : lines)
    if (!line.empty()) cbContest->addItem(Q(line));
  // The contest chosen last time, so that a restart keeps the counter's rule.
  IniFile ini(JoinPath(options_.workDir, kIniName));
  int i = cbContest->findText(Q(ini.ReadString("Server", "Contest")), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (i >= 0) cbContest->setCurrentIndex(i);
}

void TServerMainForm::cbContestChange() {
  std::string name = cbContest->currentText().toStdString();
  core_->ChooseContest(name);
  IniFile(JoinPath(options_.workDir, kIniName)).WriteString("Server", "Contest", name);
}

quint16 TServerMainForm::MainPort() const { return DorvikServer->isListening() ? DorvikServer->serverPort() : 0; }
quint16 TServerMainForm::SinhroPort() const { return SinhroServer->isListening() ? SinhroServer->serverPort() : 0; }

void TServerMainForm::ShowError(const QString& text) {
  if (options_.showError) options_.showError(text);
  else QMessageBox::critical(this, windowTitle(), text);
}

void TServerMainForm::Button1Click() {
  ListBox1->clear();
  if (running_) {
    Stop();
    return;
  }
  std::optional<int32_t> port = StrToIntStrict(Trim(Edit1->text().toStdString()));
  if (!port || *port < 0 || *port > 65535) {
    ShowError(QStringLiteral("'%1' is not a valid port").arg(Edit1->text()));
    return;
  }
  QHostAddress listenAddress;
  if (!ReadAdmission(listenAddress)) return;
  if (!DorvikServer->listen(listenAddress, static_cast<quint16>(*port))) {
    ShowError(QStringLiteral("Cannot listen on port %1: %2").arg(*port).arg(DorvikServer->errorString()));
    return;
  }
  if (!SinhroServer->listen(listenAddress, options_.sinhroPort)) {
    QString err = SinhroServer->errorString();
    DorvikServer->close();
    ShowError(QStringLiteral("Cannot listen on port %1: %2").arg(options_.sinhroPort).arg(err));
    return;
  }
  Button1->setText(QStringLiteral("Stop server"));
  running_ = true;
  DorvikServer->Guard(true);
  SinhroServer->Guard(true);
  if (!reserve_.Hold()) PauseListeners(QStringLiteral("no descriptor is left for new connections"));
}

bool TServerMainForm::ReadAdmission(QHostAddress& listenAddress) {
  IniFile ini(JoinPath(options_.workDir, kIniName));
  const std::string listen = Trim(ini.ReadString("Server", kListenAddressKey));
  listenAddress = QHostAddress(QHostAddress::Any);
  if (!listen.empty() && listen != "*" && !listenAddress.setAddress(Q(listen))) {
    ShowError(QStringLiteral("%1 in %2: \"%3\" is not an address")
                  .arg(kListenAddressKey, kIniName, Q(listen)));
    return false;
  }
  std::string error;
  if (!allowed_.Parse(ini.ReadString("Server", kAllowedAddressesKey), &error)) {
    ShowError(QStringLiteral("%1 in %2: %3").arg(kAllowedAddressesKey, kIniName, Q(error)));
    return false;
  }
  return true;
}

bool TServerMainForm::Admit(int fd, bool sinhro) {
  const std::string address = PeerAddressText(PeerAddressOf(fd));
  const char* why = !allowed_.Allows(address)                          ? "it is not among the allowed addresses"
                    : sinhro && !core_->HasRegisteredStationAt(address) && !core_->AwaitsRegistrationAt(address)
                        ? "no station is logged in from it"
                                                                       : nullptr;
  if (!why) return true;
  core_->AddEvent(std::string(sinhro ? "Refused synchronisation from \"" : "Refused connection from \"") + address +
                  "\": " + why);
  ::close(fd);
  return false;
}

void TServerMainForm::Stop() {
  DorvikServer->Guard(false);
  SinhroServer->Guard(false);
  DorvikServer->close();
  SinhroServer->close();
  acceptRetry_->stop();
  acceptPaused_ = false;
  reserve_.Release();
  core_->CloseAll();  // flushes the file too
  flushTimer_->stop();
  Button1->setText(QStringLiteral("Start server"));
  running_ = false;
}

void TServerMainForm::closeEvent(QCloseEvent* event) {
  if (running_) Stop();
  core_->FlushPending();
  flushTimer_->stop();
  event->accept();
}

void TServerMainForm::AcceptMain() {
  for (int fd; (fd = DorvikServer->NextPendingDescriptor()) >= 0;) {
    if (!Admit(fd, false)) continue;
    SocketConnection::Handlers h;
    h.onData = [this](SocketConnection* conn, const uint8_t* data, std::size_t n) {
      core_->MainReceived(conn, data, n);
    };
    h.onWritten = [this](SocketConnection* conn) { core_->MainWritten(conn); };
    h.onEnd = [this](SocketConnection* conn) {
      core_->MainDisconnected(conn);
      ResumeAccepting();
    };
    core_->MainConnected(new SocketConnection(fd, writes_, std::move(h), options_.deadLink, this));
  }
  CheckDescriptors();
}

void TServerMainForm::AcceptSinhro() {
  for (int fd; (fd = SinhroServer->NextPendingDescriptor()) >= 0;) {
    if (!Admit(fd, true)) continue;
    SocketConnection::Handlers h;
    // Nothing is read on this port; what a station sends is thrown away.
    h.onData = [](SocketConnection*, const uint8_t*, std::size_t) {};
    h.onWritten = [this](SocketConnection* conn) { core_->SinhroWritten(conn); };
    h.onEnd = [this](SocketConnection* conn) {
      core_->SinhroDisconnected(conn);
      ResumeAccepting();
    };
    core_->SinhroConnected(new SocketConnection(fd, writes_, std::move(h), options_.deadLink, this));
  }
  CheckDescriptors();
}

void TServerMainForm::AcceptFailed() { PauseListeners(QStringLiteral("too many open files")); }

void TServerMainForm::CheckDescriptors() {
  if (acceptPaused_) return;
  if (reserve_.Starved()) PauseListeners(QStringLiteral("no descriptor is left for new connections"));
  else atLimitNoted_ = false;
}

// Out of descriptors the listeners stop watching their ports altogether (a
// port with connections waiting would wake the loop at once, again and
// again), and the reserve goes to the log, the serial counter and the
// window. New stations wait in the port's queue.
void TServerMainForm::PauseListeners(const QString& why) {
  DorvikServer->SetAccepting(false);
  SinhroServer->SetAccepting(false);
  acceptPaused_ = true;
  reserve_.Release();
  if (!atLimitNoted_) {
    atLimitNoted_ = true;
    core_->AddEvent("No new connection can be taken for now: " + why.toStdString());
  }
  acceptRetry_->start();
}

// A connection ended, or a second passed: the listeners take connections
// again once the reserve can be held with room to spare.
void TServerMainForm::ResumeAccepting() {
  if (!acceptPaused_ || !running_) return;
  if (!reserve_.Hold()) {
    if (!acceptRetry_->isActive()) acceptRetry_->start();
    return;
  }
  acceptPaused_ = false;
  DorvikServer->SetAccepting(true);
  SinhroServer->SetAccepting(true);
}

void TServerMainForm::AddProtocolLine(const std::string& line) { Protocol->appendPlainText(Q(line)); }

void TServerMainForm::StationAdded(const std::string& name) { ListBox1->addItem(Q(name)); }

void TServerMainForm::StationsListed(const std::vector<std::string>& names) {
  ListBox1->clear();
  for (const std::string& n : names) ListBox1->addItem(Q(n));
}

// The grid reads its rows from the core's log when it paints them.
void TServerMainForm::ShowQSO(const TQSOData&, std::size_t index, bool appended) {
  ShowQSOAt(core_->ServerQSOs(), index, appended);
}

void TServerMainForm::ShowQSOAt(const TServerLog&, std::size_t index, bool appended) {
  if (!appended) logModel_->NoteChanged(index);
  selectRow_ = index;
  if (!gridTimer_->isActive()) gridTimer_->start();
}

// Shows what the log gained since the last update and selects the row of the
// contact handled last.
void TServerMainForm::FlushEnded() {
  if (!core_->FlushEnded()) {
    QTimer::singleShot(1, Qt::PreciseTimer, this, &TServerMainForm::FlushEnded);
    return;
  }
  core_->FinishFlush();
}

void TServerMainForm::UpdateGrid() {
  gridTimer_->stop();
  logModel_->Publish();
  if (selectRow_ < static_cast<std::size_t>(logModel_->rowCount()))
    sgQSOList->setCurrentIndex(logModel_->index(static_cast<int>(selectRow_), 0));
}

void TServerMainForm::ShowSerialCounter(const std::string& text) { lNum->setText(Q(text)); }

}  // namespace quorva
