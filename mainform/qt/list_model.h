#pragma once

#include <QAbstractListModel>

#include "pirolan/stringlist.h"

namespace pirolan::qt {

// ListBox1's rows as a view reads them: straight from TForm1's item list, one
// row converted for display at a time, so a million entries cost no more to
// show than the few on screen. TForm1 changes the list first and tells the
// model afterwards, so the model keeps the row count the view knows.
class ListModel final : public QAbstractListModel {
 public:
  explicit ListModel(const StringList& items, QObject* parent = nullptr);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  // The view asks for every row's index when it lays out; this answers
  // without the base class's two virtual calls per row.
  [[nodiscard]] QModelIndex index(int row, int column,
                                  const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

  void Reset();
  void Inserted(std::size_t row);
  void Removed(std::size_t row);

 private:
  const StringList& items_;
  int rows_ = 0;
};

}  // namespace pirolan::qt
