#pragma once
// The server's log as its grid shows it. The rows are the relay core's
// contacts, read when a row is painted: the grid keeps no copy, and a stored
// contact costs it nothing until it is seen. Changes are noted as they come
// and shown together by Publish, so that a burst of contacts is one update.
#include <QAbstractTableModel>
#include <QString>
#include <cstddef>

#include "engine/qso_record.h"
#include "server/core/server_core.h"

namespace quorva {

// The grid's cells of one contact: Date, Time, Call, Band, Mode, Sent, Rcvd, Mults, Points, Notes.
QString QSOGridCell(const TQSOData& q, int column);

class ServerLogModel final : public QAbstractTableModel {
 public:
  static constexpr int kColumns = 10;

  // log must outlive the model's use by a view.
  ServerLogModel(const TServerLog& log, QObject* parent);

  // Contact row has changed in place.
  void NoteChanged(std::size_t row);
  // Shows the contacts appended to the log and those changed since the last call.
  void Publish();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const TServerLog& log_;
  int rows_ = 0;  // the rows the views know of
  int changedFirst_ = -1, changedLast_ = -1;
};

}  // namespace quorva
