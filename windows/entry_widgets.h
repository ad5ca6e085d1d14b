#pragma once
// Widget pieces both entry windows use: upper-case fields, the multiplier
// grid, the message boxes and the small text helpers.
#include <QColor>
#include <QDate>
#include <QString>
#include <QValidator>
#include <string>
#include <vector>

#include "desk/new_qso_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace quorva {

// The call field of a failed log check, and during the type-ahead of the call.
inline const QColor kDupeColour(0xFF, 0x8C, 0x8C);
inline const QColor kTypeAheadColour(0xB4, 0xFA, 0xE6);

inline bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Letters become capitals as they are typed; a chat line (leading "\") keeps its case.
class UpperCaseValidator final : public QValidator {
 public:
  UpperCaseValidator(bool chatAware, QObject* parent) : QValidator(parent), chatAware_(chatAware) {}
  State validate(QString& input, int&) const override;

 private:
  bool chatAware_;
};

// Modal message boxes with the error icon.
class BoxDialogs final : public EntryDialogs {
 public:
  explicit BoxDialogs(QWidget* parent) : parent_(parent) {}
  void Error(const std::string& text) override;
  bool Confirm(const std::string& text) override;

 private:
  QWidget* parent_;
};

// Marks the window as waiting for the operator while a box is open: the
// focus changes the box causes are not the operator leaving a field.
class GuardedDialogs final : public EntryDialogs {
 public:
  GuardedDialogs(EntryDialogs& inner, int& depth) : inner_(inner), depth_(depth) {}
  void Error(const std::string& text) override;
  bool Confirm(const std::string& text) override;

 private:
  EntryDialogs& inner_;
  int& depth_;
};

QDate ToQDate(TDateTime d);
TDateTime FromQDate(const QDate& d);
// Set only when the text differs, so that no change handler runs for nothing.
// Puts the model's list into a band or mode box; the items are replaced only
// when they differ, so the open list and its selection do not flicker.
void FillEntryCombo(QComboBox* cb, const std::vector<std::string>& items, int index);
void SetText(QLineEdit* e, const std::string& s);
void SetText(QLabel* l, const std::string& s);

// The multiplier grid: band names in row 0, one row per multiplier kind.
void ShowMultGridRows(QTableWidget* grid, const std::vector<std::string>& header, const std::vector<MultGridRow>& rows);
QTableWidget* MakeMultGrid(QWidget* parent, const char* name);

}  // namespace quorva
