#include "server/ui/server_main_form.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/app_paths.h"
#include "engine/codepoints.h"
#include "engine/file_util.h"
#include "engine/ini_file.h"
#include "engine/numbers.h"
#include "server/ui/socket_connection.h"

namespace quorva {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kIniName = "quorvahub.ini";

}  // namespace

QStringList QSOGridCells(const TQSOData& q) {
  DateTimeParts d = DecodeDateTime(q.QSODate);
  QString date = QStringLiteral("%1-%2-%3")
                     .arg(d.Day, 2, 10, QLatin1Char('0'))
                     .arg(QLocale::system().monthName(d.Month, QLocale::ShortFormat))
                     .arg(d.Year, 4, 10, QLatin1Char('0'));
  std::string points = IntToStr(q.Points) + " " + (q.ExtraPoints ? IntToStr(q.ExtraPoints) : std::string()) + " " +
                       (q.BonusPoints ? IntToStr(q.BonusPoints) : std::string());
  return {date,
          Q(q.QSOTime),
          Q(q.Call),
          Q(q.Band),
          Q(q.Mode),
          Q(Trim(q.RSTSent) + " " + Trim(q.SentExch)),
          Q(Trim(q.RSTRcvd) + " " + Trim(q.RcvdExch)),
          Q(q.MultString),
          Q(Trim(points)),
          Q(q.Note)};
}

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

  sgQSOList = new QTableWidget(0, 10, this);
  sgQSOList->setHorizontalHeaderLabels({"Date", "Time", "Call", "Band", "Mode", "Sent", "Rcvd", "Mults", "Points",
                                        "Notes"});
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

  DorvikServer = new QTcpServer(this);
  SinhroServer = new QTcpServer(this);
  connect(DorvikServer, &QTcpServer::newConnection, this, &TServerMainForm::AcceptMain);
  connect(SinhroServer, &QTcpServer::newConnection, this, &TServerMainForm::AcceptSinhro);
  connect(Button1, &QPushButton::clicked, this, &TServerMainForm::Button1Click);

  core_ = std::make_unique<ServerCore>(JoinPath(options_.workDir, "dorviksrv.dat"), static_cast<ServerView*>(this));
  // Contacts are relayed once written; their flush to disk is batched, at
  // most flushDelayMs after the first one not yet flushed.
  flushTimer_ = new QTimer(this);
  flushTimer_->setSingleShot(true);
  flushTimer_->setInterval(options_.flushDelayMs);
  connect(flushTimer_, &QTimer::timeout, this, [this] { core_->FlushPending(); });
  core_->SetOnUnflushed([this] {
    if (!flushTimer_->isActive()) flushTimer_->start();
  });
  FillContests();
  LogIoResult loaded = core_->LoadServerLog();
  if (!loaded) ShowError(Q(loaded.error));
  // The counter follows the stored log from the start, under the contest shown.
  core_->ChooseContest(cbContest->currentText().toStdString());
  connect(cbContest, &QComboBox::currentIndexChanged, this, &TServerMainForm::cbContestChange);
}

TServerMainForm::~TServerMainForm() {
  // The connections must not reach the core while it goes away.
  for (SocketConnection* c : findChildren<SocketConnection*>()) delete c;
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
  if (!DorvikServer->listen(QHostAddress::Any, static_cast<quint16>(*port))) {
    ShowError(QStringLiteral("Cannot listen on port %1: %2").arg(*port).arg(DorvikServer->errorString()));
    return;
  }
  if (!SinhroServer->listen(QHostAddress::Any, options_.sinhroPort)) {
    QString err = SinhroServer->errorString();
    DorvikServer->close();
    ShowError(QStringLiteral("Cannot listen on port %1: %2").arg(options_.sinhroPort).arg(err));
    return;
  }
  Button1->setText(QStringLiteral("Stop server"));
  running_ = true;
}

void TServerMainForm::Stop() {
  DorvikServer->close();
  SinhroServer->close();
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
  while (QTcpSocket* s = DorvikServer->nextPendingConnection()) {
    auto* c = new SocketConnection(
        s, [this](SocketConnection* conn, const QByteArray& b) {
          core_->MainReceived(conn, reinterpret_cast<const uint8_t*>(b.constData()), static_cast<std::size_t>(b.size()));
        },
        [this](SocketConnection* conn) { core_->MainDisconnected(conn); }, this);
    core_->MainConnected(c);
  }
}

void TServerMainForm::AcceptSinhro() {
  while (QTcpSocket* s = SinhroServer->nextPendingConnection()) {
    // Nothing is read on this port; what a station sends is thrown away.
    auto* c = new SocketConnection(
        s, [](SocketConnection*, const QByteArray&) {},
        [this](SocketConnection* conn) { core_->SinhroDisconnected(conn); }, this);
    core_->SinhroConnected(c);
  }
}

void TServerMainForm::AddProtocolLine(const std::string& line) { Protocol->appendPlainText(Q(line)); }

void TServerMainForm::StationAdded(const std::string& name) { ListBox1->addItem(Q(name)); }

void TServerMainForm::StationsListed(const std::vector<std::string>& names) {
  ListBox1->clear();
  for (const std::string& n : names) ListBox1->addItem(Q(n));
}

void TServerMainForm::ShowQSO(const TQSOData& q, std::size_t index, bool appended) {
  int row = static_cast<int>(index);
  if (appended) {
    row = sgQSOList->rowCount();
    sgQSOList->insertRow(row);
  }
  if (row >= sgQSOList->rowCount()) return;
  QStringList cells = QSOGridCells(q);
  for (int col = 0; col < cells.size(); ++col) {
    if (QTableWidgetItem* item = sgQSOList->item(row, col)) item->setText(cells[col]);
    else sgQSOList->setItem(row, col, new QTableWidgetItem(cells[col]));
  }
  sgQSOList->setCurrentCell(row, 0);
}

void TServerMainForm::ShowSerialCounter(const std::string& text) { lNum->setText(Q(text)); }

}  // namespace quorva
