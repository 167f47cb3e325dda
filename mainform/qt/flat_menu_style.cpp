/*
 * Gives menus a flat look by overriding a proxy style. polish sets the menu font, and pixelMetric
 * narrows the frame and margins. sizeFromContents sizes each item from its caption's width.
 * drawPrimitive and drawControl fill the panel and empty area with button face and frame the menu
 * in the dark colour. DrawMenuItem paints each item in layers: the background, the gradient
 * picture column, then a separator line or the selection, the picture, the caption and any
 * shortcut text. Every colour is derived from the item's palette.
 */
#include "flat_menu_style.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace pirolan::qt {
namespace {

constexpr int kTextGap = 8;      // between the picture column and the caption
constexpr int kRightSpace = 20;  // after the caption, where a submenu arrow would go
constexpr int kItemHeight = 22;  // a 16-pixel picture with room above and below
constexpr int kSeparatorHeight = 5;

// c moved towards white by percent.
QColor Lighter(const QColor& c, int percent) {
  // Each channel moves percent of its distance to 255, in integer arithmetic: a channel of 200 at
  // 70 percent gives 200 + 55 * 70 / 100 = 238.
  const auto mix = [percent](int v) { return v + (255 - v) * percent / 100; };
  return {mix(c.red()), mix(c.green()), mix(c.blue())};
}

}  // namespace

QColor FlatMenuStyle::SelectionFill(const QPalette& palette) {
  return Lighter(palette.color(QPalette::Active, QPalette::Highlight), 70);
}
QColor FlatMenuStyle::ColumnLeft(const QPalette& palette) {
  return Lighter(palette.color(QPalette::Button), 80);
}
QColor FlatMenuStyle::ColumnRight(const QPalette& palette) {
  // darker(112) divides the colour's value by 1.12, leaving about 89 percent of it, so the
  // gradient ends slightly below button face.
  return palette.color(QPalette::Button).darker(112);
}

void FlatMenuStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  // Only menus get the fixed family and pixel size; every other widget keeps the base style's
  // font.
  if (qobject_cast<QMenu*>(widget) != nullptr) {
    QFont font(kFontFamily);
    font.setPixelSize(kFontPixels);
    widget->setFont(font);
  }
}

int FlatMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
  switch (metric) {
    case PM_MenuPanelWidth:  // a one-pixel frame
    case PM_MenuHMargin:     // and one pixel between it and the items
    case PM_MenuVMargin:
      return 1;
    case PM_SmallIconSize:
      return 16;
    default:
      return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

QSize FlatMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                      const QSize& size, const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  // Anything other than a menu item with a menu item option is sized by the base style.
  if (type != CT_MenuItem || item == nullptr) {
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }
  // A separator keeps the width it was given and is a thin 5-pixel strip.
  if (item->menuItemType == QStyleOptionMenuItem::Separator)
    return {size.width(), kSeparatorHeight};
  const QFontMetrics metrics(item->font);
  const int text = metrics.horizontalAdvance(item->text);
  // For example, a caption 60 pixels wide gives 24 + 8 + 60 + 20 = 112; the height is at least 22,
  // or the font height plus 6 if that is taller.
  return {kIconWidth + kTextGap + text + kRightSpace, std::max(kItemHeight, metrics.height() + 6)};
}

void FlatMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
  switch (element) {
    case PE_PanelMenu:
      painter->fillRect(option->rect, option->palette.color(QPalette::Button));
      return;
    case PE_FrameMenu:
      painter->setPen(option->palette.color(QPalette::Dark));
      painter->setBrush(Qt::NoBrush);
      // The rectangle is shrunk by one pixel because a one-pixel pen draws one pixel past the
      // right and bottom edges.
      painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
      return;
    default:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void FlatMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element == CE_MenuItem && item != nullptr) {
    // The painter's state is saved and restored so the pen, font and brush DrawMenuItem sets do
    // not leak into later painting.
    painter->save();
    DrawMenuItem(*item, *painter);
    painter->restore();
    return;
  }
  if (element == CE_MenuEmptyArea) {
    painter->fillRect(option->rect, option->palette.color(QPalette::Button));
    return;
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void FlatMenuStyle::DrawMenuItem(const QStyleOptionMenuItem& item, QPainter& painter) const {
  const QPalette& palette = item.palette;
  const QRect r = item.rect;
  const QRect column(r.left(), r.top(), kIconWidth, r.height());
  // Separators get the background and column too, so the column runs unbroken down the menu.
  painter.fillRect(r, palette.color(QPalette::Button));
  QLinearGradient gradient(column.topLeft(), column.topRight());
  gradient.setColorAt(0, ColumnLeft(palette));
  gradient.setColorAt(1, ColumnRight(palette));
  painter.fillRect(column, gradient);

  if (item.menuItemType == QStyleOptionMenuItem::Separator) {
    const int y = r.center().y();
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(column.right() + kTextGap, y, r.right(), y);
    return;
  }

  const bool enabled = (item.state & State_Enabled) != 0;
  // A disabled item never shows the selection, even under the pointer.
  if (enabled && (item.state & State_Selected) != 0) {
    // The selection covers the picture column too, as a flat menu draws it.
    painter.fillRect(r, SelectionFill(palette));
    painter.setPen(palette.color(QPalette::Active, QPalette::Highlight));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  }

  if (!item.icon.isNull()) {
    // The size is asked through proxy() so that a style wrapping this one can change it.
    const int size = proxy()->pixelMetric(PM_SmallIconSize, &item, nullptr);
    const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
    const QPixmap picture =
        item.icon.pixmap(QSize(size, size), painter.device()->devicePixelRatio(), mode);
    QRect place(0, 0, size, size);
    place.moveCenter(column.center());
    painter.drawPixmap(place, picture);
  }

  const QRect text_rect(column.right() + 1 + kTextGap, r.top(),
                        r.right() - column.right() - kTextGap, r.height());
  painter.setFont(item.font);
  painter.setPen(enabled ? palette.color(QPalette::WindowText)
                         : palette.color(QPalette::Disabled, QPalette::WindowText));
  // A tab separates the caption from its shortcut text; with no tab, indexOf gives -1 and left(-1)
  // returns the whole text.
  const qsizetype tab = item.text.indexOf(u'\t');
  painter.drawText(text_rect,
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                   item.text.left(tab));
  if (tab >= 0) {
    // The shortcut text is right-aligned, one gap in from the item's right edge, and it shows no
    // mnemonic underline.
    painter.drawText(text_rect.adjusted(0, 0, -kTextGap, 0),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     item.text.mid(tab + 1));
  }
}

}  // namespace pirolan::qt
