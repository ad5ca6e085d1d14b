#pragma once
// The one window in which every text report is read, touched up and saved.
// Saving writes the OEM code page with CR LF line ends (reports/report_save.h).
#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QTimer;
class QToolButton;

namespace quorva {

class OperatorMessages;

// Asks for the file a report goes to; tests answer it themselves.
class ReportFileChooser {
 public:
  virtual ~ReportFileChooser() = default;
  // proposed: the file proposed (a path or a bare name); defaultExt is added to
  // a typed name without one; filterIndex counts the file types from 1.
  // Nothing when the operator cancels.
  virtual std::optional<std::string> ChooseSaveFile(QWidget* parent, const std::string& proposed,
                                                    const std::string& defaultExt, int filterIndex) = 0;
};

// A memo of a report dialog as report lines: nothing for an empty memo, and
// a final line break starts no further line.
std::vector<std::string> MemoLines(const QPlainTextEdit* memo);
void SetMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

// The file types of the save dialog, in the order of their index.
const QString& ReportFileFilter();

class TReportPreviewWin : public QDialog {
 public:
  // stationCall gives the callsign the file name is proposed from.
  TReportPreviewWin(OperatorMessages& messages, std::function<std::string()> stationCall,
                    QWidget* parent = nullptr);
  ~TReportPreviewWin() override;

  // The file type the save dialog starts with: "cbr" and 1 for Cabrillo,
  // "all" and 2 for the listing, "sum" and 3 for the summary.
  void SetFileType(const std::string& defaultExt, int filterIndex);
  const std::string& DefaultExt() const { return defaultExt_; }
  int FilterIndex() const { return filterIndex_; }
  // Replaces the text; an item holding CR LF shows as several lines. A long
  // report shows its first lines at once and takes in the rest in slices
  // while the window runs (read-only until then).
  void SetLines(const std::vector<std::string>& lines);
  // The text as the operator left it, one item per line.
  std::vector<std::string> Lines() const;
  // SetLines, then the window modally. The lines are let go of once the
  // window holds them, so that nothing but the window keeps the report.
  void ShowReport(std::vector<std::string> lines);

  // The save button: asks for the file and writes the text there. True when
  // the file was written.
  bool SpeedButton1Click();
  // The file chosen last in this run; empty before the first save.
  const std::string& FileName() const { return fileName_; }

  // Null: the desktop's save dialog.
  void SetFileChooser(ReportFileChooser* chooser) { chooser_ = chooser; }

  QPlainTextEdit* Memo1() const { return memo_; }
  QToolButton* SpeedButton1() const { return save_; }

  // Closed (Escape, the close button, accept or reject), the report is of no
  // more use: its text and lines go, and the memory they took goes back to
  // the system.
  void done(int result) override;

 private:
  OperatorMessages& messages_;
  std::function<std::string()> stationCall_;
  ReportFileChooser* chooser_ = nullptr;
  std::string defaultExt_ = "cbr";
  int filterIndex_ = 1;
  std::string fileName_;
  // Takes in the next slice of the report; true while some are left.
  bool FillSlice();
  void FinishFill() const;

  QPlainTextEdit* memo_;
  QToolButton* save_;
  QTimer* fillTimer_;
  QStringList pending_;     // lines not yet in the memo
  qsizetype pendingAt_ = 0;
  // The report's lines as set, one per line, while the memo holds them
  // unchanged: saved without reading the text back. Empty when not usable.
  std::vector<std::string> setLines_;
  bool filling_ = false;  // the window itself is changing the text
  bool edited_ = false;   // the operator changed the text since SetLines
};

}  // namespace quorva
