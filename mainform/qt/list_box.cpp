#include "list_box.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

namespace pirolan::qt {
namespace {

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
    // The style frames the focused row in a shade of the highlight, which
    // vanishes on a selected row: there a frame in the selected text's
    // colour, one pixel in, so the highlight shows on both sides of it.
    const QStyle::State shown = QStyle::State_HasFocus | QStyle::State_Selected;
    if ((option.state & shown) != shown) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(option.palette.color(QPalette::HighlightedText));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5), 1, 1);
    painter->restore();
  }
};

}  // namespace

ListBox::ListBox(QWidget* parent) : QListView(parent) { setItemDelegate(new RowDelegate(this)); }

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
}

void ListBox::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->position().toPoint();
  QListView::mousePressEvent(event);
}

// As the view starts a drag, but with the row's picture a row's height below
// the pointer: at the pointer it would hide the indicator.
void ListBox::startDrag(Qt::DropActions supported) {
  const QModelIndexList rows = selectedIndexes();
  if (rows.isEmpty()) return;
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

int ListBox::RowHeight() const {
  QStyleOptionViewItem row;
  initViewItemOption(&row);
  row.features |= QStyleOptionViewItem::HasDisplay;
  row.text = QStringLiteral(" ");
  return style()->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), this).height();
}

}  // namespace pirolan::qt
