#include "windows/kelvado_win.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/file_util.h"
#include "windows/form_persist.h"
#include "windows/qt_convert.h"

namespace quorva {

namespace {
constexpr int kPlacement = kPlaceState | kPlacePosition | kPlaceSize;
}

TKelvadoWin::TKelvadoWin(BandPlanState& state, const std::string& dir, IniFile& ini, QWidget* parent)
    : QDialog(parent), state_(state), ini_(ini), path_(FindFileNoCase(dir, std::string(kBandPlanFileName))) {
  setObjectName("KelvadoWin");
  setWindowTitle("Kelvado settings");
  auto* top = new QVBoxLayout(this);
  sgFreqList_ = new QTableWidget(this);
  sgFreqList_->setObjectName("sgFreqList");
  // The header row and the band names are cells like the others.
  sgFreqList_->horizontalHeader()->hide();
  sgFreqList_->verticalHeader()->hide();
  // The arrows move between cells; Tab goes on to the buttons.
  sgFreqList_->setTabKeyNavigation(false);
  top->addWidget(sgFreqList_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BitBtn1");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("BitBtn2");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &TKelvadoWin::BitBtn1Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(400, 420);
  FormCreate();
  RestoreFormPlacement(ini_, *this, kPlacement);
}

void TKelvadoWin::FormCreate() {
  grid_ = DefaultBandPlanGrid();
  if (!LoadBandPlan(path_, grid_, state_, loadError_)) loadError_ += " The program has no band plan.";
  GridToTable(grid_);
}

void TKelvadoWin::GridToTable(const BandPlanGrid& grid) {
  // A table holds every row times every column: a file of long lines would
  // make it grow with the square of its size. The plan reads the first
  // columns only; a few spare ones are shown for notes.
  constexpr int kShownColumns = 16;
  int cols = 0;
  for (const auto& row : grid) cols = std::max(cols, static_cast<int>(std::min<std::size_t>(row.size(), kShownColumns)));
  sgFreqList_->setRowCount(static_cast<int>(grid.size()));
  sgFreqList_->setColumnCount(cols);
  for (int r = 0; r < sgFreqList_->rowCount(); ++r)
    for (int c = 0; c < cols; ++c) {
      const auto& row = grid[r];
      sgFreqList_->setItem(r, c, new QTableWidgetItem(c < static_cast<int>(row.size()) ? ToQ(row[c]) : QString()));
    }
  for (int c = 0; c < cols; ++c) sgFreqList_->setColumnWidth(c, c == 0 ? 40 : 60);
}

BandPlanGrid TKelvadoWin::TableToGrid() const {
  BandPlanGrid grid = grid_;
  grid.resize(static_cast<std::size_t>(sgFreqList_->rowCount()));
  const std::size_t cols = static_cast<std::size_t>(sgFreqList_->columnCount());
  for (std::size_t r = 0; r < grid.size(); ++r) {
    std::vector<std::string>& row = grid[r];
    // Every row is written at least as wide as the table shows it.
    if (row.size() < cols) row.resize(cols);
    for (std::size_t c = 0; c < cols; ++c)
      if (const QTableWidgetItem* it = sgFreqList_->item(static_cast<int>(r), static_cast<int>(c)))
        row[c] = FromQ(it->text());
  }
  return grid;
}

int32_t TKelvadoWin::GetStartFreq(std::string_view band) const { return quorva::GetStartFreq(state_.BandPlan, band); }

void TKelvadoWin::BitBtn1Click() {
  std::string error;
  if (!SaveBandPlanGrid(path_, TableToGrid(), error)) {
    if (ShowError)
      ShowError(error);
    else
      QMessageBox::warning(this, windowTitle(), ToQ(error));
    return;
  }
  accept();
}

void TKelvadoWin::hideEvent(QHideEvent* e) {
  StoreFormPlacement(ini_, *this, kPlacement);
  QDialog::hideEvent(e);
}

}  // namespace quorva
