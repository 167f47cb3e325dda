#include "list_box.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

#include "list_model.h"

namespace pirolan::qt {
namespace {

// The focused row's mark. The style frames it in a pale shade of the
// highlight colour, too faint to find on the list's background: here a line
// round it in the highlight colour itself. On a selected row the highlight
// is the background: there the line is in the selected text's colour, one
// pixel in, so the highlight shows on both sides of it.
void DrawFocusMark(QPainter& painter, const QRect& row, const QPalette& palette, bool selected) {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  if (selected) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawRoundedRect(QRectF(row).adjusted(1.5, 1.5, -1.5, -1.5), 1, 1);
  } else {
    painter.setPen(palette.color(QPalette::Highlight));
    painter.drawRect(row.adjusted(0, 0, -1, -1));
  }
  painter.restore();
}

class RowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // No width of its own: the view stretches every row to the box, and the
  // style elides the text that does not fit.
  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                               const QModelIndex& index) const override {
    return {0, QStyledItemDelegate::sizeHint(option, index).height()};
  }

  // A row's mark stands at its end, as tall as a capital letter; the text
  // gives it room.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->decorationPosition = QStyleOptionViewItem::Right;
    const int side = option->fontMetrics.ascent();
    option->decorationSize = QSize(side, side);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (!option.state.testFlag(QStyle::State_HasFocus)) return;
    DrawFocusMark(*painter, option.rect, option.palette,
                  option.state.testFlag(QStyle::State_Selected));
  }
};

// The same mouse event, at the height of the last row.
QMouseEvent OnLastRow(const QMouseEvent& event, const QRect& last, const QWidget& viewport) {
  const QPointF at(event.position().x(), last.center().y());
  return {event.type(),
          at,
          viewport.mapToGlobal(at),
          event.button(),
          event.buttons(),
          event.modifiers(),
          event.pointingDevice()};
}

}  // namespace

ListBox::ListBox(QWidget* parent)
    : QListView(parent), finder_(static_cast<unsigned>(QApplication::keyboardInputInterval())) {
  setItemDelegate(new RowDelegate(this));
  typing_clock_.start();
}

// Qt's own search matches the start of each row's text only.
void ListBox::keyboardSearch(const QString& search) {
  const auto* rows = dynamic_cast<const ListModel*>(model());
  if (rows == nullptr) {
    QListView::keyboardSearch(search);
    return;
  }
  const QModelIndexList selected = selectionModel()->selectedRows();
  const int before = selected.isEmpty() ? -1 : selected.first().row();
  int row = before;
  for (const QChar typed : search) {
    if (!typed.isPrint()) continue;
    const int found = finder_.Type(
        typed.toUpper().unicode(), static_cast<unsigned>(typing_clock_.elapsed()),
        static_cast<std::size_t>(rows->rowCount()), row,
        [rows](std::size_t at, std::u16string_view wanted) { return rows->Findable(at, wanted); });
    if (found >= 0) row = found;
  }
  if (row >= 0 && row != before) setCurrentIndex(model()->index(row, 0, rootIndex()));
}

void ListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    // The window system makes only the Menu key a context menu request; this
    // is the one it makes, at the place it picks: the current row.
    const QPoint at = inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, mapToGlobal(at), event->modifiers());
    QCoreApplication::sendEvent(this, &request);
    return;
  }
  QListView::keyPressEvent(event);
}

void ListBox::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  if (drop_at_end_ && state() == DraggingState) {
    // The view's own indicator, as it draws it below a row.
    const int rows = model()->rowCount(rootIndex());
    const QRect last = visualRect(model()->index(rows - 1, 0, rootIndex()));
    QStyleOption line;
    line.initFrom(this);
    line.rect = QRect(last.left(), last.bottom(), last.width(), 0);
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemDrop, &line, &painter, this);
  }
  if (!hasFocus() || model() == nullptr || model()->rowCount(rootIndex()) > 0) return;
  // The frame a focused row gets, whether or not the keyboard was used.
  QStyleOptionFocusRect frame;
  frame.initFrom(this);
  frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
  frame.rect = QRect(0, 0, viewport()->width(), RowHeight());
  frame.backgroundColor = palette().color(QPalette::Base);
  QPainter painter(viewport());
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
  DrawFocusMark(painter, frame.rect, palette(), false);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->position().toPoint();
  const QRect last = LastRow();
  pressed_below_ = last.isValid() && pressed_.y() > last.bottom();
  if (!pressed_below_ || event->button() != Qt::LeftButton) {
    QListView::mousePressEvent(event);
    return;
  }
  // Below the rows: the nearest row, the last, as a list box takes it.
  QMouseEvent on_last = OnLastRow(*event, last, *viewport());
  QListView::mousePressEvent(&on_last);
}

// The press below the rows ends there too, so that the view does not take
// the release for one that leaves no row selected.
void ListBox::mouseReleaseEvent(QMouseEvent* event) {
  const QRect last = LastRow();
  if (!pressed_below_ || !last.isValid() || event->position().y() <= last.bottom()) {
    QListView::mouseReleaseEvent(event);
    return;
  }
  QMouseEvent on_last = OnLastRow(*event, last, *viewport());
  QListView::mouseReleaseEvent(&on_last);
}

// As the view starts a drag, but with the row's picture a row's height below
// the pointer: at the pointer it would hide the indicator.
void ListBox::startDrag(Qt::DropActions supported) {
  const QModelIndexList rows = selectedIndexes();
  if (rows.isEmpty() || pressed_below_) return;
  QMimeData* dragged = model()->mimeData(rows);
  if (dragged == nullptr) return;
  const QRect row = visualRect(rows.first());
  auto* drag = new QDrag(this);  // deleted by Qt when the drag ends
  drag->setMimeData(dragged);
  drag->setPixmap(viewport()->grab(row));
  drag->setHotSpot(QPoint(pressed_.x() - row.left(), -RowHeight()));
  drag->exec(supported, defaultDropAction());
}

void ListBox::dragMoveEvent(QDragMoveEvent* event) {
  QListView::dragMoveEvent(event);
  DropAtEnd(event->isAccepted() && dropIndicatorPosition() == OnViewport &&
            model()->rowCount(rootIndex()) > 0);
}

void ListBox::dragLeaveEvent(QDragLeaveEvent* event) {
  DropAtEnd(false);
  QListView::dragLeaveEvent(event);
}

void ListBox::dropEvent(QDropEvent* event) {
  DropAtEnd(false);
  QListView::dropEvent(event);
}

void ListBox::DropAtEnd(bool at_end) {
  if (at_end == drop_at_end_) return;
  drop_at_end_ = at_end;
  viewport()->update();
}

QRect ListBox::LastRow() const {
  const int rows = model() != nullptr ? model()->rowCount(rootIndex()) : 0;
  return rows > 0 ? visualRect(model()->index(rows - 1, 0, rootIndex())) : QRect();
}

int ListBox::RowHeight() const {
  QStyleOptionViewItem row;
  initViewItemOption(&row);
  row.features |= QStyleOptionViewItem::HasDisplay;
  row.text = QStringLiteral(" ");
  return style()->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), this).height();
}

}  // namespace pirolan::qt
