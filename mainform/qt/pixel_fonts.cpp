/*
 * Walks root and each of its descendants, and sets a pixel font size on every widget that carries
 * the fontPixelSize property.
 */
#include "pixel_fonts.h"

#include <QWidget>

namespace pirolan::qt {

void ApplyPixelFonts(QWidget* root) {
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    const QVariant pixels = w->property("fontPixelSize");
    if (!pixels.isValid()) continue;
    QFont font = w->font();
    font.setPixelSize(pixels.toInt());
    w->setFont(font);
  }
}

}  // namespace pirolan::qt
