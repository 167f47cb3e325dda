/*
 * Serves the view rows read on demand from the shared item list, converting an entry to text only
 * when the view asks for it. The row count is cached in rows_ and changes only through Reset,
 * Inserted and Removed, each wrapped in Qt's begin and end calls, so the view and the model agree
 * even while the list itself has already changed. A drag-and-drop move leaves through moveRows to
 * the drop callback and comes back through Moved.
 */
#include "list_model.h"

#include <limits>

#include "pirolan/text.h"
#include "row_mark.h"
#include "type_to_find.h"

namespace pirolan::qt {
namespace {

int RowCount(const StringList& items) {
  // Clamps to int, Qt's row type: a list longer than INT_MAX shows only its first INT_MAX rows.
  constexpr std::size_t kMost = std::numeric_limits<int>::max();
  return static_cast<int>(items.Count() < kMost ? items.Count() : kMost);
}

// Each Windows-1252 byte's letter in upper case.
const UpperBytes& Cp1252Upper() {
  // Built once, on first use, by converting every byte value on its own; a byte that does not
  // become exactly one UTF-16 unit maps to zero and so matches no typed letter.
  static const UpperBytes table = [] {
    UpperBytes upper{};
    for (std::size_t b = 0; b < upper.size(); ++b) {
      const char byte = static_cast<char>(b);
      const QString c = QString::fromStdString(EntryToUtf8(std::string_view(&byte, 1)));
      upper[b] = c.size() == 1 ? c.at(0).toUpper().unicode() : u'\0';
    }
    return upper;
  }();
  return table;
}

}  // namespace

ListModel::ListModel(const StringList& items, Drop drop, Marks marks, QObject* parent)
    : QAbstractListModel(parent),
      items_(items),
      drop_(std::move(drop)),
      marks_(std::move(marks)),
      mark_(RefusedMark()),
      rows_(RowCount(items)) {}

int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QModelIndex ListModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || row >= rows_ || column != 0 || parent.isValid()) return {};
  return createIndex(row, column);
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  // The list may already be shorter than rows_ while TForm1 has not yet reported a removal, so the
  // row is checked against both.
  if (!index.isValid() || index.row() >= rows_) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (row >= items_.Count()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(EntryToUtf8(items_[row]));
    case Qt::DecorationRole:
      // Either callback may be empty, as with the default Marks{}, which leaves every row unmarked
      // and undescribed.
      if (marks_.marked && marks_.marked(row)) return mark_;
      return {};
    case Qt::AccessibleDescriptionRole:
      if (marks_.why) return QString::fromStdString(marks_.why(row));
      return {};
    default:
      return {};
  }
}

bool ListModel::Findable(std::size_t row, std::u16string_view wanted) const {
  return row < items_.Count() && NameBeginsWith(items_[row], wanted, Cp1252Upper());
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
  // The invalid index stands for the space around the rows, the only place that accepts a drop.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

Qt::DropActions ListModel::supportedDropActions() const { return Qt::MoveAction; }

// destination_child is the row the entry is dropped before (rows_: after the
// last one); TForm1 wants the row it ends at.
bool ListModel::moveRows(const QModelIndex& source_parent, int source_row, int count,
                         const QModelIndex& destination_parent, int destination_child) {
  if (source_parent.isValid() || destination_parent.isValid() || count != 1 || source_row < 0 ||
      source_row >= rows_ || destination_child < 0 || destination_child > rows_) {
    return false;
  }
  const auto from = static_cast<std::size_t>(source_row);
  const auto before = static_cast<std::size_t>(destination_child);
  // Example: dragging row 2 to before row 6 ends it at row 5, while dropping it before row 1
  // leaves it at row 1.
  drop_(from, before <= from ? before : before - 1);
  return true;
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

void ListModel::Moved(std::size_t from, std::size_t to) {
  const int source = static_cast<int>(from);
  // Qt names the row it goes before, counted before the move.
  const int before = static_cast<int>(to > from ? to + 1 : to);
  beginMoveRows({}, source, source, {}, before);
  endMoveRows();
}

void ListModel::Changed(std::size_t row) {
  const QModelIndex at = index(static_cast<int>(row), 0);
  emit dataChanged(at, at, {Qt::DisplayRole});
}

}  // namespace pirolan::qt
