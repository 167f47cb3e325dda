#pragma once

#include <QListView>

namespace pirolan::qt {

// ListBox1's widget: a list view that behaves like a list box.
// - A row is never wider than the box, so a long entry ends in "…" instead
//   of bringing up a sideways scroll bar over the last row.
// - With the keyboard focus, the current row is framed, visibly on a
//   selected row too, and an empty list frames the first row's place.
// - Shift+F10 asks for the context menu, as the Menu key does.
class ListBox final : public QListView {
 public:
  explicit ListBox(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  [[nodiscard]] int RowHeight() const;
};

}  // namespace pirolan::qt
