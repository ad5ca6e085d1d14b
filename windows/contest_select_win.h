#pragma once
// "Contest selection": the contests of "Contests.dorvik" and the band-change
// rule. Choosing one of the custom contests asks for its tour length first.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "contests/contest_selection.h"
#include "engine/ini_file.h"
#include "windows/radio_group.h"

namespace quorva {

class TTourLengthWin;

class TContestSelectWin : public QDialog {
  Q_OBJECT
 public:
  // contestIni gives the contest settings file of the open log (it changes
  // with the log); observer is told about the selections this window makes.
  TContestSelectWin(ContestSession& session, std::function<IniFile*()> contestIni, ContestSelectionObserver* observer,
                    QWidget* parent = nullptr);
  // The tour-length dialog is created after this window.
  void SetTourLengthWin(TTourLengthWin* w) { tourLengthWin_ = w; }

  void FillList(const std::vector<std::string>& names);

  // Index of the chosen contest (the list's Tag); setting it chooses that item.
  int Tag() const { return tag_; }
  void SetTag(int index);
  int BandRule() const { return rgBandRules->ItemIndex(); }
  void SetBandRule(int index) { rgBandRules->SetItemIndex(index); }

  // "Select" (also a double click in the list).
  void Button1Click();
  // Shows the window modally; "Cancel" keeps the choice and band rule it had.
  int Execute();

  // The window's values in the contest settings file: the chosen index and
  // the band rule.
  void RestoreSettings(const IniFile& ini);
  bool StoreSettings(IniFile& ini) const;

  QListWidget* lbContestList;
  RadioGroup* rgBandRules;
  QPushButton* bSelect;
  QPushButton* bCancel;

 private:
  ContestSession& session_;
  TTourLengthWin* tourLengthWin_ = nullptr;
  std::function<IniFile*()> contestIni_;
  ContestSelectionObserver* observer_;
  int tag_ = 0;
};

// The custom contests, whose tour length and exchange type the operator sets.
bool IsCustomContestName(std::string_view name);

}  // namespace quorva
