#pragma once
// "Station configuration": the own station's data, kept per log in the
// contest settings file. The window edits a copy; "Save" puts it into
// StationCFG and the file, "Cancel" leaves both as they were.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <span>
#include <string_view>

#include "contests/contest_state.h"
#include "engine/ini_file.h"

namespace quorva {

// The items of the four category boxes cb1 to cb4; a category is stored as the
// index of its item, -1 for none.
std::span<const std::string_view> StationCategoryItems(int box);  // box 1..4

// The persisted values of the window as the restore handler turns them into
// the station record (missing keys read as empty).
TStationCFG ReadStationSettings(const IniFile& ini);
// Stores the record as the window's controls would hold it; false when the
// file could not be written.
bool WriteStationSettings(IniFile& ini, const TStationCFG& cfg, int countryIndex);

class TStationConfigWin : public QDialog {
  Q_OBJECT
 public:
  explicit TStationConfigWin(ContestSession& session, QWidget* parent = nullptr);

  // Fills the country choice with the main prefixes of the loaded list and
  // chooses again the country the window shows.
  void FillCountryList();
  // The chosen country's zones, continent and position go into the fields.
  void cbCountryChange();
  // The typed call is looked up; zones, continent, position and country follow.
  void eCallChange();

  // Puts the values kept in the file into the controls and StationCFG.
  void RestoreSettings(const IniFile& ini);
  // Stores what the controls hold into the file and StationCFG.
  bool StoreSettings(IniFile& ini);
  // Shows a station record in the controls.
  void ShowStation(const TStationCFG& cfg);
  // What the controls hold.
  TStationCFG StationOfControls() const;

  // Shows the window modally. "Save" stores into StationCFG and, when ini is
  // given, into the file; "Cancel" puts the previous values back.
  int Execute(IniFile* ini);

  QLineEdit* eCall;
  QComboBox* cbCountry;
  QLineEdit* eCountry;  // hidden: the chosen country's main prefix
  QLineEdit* eITU;
  QLineEdit* eCQ;
  QLineEdit* eCont;
  QLineEdit* eLat;
  QLineEdit* eLong;
  QLineEdit* eState;
  std::array<QComboBox*, 4> cbCategories;  // cb1 to cb4
  QLabel* lblCountryName;
  QPushButton* bSave;
  QPushButton* bCancel;

 private:
  void SelectCountry(const QString& prefix);
  void ShowPlace(const TStationCFG& cfg);
  void TakeCountryChoice();

  ContestSession& session_;
};

}  // namespace quorva
