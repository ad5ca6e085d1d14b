#include "windows/report_preview_win.h"

#include "windows/free_memory.h"

#include <QFileDialog>
#include <algorithm>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "reports/report_save.h"
#include "desk/operator_messages.h"
#include "engine/translate.h"
#include "windows/qt_convert.h"

namespace quorva {

namespace {

// Lines shown at once, and per slice after them.
constexpr qsizetype kFirstLines = 400;
constexpr qsizetype kSliceLines = 4000;

// The desktop's save dialog. It asks before overwriting a file, and Qt's own
// dialog leaves the process's working directory alone.
class DesktopFileChooser final : public ReportFileChooser {
 public:
  std::optional<std::string> ChooseSaveFile(QWidget* parent, const std::string& proposed,
                                            const std::string& defaultExt, int filterIndex) override {
    QFileDialog dialog(parent, QStringLiteral("Save report"), ToQ(proposed), ReportFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(ToQ(defaultExt));
    const QStringList filters = ReportFileFilter().split(QStringLiteral(";;"));
    if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return FromQ(dialog.selectedFiles().front());
  }
};

}  // namespace

std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  QString text = memo->toPlainText();
  if (text.isEmpty()) return lines;
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(FromQ(line));
  return lines;
}

void SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  QStringList all;
  for (const std::string& line : lines) all << ToQ(line);
  memo->setPlainText(all.join(QLatin1Char('\n')));
}

const QString& ReportFileFilter() {
  static const QString filter = QStringLiteral(
      "Cabrillo files (*.cbr);;Report files (*.all);;Summary files (*.sum);;Text files (*.txt);;All files (*)");
  return filter;
}

TReportPreviewWin::TReportPreviewWin(OperatorMessages& messages, std::function<std::string()> stationCall,
                                     QWidget* parent)
    : QDialog(parent), messages_(messages), stationCall_(std::move(stationCall)) {
  setObjectName(QStringLiteral("ReportPreviewWin"));
  setWindowTitle(QStringLiteral("Report preview"));

  save_ = new QToolButton(this);
  save_->setObjectName(QStringLiteral("SpeedButton1"));
  save_->setText(QStringLiteral("&Save"));  // Alt+S, or Tab from the text
  save_->setFocusPolicy(Qt::StrongFocus);
  save_->setToolTip(QStringLiteral("Save the report in the OEM code page"));
  save_->setAutoRaise(true);
  connect(save_, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo1"));
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setTabChangesFocus(true);  // a report has no tabs to type; Tab goes on to "Save"
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Reports are laid out in columns.
  memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

  auto* panel = new QHBoxLayout;
  panel->addWidget(save_);
  panel->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panel);
  layout->addWidget(memo_);
  connect(memo_->document(), &QTextDocument::contentsChanged, this, [this] {
    if (!filling_) edited_ = true;
  });
  fillTimer_ = new QTimer(this);
  fillTimer_->setInterval(0);
  connect(fillTimer_, &QTimer::timeout, this, [this] {
    if (!FillSlice()) fillTimer_->stop();
  });
  resize(640, 480);
}

TReportPreviewWin::~TReportPreviewWin() = default;

void TReportPreviewWin::SetFileType(const std::string& defaultExt, int filterIndex) {
  defaultExt_ = defaultExt;
  filterIndex_ = filterIndex;
}

void TReportPreviewWin::SetLines(const std::vector<std::string>& lines) {
  fillTimer_->stop();
  pending_.clear();
  pendingAt_ = 0;
  setLines_.clear();
  bool plain = true;  // no line break but CR LF and LF inside an item
  for (const std::string& line : lines) {
    QString q = ToQ(line);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (q.contains(QLatin1Char('\r'))) plain = false;
    if (!q.contains(QLatin1Char('\n'))) {
      pending_ << q;
      continue;
    }
    for (const QString& part : q.split(QLatin1Char('\n'))) pending_ << part;
  }
  // An empty text reads back as no line at all.
  const bool empty = pending_.isEmpty() || (pending_.size() == 1 && pending_[0].isEmpty());
  if (plain && !empty)
    for (const QString& q : pending_) setLines_.push_back(FromQ(q));
  edited_ = false;
  filling_ = true;
  memo_->setUndoRedoEnabled(false);
  memo_->setPlainText(pending_.mid(0, kFirstLines).join(QLatin1Char('\n')));
  filling_ = false;
  pendingAt_ = std::min(kFirstLines, pending_.size());
  if (pendingAt_ < pending_.size()) {
    memo_->setReadOnly(true);
    fillTimer_->start();
  } else {
    FillSlice();
  }
}

bool TReportPreviewWin::FillSlice() {
  if (pendingAt_ < pending_.size()) {
    const qsizetype n = std::min(kSliceLines, pending_.size() - pendingAt_);
    QTextCursor end(memo_->document());
    end.movePosition(QTextCursor::End);
    filling_ = true;
    end.insertText(QLatin1Char('\n') + pending_.mid(pendingAt_, n).join(QLatin1Char('\n')));
    filling_ = false;
    pendingAt_ += n;
    if (pendingAt_ < pending_.size()) return true;
  }
  pending_.clear();
  pendingAt_ = 0;
  memo_->setReadOnly(false);
  memo_->setUndoRedoEnabled(true);
  return false;
}

void TReportPreviewWin::FinishFill() const {
  auto* self = const_cast<TReportPreviewWin*>(this);
  while (self->FillSlice()) {
  }
  self->fillTimer_->stop();
}

std::vector<std::string> TReportPreviewWin::Lines() const {
  FinishFill();
  // Untouched, the lines are those set; touched up, the text is what counts.
  if (!edited_ && !setLines_.empty()) return setLines_;
  std::vector<std::string> lines;
  const QString text = memo_->toPlainText();
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(FromQ(line));
  return lines;
}

void TReportPreviewWin::ShowReport(std::vector<std::string> lines) {
  SetLines(lines);
  // Freed here, not when the caller's full expression ends: that is after
  // the window closed and gave the free memory back.
  std::vector<std::string>().swap(lines);
  exec();
}

void TReportPreviewWin::done(int result) {
  QDialog::done(result);
  fillTimer_->stop();
  pending_ = QStringList();
  pendingAt_ = 0;
  std::vector<std::string>().swap(setLines_);
  filling_ = true;
  memo_->clear();
  filling_ = false;
  memo_->setReadOnly(false);
  memo_->setUndoRedoEnabled(true);
  edited_ = false;
  GiveBackFreeMemory();
}

bool TReportPreviewWin::SpeedButton1Click() {
  // A name chosen earlier in the run stays the proposal.
  const std::string proposed = fileName_.empty() && stationCall_ ? DefaultReportFileName(stationCall_()) : fileName_;
  DesktopFileChooser desktop;
  ReportFileChooser& chooser = chooser_ ? *chooser_ : desktop;
  // The text can be touched up here; what was changed by hand is saved only when the operator says so.
  if (edited_ && !messages_.Confirm(Translate("The report was changed in this window. Save it with the changes?")))
    return false;
  const std::optional<std::string> path = chooser.ChooseSaveFile(this, proposed, defaultExt_, filterIndex_);
  if (!path || path->empty()) return false;
  fileName_ = *path;
  // The text stays as it is: the conversion works on a copy, so nothing the
  // OEM code page lacks is lost from the window.
  const ReportSaveResult result = SaveReport(*path, Lines());
  if (!result.message.empty()) messages_.Error(result.message);
  return result.ok;
}

}  // namespace quorva
