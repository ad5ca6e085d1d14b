#pragma once
// The log grid's model: a view over LogQSOs that reads a record when its row
// is painted. Appending, changing or removing one contact costs the grid one
// row, whatever the length of the log.
#include <QAbstractTableModel>
#include <string>

#include "engine/clock.h"
#include "engine/qso_record.h"

namespace quorva {

// "dd-Mmm-yyyy" with the English month abbreviations, as both log windows show dates.
std::string LogDateText(TDateTime date);

constexpr int kQSOListColumns = 11;
// Cell texts of one contact: Date, Time, Call, Band, Freq, Mode, Sent, Rcvd,
// Mults, Points, Notes.
std::string QSOListCell(const TQSOData& q, int column);

class QSOListModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  // log must outlive the model.
  QSOListModel(const TQSODataArr& log, QObject* parent);

  // Rows for the records appended to the log since the last call (a shorter
  // log is shown afresh); true when rows were added.
  bool Sync();
  // Record row changed in place.
  void RowChanged(int row);
  // Any record may have changed in place (a totals rebuild rewrote multiplier texts).
  void AllChanged();
  // Record row was removed from the log.
  void RowRemoved(int row);
  // The log was replaced.
  void Reset();
  // Records the grid shows; the grid has one empty row while this is 0.
  int LogRows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const TQSODataArr& log_;
  int rows_ = 0;
};

}  // namespace quorva
