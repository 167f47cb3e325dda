#pragma once

#include <QProxyStyle>

class QStyleOptionMenuItem;

namespace pirolan::qt {

// The context menu's flat look, after the settings of the window's menu
// styler: Tahoma 11 px in the menu text colour on button face, a 24-pixel
// picture column filled with a gradient, and the item under the pointer
// framed in the highlight colour and filled with a light tint of it, so the
// text stays readable. Colours come from the palette, like system colours.
class FlatMenuStyle final : public QProxyStyle {
 public:
  static constexpr int kIconWidth = 24;
  static constexpr int kFontPixels = 11;
  static constexpr const char* kFontFamily = "Tahoma";

  // The selection fill: the highlight colour mixed with white.
  static QColor SelectionFill(const QPalette& palette);
  // The picture column's gradient, from left to right.
  static QColor ColumnLeft(const QPalette& palette);
  static QColor ColumnRight(const QPalette& palette);

  void polish(QWidget* widget) override;
  using QProxyStyle::polish;

  [[nodiscard]] int pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const override;
  [[nodiscard]] QSize sizeFromContents(ContentsType type, const QStyleOption* option,
                                       const QSize& size, const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;

 private:
  void DrawMenuItem(const QStyleOptionMenuItem& item, QPainter& painter) const;
};

}  // namespace pirolan::qt
