/*
 * Draws the refused-site mark on demand through an icon engine that holds no bitmaps: pixmap and
 * scaledPixmap paint into a fresh transparent pixmap through paint, which reads the colour from
 * the application palette at each call.
 */
#include "row_mark.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <algorithm>

namespace pirolan::qt {
namespace {

class MarkEngine final : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const QPalette palette = QApplication::palette();
    const QColor colour =
        palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                      mode == QIcon::Selected ? QPalette::HighlightedText : QPalette::Text);
    // The mark fills the shorter side, centred, and the circle shrinks by half the pen width so
    // the stroke stays inside rect; for a 16×16 rect the pen is 2 and the circle 14 wide at (1,1).
    const qreal side = std::min(rect.width(), rect.height());
    const qreal pen = std::max<qreal>(1.0, side / 8.0);
    const QRectF circle(rect.x() + (rect.width() - side) / 2.0 + pen / 2.0,
                        rect.y() + (rect.height() - side) / 2.0 + pen / 2.0, side - pen,
                        side - pen);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(colour, pen, Qt::SolidLine, Qt::FlatCap));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(circle);
    // The stroke from the upper left to the lower right, on the circle's diameter.
    const qreal inset = circle.width() * (1.0 - 0.70710678) / 2.0;
    painter->drawLine(circle.topLeft() + QPointF(inset, inset),
                      circle.bottomRight() - QPointF(inset, inset));
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    // The pixmap has size×scale device pixels but logical size size, so paint works in logical
    // units; at scale 2 a 16×16 icon is a 32×32 pixmap.
    QPixmap pixmap(size * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }

  [[nodiscard]] QIconEngine* clone() const override { return new MarkEngine; }
};

}  // namespace

QIcon RefusedMark() { return QIcon(new MarkEngine); }

}  // namespace pirolan::qt
