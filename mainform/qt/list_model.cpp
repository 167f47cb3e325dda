#include "list_model.h"

#include <limits>

#include "pirolan/text.h"

namespace pirolan::qt {
namespace {

int RowCount(const StringList& items) {
  constexpr std::size_t kMost = std::numeric_limits<int>::max();
  return static_cast<int>(items.Count() < kMost ? items.Count() : kMost);
}

}  // namespace

ListModel::ListModel(const StringList& items, QObject* parent)
    : QAbstractListModel(parent), items_(items), rows_(RowCount(items)) {}

int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QModelIndex ListModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || row >= rows_ || column != 0 || parent.isValid()) return {};
  return createIndex(row, column);
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (row >= items_.Count()) return {};
  return QString::fromStdString(EntryToUtf8(items_[row]));
}

void ListModel::Reset() {
  beginResetModel();
  rows_ = RowCount(items_);
  endResetModel();
}

void ListModel::Inserted(std::size_t row) {
  const int at = static_cast<int>(row);
  beginInsertRows({}, at, at);
  ++rows_;
  endInsertRows();
}

void ListModel::Removed(std::size_t row) {
  const int at = static_cast<int>(row);
  beginRemoveRows({}, at, at);
  --rows_;
  endRemoveRows();
}

}  // namespace pirolan::qt
