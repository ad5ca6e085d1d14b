#pragma once
// The operator dialog, and the list of operators that Russian contests want in
// the Cabrillo header ("operators.ini").
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "engine/qso_record.h"
#include "reports/operator_info.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorva {

// One operator, all seven fields.
class TOperatorsWin : public QDialog {
 public:
  explicit TOperatorsWin(QWidget* parent = nullptr);
  void SetOperator(const TOperatorInfo& op);
  // The fields as typed, each cut to its capacity.
  TOperatorInfo Operator() const;
  // Shows the dialog modally starting from current (null: the fields keep
  // what they showed last); nothing on Cancel.
  std::optional<TOperatorInfo> Ask(const TOperatorInfo* current);

  QLineEdit* eName() const { return eName_; }
  QLineEdit* eCall() const { return eCall_; }
  QLineEdit* eBorn() const { return eBorn_; }

 private:
  QLineEdit* eName_;
  QLineEdit* eLastName_;
  QLineEdit* eSecName_;
  QLineEdit* eCall_;
  QComboBox* cbSportsRange_;
  QLineEdit* eBorn_;
  QLineEdit* eCat_;
};

// The pop-up menu of an operators list: "Add record" (Insert), "Edit record"
// (Enter) and "Delete record" (Del). The keys act while the list has the
// keyboard, and Enter goes no further to the dialog's default button.
void AddOperatorListMenu(QListWidget* list, std::function<void()> add, std::function<void()> edit,
                         std::function<void()> remove);

// Asks for an operator starting from current (null: a new one); nothing on Cancel.
using OperatorAsker = std::function<std::optional<TOperatorInfo>(const TOperatorInfo* current)>;

// The additional information of the Russian championships and cups: the
// operators list, and on OK the header block built from it.
class TCabrilloRusWin : public QDialog {
 public:
  // The list is read from "operators.ini" in the start directory.
  TCabrilloRusWin(const TQSODataArr& log, OperatorAsker askOperator, QWidget* parent = nullptr);
  // Where a failure to write "operators.ini" is told.
  std::function<void(const std::string&)> ShowError;

  // The list as the file has it now, then the dialog modally: the block on OK,
  // nothing on Cancel.
  std::optional<std::string> Execute();
  void Load();
  void AddButtonClick();
  void EditButtonClick();
  void RemoveButtonClick();
  // "OK": builds the block and closes the dialog.
  void BitBtn1Click();
  const std::string& InfoText() const { return infoText_; }
  const TOperatorInfoArr& Operators() const { return operators_; }

  QListWidget* lbOperators() const { return lbOperators_; }
  QPushButton* BitBtn1() const { return ok_; }
  QPushButton* BitBtn2() const { return cancel_; }

 private:
  void ShowOperators();
  void StoreOperators();

  const TQSODataArr& log_;
  OperatorAsker askOperator_;
  TOperatorInfoArr operators_;
  std::string infoText_;
  QListWidget* lbOperators_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace quorva
