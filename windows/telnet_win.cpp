/*
 * Three windows for the telnet cluster. TTelnetButtonWin edits the captions and commands of eight
 * command buttons; of these, only the captions other than the fifth are read from and written to
 * the ini file. TTelnetFrame is one tab per node: it owns a TelnetConnection, shows what arrives
 * in a read-only memo whose unfinished last line is rewritten as more text comes, and passes DX
 * spot lines and SH/DX replies on. TTelnetWin holds the frames as tabs, with a "-==-" placeholder
 * tab while there are none, and sends a button's command to the node of the current tab.
 */
#include "windows/telnet_win.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/options.h"
#include "net/cluster_lines.h"
#include "net/cluster_spots.h"
#include "windows/desk_hot_keys.h"
#include "windows/form_persist.h"
#include "windows/qt_convert.h"
#include "windows/telnet_connection.h"

namespace quorva {
namespace {

// Window state, position and size are what both windows store and restore.
constexpr int kPlacement = kPlaceState | kPlacePosition | kPlaceSize;
constexpr const char* kButtonSection = "TelnetButtonWin";
const QString kNoConnection = QStringLiteral("-==-");

struct ButtonDefault {
  const char* caption;
  const char* command;
};
// Indexed by button number minus one; the constructor fills the edits from these, and
// RestoreSettings then overwrites the captions found in the ini.
const ButtonDefault kButtonDefaults[kTelnetButtons] = {
    {"SH/DX", "sh/dx"},
    {"SH/ANN", "sh/ann"},
    {"SH/U", "sh/u"},
    {"Filter HF", "set/filter <HF>"},
    {"No filter HF", "noset/filter <HF>"},
    {"Filter VHF", "set/filter <VHF>"},
    {"No filter VHF", "noset/filter <VHF>"},
    {"SH/WWV", "sh/wwv"},
};

constexpr int kButtonRowHeight = 24;

// The width a push button needs to show its caption whole.
int ButtonTextWidth(const QPushButton& b) {
  const QStyle* style = b.style();
  // The '&' marks a mnemonic and is not drawn, so it is left out of the measure; margin and frame
  // count on both sides. With 60 px of text, a margin of 6 and a frame of 2: 60 + 2 × 8 = 76.
  return b.fontMetrics().horizontalAdvance(QString(b.text()).remove(QLatin1Char('&'))) +
         2 * (style->pixelMetric(QStyle::PM_ButtonMargin) + style->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

// The caption edits' names; the fifth is spelled apart and is not kept.
std::string CaptionName(int n) { return n == 5 ? "ec5" : "eC" + std::to_string(n); }
bool CaptionKept(int n) { return n != 5; }

}  // namespace

// ---------------------------------------------------------------------------

TTelnetButtonWin::TTelnetButtonWin(IniFile& ini, QWidget* parent) : QDialog(parent), ini_(ini) {
  setObjectName(QString::fromLatin1(kButtonSection));
  setWindowTitle(QStringLiteral("Configure telnet buttons"));
  auto* grid = new QGridLayout(this);
  for (int n = 1; n <= kTelnetButtons; ++n) {
    grid->addWidget(new QLabel(QStringLiteral("Button %1").arg(n), this), n - 1, 0);
    auto* caption = new QLineEdit(QString::fromLatin1(kButtonDefaults[n - 1].caption), this);
    caption->setObjectName(ToQ(CaptionName(n)));
    auto* command = new QLineEdit(QString::fromLatin1(kButtonDefaults[n - 1].command), this);
    command->setObjectName(QStringLiteral("eCmd%1").arg(n));
    MarkTakesText(caption);
    MarkTakesText(command);
    grid->addWidget(caption, n - 1, 1);
    grid->addWidget(command, n - 1, 2);
    captions_[std::size_t(n - 1)] = caption;
    commands_[std::size_t(n - 1)] = command;
  }
  auto* save = new QPushButton(QStringLiteral("Save"), this);
  save->setObjectName(QStringLiteral("bSave"));
  save->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("bCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, kTelnetButtons, 0, 1, 3);
  connect(save, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Runs after the defaults are set, so a stored caption replaces its default.
  RestoreSettings();
  RestoreFormPlacement(ini_, *this, kPlacement);
}

void TTelnetButtonWin::RestoreSettings() {
  for (int n = 1; n <= kTelnetButtons; ++n) {
    if (!CaptionKept(n)) continue;
    QLineEdit* e = CaptionEdit(n);
    // The current text is the fallback, so a caption missing from the ini keeps its default.
    e->setText(ToQ(ini_.ReadString(kButtonSection, CaptionName(n), FromQ(e->text()))));
  }
}

bool TTelnetButtonWin::StoreSettings() {
  // The writes go out as one batch; the result is false when any write or the batch's end fails.
  IniFile::Batch batch(ini_);
  bool ok = true;
  for (int n = 1; n <= kTelnetButtons; ++n)
    if (CaptionKept(n)) ok = ini_.WriteString(kButtonSection, CaptionName(n), FromQ(CaptionEdit(n)->text())) && ok;
  return batch.End() && ok;
}

bool TTelnetButtonWin::Execute() {
  // The texts from before the dialog, put back when it is not accepted.
  std::array<QString, kTelnetButtons> captions, commands;
  for (int n = 1; n <= kTelnetButtons; ++n) {
    captions[std::size_t(n - 1)] = CaptionEdit(n)->text();
    commands[std::size_t(n - 1)] = CommandEdit(n)->text();
  }
  if (exec() == QDialog::Accepted) {
    StoreSettings();
    return true;
  }
  // Cancel or closing the dialog undoes whatever was typed in it.
  for (int n = 1; n <= kTelnetButtons; ++n) {
    CaptionEdit(n)->setText(captions[std::size_t(n - 1)]);
    CommandEdit(n)->setText(commands[std::size_t(n - 1)]);
  }
  return false;
}

void TTelnetButtonWin::showEvent(QShowEvent* e) {
  // Each show reloads the kept captions from the ini.
  RestoreSettings();
  QDialog::showEvent(e);
}

void TTelnetButtonWin::hideEvent(QHideEvent* e) {
  // Placement is saved on every hide, whether the dialog was saved or cancelled.
  StoreFormPlacement(ini_, *this, kPlacement);
  QDialog::hideEvent(e);
}

// ---------------------------------------------------------------------------

TTelnetFrame::TTelnetFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TelnetFrame"));
  // A child of the frame, so it is deleted along with it; the host and port here are replaced by
  // TTelnetWin::AddCluster.
  client_ = new TelnetConnection(this);
  client_->Host = std::string(kDefaultTelnetServer);
  client_->Port = 23;

  btnConnect = new QPushButton(QStringLiteral("&Connect"), this);
  btnConnect->setObjectName(QStringLiteral("btnConnect"));
  btnDisconnect = new QPushButton(QStringLiteral("&Disconnect"), this);
  btnDisconnect->setObjectName(QStringLiteral("btnDisconnect"));
  auto* label = new QLabel(QStringLiteral("Send command"), this);
  edtSendCommand = new QLineEdit(this);
  edtSendCommand->setObjectName(QStringLiteral("edtSendCommand"));
  // The filter takes Enter in the command field (eventFilter).
  edtSendCommand->installEventFilter(this);
  MarkTakesText(edtSendCommand);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* top = new QHBoxLayout;
  top->addWidget(btnConnect);
  top->addWidget(btnDisconnect);
  top->addStretch();
  auto* command = new QHBoxLayout;
  label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);  // never narrower than its text
  command->addWidget(label);
  command->addWidget(edtSendCommand, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addLayout(top);
  layout->addLayout(command);
  layout->addWidget(Memo1, 1);

  connect(btnConnect, &QPushButton::clicked, this, [this] { btnConnectClick(); });
  connect(btnDisconnect, &QPushButton::clicked, this, [this] { btnDisconnectClick(); });
  client_->OnText = [this](const std::string& text) { IdTelnetDemoDataAvailable(text); };
  client_->OnDisconnected = [this] {
    AppendLines(QStringLiteral("-----\nDisconnected\n"));
    // A partial line left over from the ended session must not join the first line of the next
    // one.
    lines_ = TelnetLineAssembler();
  };
  client_->OnFailed = [this](const std::string& why) {
    AppendLines(QStringLiteral("Connection to %1:%2 failed: %3\n")
                    .arg(ToQ(client_->Host))
                    .arg(client_->Port)
                    .arg(ToQ(why)));
  };
}

TTelnetFrame::~TTelnetFrame() {
  // The connection goes with the frame's children; nothing it reports may reach the frame now.
  client_->OnText = nullptr;
  client_->OnDisconnected = nullptr;
  client_->OnFailed = nullptr;
}

void TTelnetFrame::btnConnectClick() {
  client_->Connect();
  // The login is typed next.
  edtSendCommand->setFocus(Qt::OtherFocusReason);
}

void TTelnetFrame::btnDisconnectClick() { client_->Disconnect(); }

void TTelnetFrame::SendData(const std::string& text) { client_->SendLine(text); }

void TTelnetFrame::AppendLines(const QString& lines) {
  // The line being assembled stays where it is; the new lines follow it and
  // what arrives next starts a line of its own.
  QTextCursor c(Memo1->document());
  c.movePosition(QTextCursor::End);
  // A non-empty last block is the unfinished line; the message starts on a line of its own below
  // it.
  if (!Memo1->document()->lastBlock().text().isEmpty()) c.insertText(QStringLiteral("\n"));
  c.insertText(lines);
  // Text that arrives later replaces from here on, so the message itself is never overwritten.
  pendingStart_ = c.position();
  ScrollToEnd();
}

void TTelnetFrame::ScrollToEnd() {
  QScrollBar* bar = Memo1->verticalScrollBar();
  bar->setValue(bar->maximum());
}

// The memo holds, from pendingStart_ to its end, the unfinished line shown last time. That range
// is replaced by the lines Feed completed plus the new remainder, and pendingStart_ moves to where
// the remainder begins. Example: pendingStart_ at 100, one completed 19-character line and "SH"
// pending: 22 characters go in from 100, the cursor ends at 122, and pendingStart_ becomes 120.
void TTelnetFrame::IdTelnetDemoDataAvailable(const std::string& text) {
  const std::vector<std::string> done = lines_.Feed(text);
  QString shown;
  for (const std::string& line : done) shown += ToQ(line) + QLatin1Char('\n');
  const QString pending = ToQ(std::string(lines_.Pending()));
  QTextCursor c(Memo1->document());
  c.setPosition(pendingStart_);
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  c.insertText(shown + pending);
  pendingStart_ = c.position() - int(pending.size());
  ScrollToEnd();

  // Spots are taken only from completed lines, after they are shown; the two checks are
  // independent.
  for (const std::string& line : done) {
    if (IsDxDeLine(line)) AddSpot(line, true);
    if (IsShDxReplyLine(line) && OnShDX) OnShDX(line);
  }
}

void TTelnetFrame::AddSpot(const std::string& line, bool resend) {
  // Without a spot list the line is dropped; without a lifetime callback it goes with 0.
  if (Spots) Spots->TelnetAddSpot(line, resend, SpotLifeTime ? SpotLifeTime() : 0);
}

std::vector<std::string> TTelnetFrame::MemoLines() const {
  std::vector<std::string> lines;
  // One string per memo block, the unfinished last line included.
  for (QTextBlock b = Memo1->document()->begin(); b.isValid(); b = b.next()) lines.push_back(FromQ(b.text()));
  return lines;
}

bool TTelnetFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtSendCommand && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter is swallowed whether or not it sends; while not connected the typed text stays in the
    // field.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (client_->Connected()) {
        const std::string text = FromQ(edtSendCommand->text());
        edtSendCommand->clear();
        SendData(text);
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

TTelnetWin::TTelnetWin(IniFile& ini, TTelnetButtonWin& buttonWin, QWidget* parent)
    : QWidget(parent, Qt::Window), ini_(ini), buttonWin_(buttonWin) {
  setObjectName(QStringLiteral("TelnetWin"));
  setWindowTitle(QStringLiteral("Telnet cluster"));
  pcClusters = new QTabWidget(this);
  pcClusters->setObjectName(QStringLiteral("pcClusters"));
  // Stands until the first AddCluster and is recognised by its tab text.
  pcClusters->addTab(new QWidget(pcClusters), kNoConnection);

  pnl1 = new QWidget(this);
  pnl1->setObjectName(QStringLiteral("pnl1"));
  pnl1->setMinimumHeight(kButtonRowHeight + 4);
  pnl1->installEventFilter(this);
  for (int n = 1; n <= kTelnetButtons; ++n) {
    auto* b = new QPushButton(QStringLiteral("&%1").arg(n), pnl1);
    b->setObjectName(QStringLiteral("bT%1").arg(n));
    // Clicking a button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, n] { bTClick(n); });
    bT[std::size_t(n - 1)] = b;
  }
  b1 = new QToolButton(this);
  b1->setObjectName(QStringLiteral("b1"));
  b1->setText(QStringLiteral("..."));
  b1->setToolTip(QStringLiteral("Setup buttons"));
  connect(b1, &QToolButton::clicked, this, [this] { b1Click(); });

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(0, 0, 2, 0);
  bottom->addWidget(pnl1, 1);
  bottom->addWidget(b1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pcClusters, 1);
  layout->addLayout(bottom);

  resize(600, 400);
  RestoreFormPlacement(ini_, *this, kPlacement);
  LayOutButtons();
}

TTelnetWin::~TTelnetWin() = default;

void TTelnetWin::LayOutButtons() {
  // Eight buttons in one row, as wide as the panel allows; where a caption
  // would be cut, in two rows of four, and the panel never narrower than
  // four whole captions. Until the panel is laid out it counts on two rows,
  // so that the window's least size, which the first start lays out by, holds them.
  int need = 1;
  for (const QPushButton* b : bT) need = std::max(need, ButtonTextWidth(*b));
  // Room for four whole captions side by side: with need 70, 4 × 72 + 4 = 292.
  pnl1->setMinimumWidth(kTelnetButtons / 2 * (need + 2) + 4);
  // Example: with need 70, a panel 600 wide gives 596 / 72 = 8, so one row; a panel 500 wide gives
  // 6, so two rows of four.
  const bool oneRow = pnl1->isVisible() && (pnl1->width() - 4) / (need + 2) >= kTelnetButtons;
  const int perRow = oneRow ? kTelnetButtons : kTelnetButtons / 2;
  const int rows = kTelnetButtons / perRow;
  const int rowHeight = std::max(kButtonRowHeight, bT[0]->sizeHint().height());
  // Height is fixed to the rows: two rows of 24 give 52. It is set only when it changes.
  if (const int height = rows * rowHeight + 4; pnl1->minimumHeight() != height) {
    pnl1->setMinimumHeight(height);
    pnl1->setMaximumHeight(height);
  }
  // Each column is w wide and each button w − 2, leaving a 2 px gap; never below 1 px, even in a
  // panel too narrow for the buttons.
  const int w = (pnl1->width() - 4) / perRow;
  for (int i = 0; i < kTelnetButtons; ++i)
    bT[std::size_t(i)]->setGeometry(2 + (i % perRow) * w, 2 + (i / perRow) * rowHeight, std::max(w - 2, 1),
                                    rowHeight - 2);
}

bool TTelnetWin::eventFilter(QObject* watched, QEvent* event) {
  // The panel's own resize places the buttons again, choosing between one row and two.
  if (watched == pnl1 && event->type() == QEvent::Resize) LayOutButtons();
  return QWidget::eventFilter(watched, event);
}

void TTelnetWin::AddCluster(const std::string& host, int port) {
  auto* frame = new TTelnetFrame(pcClusters);
  frame->IdTelnetDemo().Host = host;
  frame->IdTelnetDemo().Port = static_cast<quint16>(port);
  frame->Spots = spots_;
  // The window's own SpotLifeTime is read at each call, so assigning it later still reaches frames
  // made earlier.
  frame->SpotLifeTime = [this] { return SpotLifeTime ? SpotLifeTime() : 0; };
  frame->OnShDX = [this](const std::string& line) {
    if (OnShDX) OnShDX(line);
  };
  // The first frame takes the placeholder's place, and the placeholder widget is deleted.
  if (pcClusters->count() > 0 && pcClusters->tabText(0) == kNoConnection) {
    QWidget* placeholder = pcClusters->widget(0);
    pcClusters->removeTab(0);
    delete placeholder;
    pcClusters->insertTab(0, frame, ToQ(host));
    pcClusters->setCurrentIndex(0);
  } else {
    pcClusters->setCurrentIndex(pcClusters->addTab(frame, ToQ(host)));
  }
  frames_.push_back(frame);
  ClusterPending = false;
}

void TTelnetWin::DeleteCluster() {
  for (TTelnetFrame* frame : frames_) {
    // Disconnecting and cutting the spot and SH/DX links first means nothing arriving before the
    // deferred deletion reaches the spot list or the window.
    frame->IdTelnetDemo().Disconnect();
    frame->Spots = nullptr;
    frame->OnShDX = nullptr;
  }
  // Frames go once control is back in the event loop: this may run from
  // inside one of their handlers.
  for (TTelnetFrame* frame : frames_) {
    // removeTab does not delete the widget; hide keeps it out of sight until deleteLater runs.
    pcClusters->removeTab(pcClusters->indexOf(frame));
    frame->hide();
    frame->deleteLater();
  }
  frames_.clear();
  // With no tab left the placeholder is made again; otherwise tab 0 takes its name, and the next
  // AddCluster replaces that tab.
  if (pcClusters->count() == 0)
    pcClusters->addTab(new QWidget(pcClusters), kNoConnection);
  else
    pcClusters->setTabText(0, kNoConnection);
}

void TTelnetWin::SendData(const std::string& text) {
  // The placeholder tab is no frame; the cast gives null and the text is dropped.
  auto* frame = qobject_cast<TTelnetFrame*>(pcClusters->currentWidget());
  if (frame) frame->SendData(text);
}

void TTelnetWin::UpdateButtonCaptions() {
  for (int n = 1; n <= kTelnetButtons; ++n) bT[std::size_t(n - 1)]->setText(buttonWin_.CaptionEdit(n)->text());
  LayOutButtons();  // a longer caption may need another row
}

void TTelnetWin::bTClick(int n) {
  // Out-of-range numbers send nothing.
  if (n < 1 || n > kTelnetButtons) return;
  SendData(FromQ(buttonWin_.CommandEdit(n)->text()));
}

void TTelnetWin::b1Click() {
  // Captions change only when the dialog was saved.
  if (buttonWin_.Execute()) UpdateButtonCaptions();
}

bool TTelnetWin::StoreSettings() { return StoreFormPlacement(ini_, *this, kPlacement); }

void TTelnetWin::closeEvent(QCloseEvent* event) {
  // Placement is stored before the base handling, and OnClosed comes last.
  StoreSettings();
  QWidget::closeEvent(event);
  if (OnClosed) OnClosed();
}

}  // namespace quorva
