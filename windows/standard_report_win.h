#pragma once
// The report dialog: the station data of the QSO listing (".all") and the
// summary sheet (".sum"), and the operators list of "operators.ini".
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "contests/contest_state.h"
#include "engine/qso_record.h"
#include "reports/operator_info.h"
#include "reports/standard_report.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quorva {

class OperatorMessages;
class TReportPreviewWin;

// What the summary reads besides the contest state; each is asked only while
// a contest is selected.
struct StandardReportCounts {
  std::function<int64_t()> ClaimedScore;
  std::function<int32_t()> DifferentCalls;
  // The name and e-mail the Cabrillo dialog holds.
  std::function<std::string()> CabrilloName;
  std::function<std::string()> CabrilloEMail;
  // The categories chosen in the Cabrillo dialog, as one line.
  std::function<std::string()> CabrilloCategory;
};

class TStandardReportWin : public QDialog {
 public:
  // The operators list is read from "operators.ini" in the start directory.
  TStandardReportWin(ContestSession& contest, const TQSODataArr& log, StandardReportCounts counts,
                     TReportPreviewWin& preview, OperatorMessages& messages, QWidget* parent = nullptr);
  ~TStandardReportWin() override;

  // The contest's name and the station's call into the dialog, then the
  // dialog modally. Nothing without a selected contest.
  void ShowReportDialog();
  void Prefill();

  // The operator dialog: asks for the five fields of an operator starting
  // from current; nothing on Cancel. Unset: an operator dialog of its own.
  std::function<std::optional<TOperatorInfo>(const TOperatorInfo& current)> EditOperator;
  void AddButtonClick();
  void EditButtonClick();
  void RemoveButtonClick();
  const TOperatorInfoArr& Operators() const { return operators_; }

  // "Generate report" and "Generate summary": the lines go to the preview.
  void Button4Click();
  void Button6Click();
  std::vector<std::string> BuildQSOReport() const;
  std::vector<std::string> BuildSummary() const;

  StandardReportAnswers Answers() const;

  QLabel* ContestNameLbl() const { return contestName_; }
  QLineEdit* eCall() const { return eCall_; }
  QLineEdit* eClass() const { return eClass_; }
  QListWidget* lbOperators() const { return lbOperators_; }
  QPlainTextEdit* mAddress() const { return mAddress_; }
  QLineEdit* ePeriod() const { return ePeriod_; }
  QPlainTextEdit* mEquipment() const { return mEquipment_; }
  QPlainTextEdit* mComments() const { return mComments_; }
  QPushButton* Button4() const { return report_; }
  QPushButton* Button6() const { return summary_; }
  QPushButton* Button5() const { return close_; }

 private:
  void StoreOperators();
  void ShowOperators();
  void LoadOperatorsFile();
  // The lines go to the preview, with the dialog out of sight meanwhile.
  void Preview(std::vector<std::string> lines, const std::string& defaultExt, int filterIndex);

  ContestSession& contest_;
  const TQSODataArr& log_;
  StandardReportCounts counts_;
  TReportPreviewWin& preview_;
  OperatorMessages& messages_;
  TOperatorInfoArr operators_;
  bool inDialog_ = false;                // ShowReportDialog's modal loop runs
  std::vector<std::string> toPreview_;  // what the dialog left its loop to show

  QLabel* contestName_;
  QLineEdit* eCall_;
  QLineEdit* eClass_;
  QListWidget* lbOperators_;
  QPlainTextEdit* mAddress_;
  QLineEdit* ePeriod_;
  QPlainTextEdit* mEquipment_;
  QPlainTextEdit* mComments_;
  QPushButton* report_;
  QPushButton* summary_;
  QPushButton* close_;
};

}  // namespace quorva
