#pragma once
// The Cabrillo dialog: the operator checks the call and the categories, and
// Generate turns the log into a Cabrillo file shown in the report preview.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "contests/contest_state.h"
#include "engine/band_plan.h"
#include "engine/ini_file.h"
#include "engine/qso_record.h"
#include "reports/cabrillo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorva {

class OperatorMessages;
class TReportPreviewWin;

class TCabrilloWin : public QDialog {
 public:
  // Everything given must outlive the window. claimedScore is asked only
  // while a contest is selected.
  TCabrilloWin(ContestSession& contest, const TQSODataArr& log, const BandPlanState& bandPlan,
               std::function<int64_t()> claimedScore, TReportPreviewWin& preview, IniFile& quorvaIni,
               OperatorMessages& messages, QWidget* parent = nullptr);
  ~TCabrilloWin() override;

  // The main window's Cabrillo command: the station's call and categories go
  // into the dialog, which comes up modally; a generated log then goes to
  // the preview. Nothing without a selected contest.
  void ShowCabrilloDialog();
  // The station's data into the controls (the first half of the above).
  void Prefill();
  // Rebuilds the band and overlay choices of the selected contest, keeping
  // the texts the operator typed.
  void FormActivate();
  // "Generate": builds the log; on success the dialog closes Accepted and
  // GeneratedLines holds the lines. False when nothing was generated.
  bool Button1Click();
  const std::vector<std::string>& GeneratedLines() const { return lines_; }
  // The generated lines handed over: the window keeps none of them.
  std::vector<std::string> TakeGeneratedLines() { return std::exchange(lines_, {}); }

  // What the dialog's controls say.
  CabrilloAnswers Answers() const;

  // The operators block of the Russian contests that ask for it; nothing
  // means the operator cancelled. Unset: the block is built from
  // "operators.ini" as it stands.
  std::function<std::optional<std::string>()> AskAdditionalInfo;
  // The QTC groups written after the contacts of the WAE contests; none writes none.
  const TQTCList* QTCList = nullptr;

  QLabel* ContestNameLbl() const { return contestName_; }
  QLineEdit* eCall() const { return eCall_; }
  QLineEdit* eName() const { return eName_; }
  QComboBox* cbARRL() const { return cbARRL_; }
  QComboBox* cbOperators() const { return cbOperators_; }
  QComboBox* cbTransmitter() const { return cbTransmitter_; }
  QComboBox* cbAssisted() const { return cbAssisted_; }
  QComboBox* cbBands() const { return cbBands_; }
  QComboBox* cbPower() const { return cbPower_; }
  QComboBox* cbMode() const { return cbMode_; }
  QComboBox* cbOverlay() const { return cbOverlay_; }
  QLineEdit* eClub() const { return eClub_; }
  QLineEdit* eOperators() const { return eOperators_; }
  QPlainTextEdit* mAddress() const { return mAddress_; }
  QPlainTextEdit* mSoapbox() const { return mSoapbox_; }
  QLineEdit* eEMail() const { return eEMail_; }
  QPushButton* Button1() const { return generate_; }
  QPushButton* Button2() const { return cancel_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Restore();
  void Store();

  ContestSession& contest_;
  const TQSODataArr& log_;
  const BandPlanState& bandPlan_;
  std::function<int64_t()> claimedScore_;
  TReportPreviewWin& preview_;
  IniFile& ini_;
  OperatorMessages& messages_;
  std::vector<std::string> lines_;

  QLabel* contestName_;
  QLineEdit* eCall_;
  QLineEdit* eName_;
  QComboBox* cbARRL_;
  QComboBox* cbOperators_;
  QComboBox* cbTransmitter_;
  QComboBox* cbAssisted_;
  QComboBox* cbBands_;
  QComboBox* cbPower_;
  QComboBox* cbMode_;
  QComboBox* cbOverlay_;
  QLineEdit* eClub_;
  QLineEdit* eOperators_;
  QPlainTextEdit* mAddress_;
  QPlainTextEdit* mSoapbox_;
  QLineEdit* eEMail_;
  QPushButton* generate_;
  QPushButton* cancel_;
};

}  // namespace quorva
