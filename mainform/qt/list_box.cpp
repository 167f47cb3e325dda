#include "list_box.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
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

int ListBox::RowHeight() const {
  QStyleOptionViewItem row;
  initViewItemOption(&row);
  row.features |= QStyleOptionViewItem::HasDisplay;
  row.text = QStringLiteral(" ");
  return style()->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), this).height();
}

}  // namespace pirolan::qt
