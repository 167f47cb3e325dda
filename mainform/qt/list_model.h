#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <functional>
#include <string>
#include <string_view>

#include "pirolan/stringlist.h"

namespace pirolan::qt {

// ListBox1's rows as a view reads them: straight from TForm1's item list, one
// row converted for display at a time, so a million entries cost no more to
// show than the few on screen. TForm1 changes the list first and tells the
// model afterwards, so the model keeps the row count the view knows.
//
// A row dragged within the view is not moved here: moveRows hands it to
// `drop` (the row, and the row it is to end at), and the move comes back
// through Moved once TForm1 has made it.
//
// A row whose site refuses to be shown in a frame carries a mark at its end
// (its decoration) and says why to screen readers (its description).
class ListModel final : public QAbstractListModel {
 public:
  using Drop = std::function<void(std::size_t from, std::size_t to)>;
  struct Marks {
    std::function<bool(std::size_t row)> marked;
    std::function<std::string(std::size_t row)> why;
  };

  ListModel(const StringList& items, Drop drop, Marks marks = {}, QObject* parent = nullptr);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  // The view asks for every row's index when it lays out; this answers
  // without the base class's two virtual calls per row.
  [[nodiscard]] QModelIndex index(int row, int column,
                                  const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  // Whether typing wanted (in upper case) finds the entry at row; see type_to_find.h.
  [[nodiscard]] bool Findable(std::size_t row, std::u16string_view wanted) const;

  // Rows can be dragged, and dropped between rows, never onto one.
  [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
  [[nodiscard]] Qt::DropActions supportedDropActions() const override;
  bool moveRows(const QModelIndex& source_parent, int source_row, int count,
                const QModelIndex& destination_parent, int destination_child) override;

  void Reset();
  void Inserted(std::size_t row);
  void Removed(std::size_t row);
  void Moved(std::size_t from, std::size_t to);
  void Changed(std::size_t row);

 private:
  const StringList& items_;
  Drop drop_;
  Marks marks_;
  QIcon mark_;
  int rows_ = 0;
};

}  // namespace pirolan::qt
