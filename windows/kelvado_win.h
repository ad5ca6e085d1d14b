#pragma once
// "Kelvado settings": the band plan grid. Created once at start-up, it reads
// "bandplan.dorvik" from the start directory and builds the band plan the
// program works with; OK writes the grid back to the same file (the plan in
// use changes at the next start), Cancel closes and the grid keeps its edits.
#include <QDialog>
#include <functional>
#include <string>

#include "engine/band_plan.h"
#include "engine/ini_file.h"

class QTableWidget;

namespace quorva {

class TKelvadoWin : public QDialog {
  Q_OBJECT
 public:
  // state receives the band plan; dir is where the file is looked for.
  TKelvadoWin(BandPlanState& state, const std::string& dir, IniFile& ini, QWidget* parent = nullptr);

  // StartFreq of the first band named exactly band; -1 when none.
  int32_t GetStartFreq(std::string_view band) const;
  // Why the file could not be read at creation; empty when it was.
  const std::string& LoadError() const { return loadError_; }
  const std::string& FileName() const { return path_; }

  // OK: saves the grid.
  void BitBtn1Click();

  // Where a failed save is told; a message box when unset.
  std::function<void(const std::string&)> ShowError;

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  void FormCreate();
  void GridToTable(const BandPlanGrid& grid);
  BandPlanGrid TableToGrid() const;

  BandPlanState& state_;
  IniFile& ini_;
  std::string path_;
  std::string loadError_;
  // The grid as read: the cells beyond the columns the table shows are
  // written back from it unchanged.
  BandPlanGrid grid_;
  QTableWidget* sgFreqList_;
};

}  // namespace quorva
