#pragma once

#include <QElapsedTimer>
#include <QListView>

#include "type_to_find.h"

namespace pirolan::qt {

// ListBox1's widget: a list view that behaves like a list box.
// - A row is never wider than the box, so a long entry ends in "…" instead
//   of bringing up a sideways scroll bar over the last row.
// - With the keyboard focus, the current row is framed, visibly on a
//   selected row too (at least 3:1 against the list, as WCAG asks of the
//   parts of a control one must see), and an empty list frames the first
//   row's place.
// - A click below the rows selects the nearest row, the last.
// - Typing finds an entry as type_to_find.h says.
// - Shift+F10 asks for the context menu, as the Menu key does.
// - A dragged row's picture hangs below the pointer, so the drop indicator
//   at the pointer stays in sight; below the last row, the indicator marks
//   the end of the list. Only a row itself is dragged.
class ListBox final : public QListView {
 public:
  explicit ListBox(QWidget* parent = nullptr);

  void keyboardSearch(const QString& search) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions supported) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  [[nodiscard]] int RowHeight() const;
  // The last row's place in the viewport; invalid without rows.
  [[nodiscard]] QRect LastRow() const;
  void DropAtEnd(bool at_end);

  QPoint pressed_;              // where the last press was, in the viewport
  bool pressed_below_ = false;  // it was below the rows
  bool drop_at_end_ = false;    // a drag is over the space below the last row
  TypeToFind finder_;
  QElapsedTimer typing_clock_;
};

}  // namespace pirolan::qt
