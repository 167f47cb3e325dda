#pragma once

#include <QListView>

namespace pirolan::qt {

// ListBox1's widget: a list view that behaves like a list box.
// - A row is never wider than the box, so a long entry ends in "…" instead
//   of bringing up a sideways scroll bar over the last row.
// - With the keyboard focus, the current row is framed, visibly on a
//   selected row too, and an empty list frames the first row's place.
// - Shift+F10 asks for the context menu, as the Menu key does.
// - A dragged row's picture hangs below the pointer, so the drop indicator
//   at the pointer stays in sight; below the last row, the indicator marks
//   the end of the list.
class ListBox final : public QListView {
 public:
  explicit ListBox(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions supported) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  [[nodiscard]] int RowHeight() const;
  void DropAtEnd(bool at_end);

  QPoint pressed_;            // where the last press was, in the viewport
  bool drop_at_end_ = false;  // a drag is over the space below the last row
};

}  // namespace pirolan::qt
