/*
 * Turns the core's contact log into grid cells and tells views what changed. QSOGridCell formats
 * one column of one contact, and data() calls it when a cell is painted, reading straight from
 * log_. NoteChanged only widens a pending range of changed rows. Publish then sends that range as
 * one dataChanged, followed by a row insert when the log grew or a reset when it shrank.
 */
#include "server/ui/server_log_model.h"

#include <QLocale>
#include <algorithm>

#include "engine/codepoints.h"
#include "engine/numbers.h"

namespace quorva {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QString QSOGridCell(const TQSOData& q, int column) {
  switch (column) {
    case 0: {
      DateTimeParts d = DecodeDateTime(q.QSODate);
      return QStringLiteral("%1-%2-%3")
          .arg(d.Day, 2, 10, QLatin1Char('0'))
          .arg(QLocale::system().monthName(d.Month, QLocale::ShortFormat))
          .arg(d.Year, 4, 10, QLatin1Char('0'));
    }
    case 1: return Q(q.QSOTime);
    case 2: return Q(q.Call);
    case 3: return Q(q.Band);
    case 4: return Q(q.Mode);
    case 5: return Q(Trim(q.RSTSent) + " " + Trim(q.SentExch));
    case 6: return Q(Trim(q.RSTRcvd) + " " + Trim(q.RcvdExch));
    case 7: return Q(q.MultString);
    case 8:
      return Q(Trim(IntToStr(q.Points) + " " + (q.ExtraPoints ? IntToStr(q.ExtraPoints) : std::string()) + " " +
                    (q.BonusPoints ? IntToStr(q.BonusPoints) : std::string())));
    case 9: return Q(q.Note);
    default: return {};
  }
}

ServerLogModel::ServerLogModel(const TServerLog& log, QObject* parent) : QAbstractTableModel(parent), log_(log) {}

void ServerLogModel::NoteChanged(std::size_t row) {
  // Rows at or past rows_ are not yet known to views and appear through Publish's insert. For
  // example, changed rows 7 and then 3 leave first=3 and last=7.
  if (row >= static_cast<std::size_t>(rows_)) return;  // shown when it is published as new
  const int r = static_cast<int>(row);
  changedFirst_ = changedFirst_ < 0 ? r : std::min(changedFirst_, r);
  changedLast_ = std::max(changedLast_, r);
}

void ServerLogModel::Publish() {
  // The log may have shrunk since the rows were noted; the range is dropped at the next line
  // either way.
  if (changedFirst_ >= 0 && changedLast_ < rows_ && changedLast_ < static_cast<int>(log_.size()))
    emit dataChanged(index(changedFirst_, 0), index(changedLast_, kColumns - 1), {Qt::DisplayRole});
  changedFirst_ = changedLast_ = -1;
  const int n = static_cast<int>(log_.size());
  // With rows_=10 and n=13, rows 10 to 12 are inserted.
  if (n < rows_) {
    // The log was loaded anew.
    beginResetModel();
    rows_ = n;
    endResetModel();
  } else if (n > rows_) {
    beginInsertRows({}, rows_, n - 1);
    rows_ = n;
    endInsertRows();
  }
}

int ServerLogModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int ServerLogModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant ServerLogModel::data(const QModelIndex& index, int role) const {
  // The log_.size() check covers a log that shrank before Publish updated rows_.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_ ||
      static_cast<std::size_t>(index.row()) >= log_.size())
    return {};
  return QSOGridCell(log_[static_cast<std::size_t>(index.row())], index.column());
}

QVariant ServerLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const kHeaders[kColumns] = {"Date", "Time", "Call",  "Band",   "Mode",
                                                 "Sent", "Rcvd", "Mults", "Points", "Notes"};
  if (role != Qt::DisplayRole) return {};
  // Vertical headers number the rows from 1.
  if (orientation == Qt::Vertical) return section + 1;
  return section >= 0 && section < kColumns ? QString::fromLatin1(kHeaders[section]) : QVariant();
}

}  // namespace quorva
