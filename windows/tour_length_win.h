#pragma once
// "Tour length": the tour length and the exchange type of the custom contests.
// The item indexes are the values of "TourLength" and "SerialNo".
#include <QDialog>
#include <QPushButton>

#include "engine/ini_file.h"
#include "windows/radio_group.h"

namespace quorva {

class TTourLengthWin : public QDialog {
  Q_OBJECT
 public:
  // ini keeps the window's position; none keeps nothing.
  explicit TTourLengthWin(IniFile* ini = nullptr, QWidget* parent = nullptr);

  // Values outside the items choose the first item.
  void Preset(int tourLength, int serialNo);
  int TourLengthIndex() const;
  int SerialNoIndex() const;
  // Shows the window modally; "Cancel" puts the previous choices back.
  int Execute();

  RadioGroup* ElRadioGroup1;  // tour length
  RadioGroup* ElRadioGroup2;  // exchange type
  QPushButton* bSet;
  QPushButton* bCancel;

 private:
  IniFile* ini_;
};

}  // namespace quorva
