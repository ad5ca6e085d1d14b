/*
 * Turns log records into grid text and serves them to a table view without copying the log.
 * QSOListCell builds each column's text from one TQSOData, and data() calls it only for the rows
 * being painted. rows_ counts the records the view has been told about. Sync, RowChanged,
 * RowRemoved and Reset keep rows_ in step with the log while emitting as few model signals as they
 * can. rowCount never reports fewer than one row, so an empty log still shows one blank line.
 */
#include "windows/qso_list_model.h"

#include <algorithm>

#include "engine/codepoints.h"
#include "engine/numbers.h"
#include "windows/qt_convert.h"

namespace quorva {
namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kHeaders[kQSOListColumns] = {"Date", "Time", "Call",   "Band",  "Freq", "Mode",
                                                   "Sent", "Rcvd", "Mults", "Points", "Notes"};

// Pads 0 to 9 to two digits: 5 gives "05", and 23 stays "23".
std::string Pad2(int v) { return v < 10 ? "0" + IntToStr(v) : IntToStr(v); }

std::string PointsText(const TQSOData& q) {
  if (q.Points == -1) return "D";  // deleted by a team station
  // Extra and bonus points appear only when nonzero. Points 3, ExtraPoints 0 and BonusPoints 2
  // give "3  2". With both zero, the trailing spaces are trimmed and the text is just "3".
  return Trim(IntToStr(q.Points) + " " + (q.ExtraPoints ? IntToStr(q.ExtraPoints) : std::string()) + " " +
              (q.BonusPoints ? IntToStr(q.BonusPoints) : std::string()));
}

}  // namespace

std::string LogDateText(TDateTime date) {
  DateTimeParts d = DecodeDateTime(date);
  const char* month = d.Month >= 1 && d.Month <= 12 ? kMonths[d.Month - 1] : "";
  std::string year = IntToStr(d.Year);
  // A year under four digits gets leading zeros, so year 987 reads "0987".
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return Pad2(d.Day) + "-" + month + "-" + year;
}

std::string QSOListCell(const TQSOData& q, int column) {
  switch (column) {
    case 0: return LogDateText(q.QSODate);
    case 1: return q.QSOTime;
    case 2: return q.Call;
    case 3: return q.Band;
    case 4: {
      // kHz with one decimal, right-aligned in eight characters.
      std::string khz = FormatFixed(q.Freq / 1000.0, 1);
      // A Freq of 14025500 gives "14025.5", which is seven characters, so one space goes in front.
      return khz.size() < 8 ? std::string(8 - khz.size(), ' ') + khz : khz;
    }
    case 5: return q.Mode;
    case 6: return Trim(q.RSTSent) + " " + Trim(q.SentExch);
    case 7: return Trim(q.RSTRcvd) + " " + Trim(q.RcvdExch);
    case 8: return q.MultString;
    case 9: return PointsText(q);
    case 10: return q.Note;
    default: return {};
  }
}

QSOListModel::QSOListModel(const TQSODataArr& log, QObject* parent) : QAbstractTableModel(parent), log_(log) {
  rows_ = static_cast<int>(log_.size());
}

bool QSOListModel::Sync() {
  const int n = static_cast<int>(log_.size());
  // A log that shrank is not handled row by row: the whole model resets, and false is returned.
  if (n < rows_) {
    Reset();
    return false;
  }
  if (n == rows_) return false;
  // While rows_ is 0 the view already shows a placeholder row. The first record repaints that row
  // instead of inserting one, and any further records are inserted after it.
  if (rows_ == 0) {
    // The one empty row becomes the first record.
    rows_ = 1;
    emit dataChanged(index(0, 0), index(0, kQSOListColumns - 1));
    if (n == 1) return true;
  }
  beginInsertRows({}, rows_, n - 1);
  rows_ = n;
  endInsertRows();
  return true;
}

void QSOListModel::RowChanged(int row) {
  if (row < 0 || row >= rows_) return;
  emit dataChanged(index(row, 0), index(row, kQSOListColumns - 1));
}

void QSOListModel::AllChanged() {
  emit dataChanged(index(0, 0), index(rowCount() - 1, kQSOListColumns - 1));
}

void QSOListModel::RowRemoved(int row) {
  if (row < 0 || row >= rows_) return;
  if (rows_ == 1) {
    // The grid keeps one row, now empty.
    rows_ = 0;
    emit dataChanged(index(0, 0), index(0, kQSOListColumns - 1));
    return;
  }
  beginRemoveRows({}, row, row);
  --rows_;
  endRemoveRows();
}

void QSOListModel::Reset() {
  beginResetModel();
  rows_ = static_cast<int>(log_.size());
  endResetModel();
}

// Reports at least one row even with no records; data() gives empty text for that row.
int QSOListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : std::max(rows_, 1); }

int QSOListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kQSOListColumns; }

QVariant QSOListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole && index.column() == 4)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  if (role != Qt::DisplayRole) return {};
  const int row = index.row();
  // The placeholder row, and any row past the end of the log, reads as empty text.
  if (row >= rows_ || static_cast<std::size_t>(row) >= log_.size()) return QString();
  return ToQ(QSOListCell(log_[static_cast<std::size_t>(row)], index.column()));
}

QVariant QSOListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers count from 1.
  if (orientation == Qt::Vertical) return section + 1;
  return section >= 0 && section < kQSOListColumns ? QString::fromLatin1(kHeaders[section]) : QVariant();
}

}  // namespace quorva
